#include "ui/dialogs/FsDialogLayout.h"

#include <algorithm>

namespace FsDialogLayout {

namespace {
constexpr double kFrameWidth = 3525, kFrameHeight = 1050;
constexpr double kFrameLeft[kChannels] = {1065, 1065, 1065, 5190, 5190, 5190};
constexpr double kFrameTop[kChannels] = {1260, 2580, 3900, 1260, 2610, 3960};
constexpr double kOptionLeft[kPorts] = {435, 840, 1245, 1635, 2040, 2445, 2850};
constexpr double kLabelLeft[kPorts] = {375, 780, 1185, 1590, 1995, 2400, 2805};
constexpr double kOptionSize = 300;
// A label spans its option's column, centred over it.
constexpr double kLabelWidth = 420, kLabelHeight = 240;
constexpr double kPageMargin = 120;
} // namespace

TwipRect ChannelFrame(int channel)
{
    const int c = std::clamp(channel, 0, kChannels - 1);
    return {kFrameLeft[c], kFrameTop[c], kFrameWidth, kFrameHeight};
}

TwipRect PortOption(int port)
{
    const int p = std::clamp(port, 0, kPorts - 1);
    return {kOptionLeft[p], 540, kOptionSize, kOptionSize};
}

TwipRect PortLabel(int port)
{
    const int p = std::clamp(port, 0, kPorts - 1);
    return {kLabelLeft[p], 285, kLabelWidth, kLabelHeight};
}

ListColumn Lists(bool station, double lineGrowth)
{
    const double left = station ? 330 : 5010;
    const double buttons = station ? 3570 : 8310;
    // The buttons' two lines grow upwards: their bottoms stay level with
    // the grid's.
    const double g = 2 * lineGrowth;
    return {{left, 510, 3135, 315},
            {left, 840, 3135, 5235},
            {buttons, 4845 - 2 * g, 1095, 555 + g},
            {buttons, 5505 - g, 1095, 555 + g}};
}

double PageBottomNeed()
{
    double bottom = 0;
    for (int c = 0; c < kChannels; ++c)
        bottom = std::max(bottom, ChannelFrame(c).bottom());
    for (bool station : {true, false}) {
        const ListColumn l = Lists(station);
        bottom = std::max({bottom, l.grid.bottom(), l.importButton.bottom(), l.exportButton.bottom()});
    }
    return bottom + kPageMargin;
}

Window Layout(double tabStripHeight)
{
    Window w;
    const double grow = std::max(0.0, tabStripHeight + PageBottomNeed() - w.tabs.height);
    w.tabs.height += grow;
    w.height += grow;
    for (TwipRect *r : {&w.ok, &w.cancel, &w.spaceCount})
        r->top += grow;
    return w;
}

} // namespace FsDialogLayout
