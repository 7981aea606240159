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
constexpr double kMappingColumnGap = kFrameLeft[3] - kFrameLeft[0] - kFrameWidth;
constexpr double kMappingTabsRightMargin = 9615 - (kFrameLeft[3] + kFrameWidth);

// How much further apart the ports stand than designed: the closest two
// design places give the names the least room.
double mappingPortSpread(const Mapping &m)
{
    double pitch = kOptionLeft[1] - kOptionLeft[0];
    for (int p = 1; p < kPorts; ++p)
        pitch = std::min(pitch, kOptionLeft[p] - kOptionLeft[p - 1]);
    return std::max(0.0, m.labelNeed + kPortNameGap - pitch);
}

double mappingFrameWidth(const Mapping &m)
{
    return kFrameWidth + (kPorts - 1) * mappingPortSpread(m);
}

double mappingLabelHeight(const Mapping &m)
{
    return std::max(kLabelHeight + m.lineGrowth, m.labelHeightNeed);
}

// How much lower the options stand than designed, and so how much taller
// each frame is: the frame's caption and the labels have grown.
double mappingDrop(const Mapping &m)
{
    return m.lineGrowth + mappingLabelHeight(m) - kLabelHeight;
}
} // namespace

TwipRect ChannelFrame(int channel, const Mapping &m)
{
    const int c = std::clamp(channel, 0, kChannels - 1);
    const int row = c % 3;
    // The right column keeps its design distance to the left one.
    const double rightLeft =
        std::max(kFrameLeft[3], kFrameLeft[0] + mappingFrameWidth(m) + kMappingColumnGap);
    const double g = mappingDrop(m);
    return {c < 3 ? kFrameLeft[c] : rightLeft, kFrameTop[c] + row * g, mappingFrameWidth(m),
            kFrameHeight + g};
}

TwipRect PortOption(int port, const Mapping &m)
{
    const int p = std::clamp(port, 0, kPorts - 1);
    return {kOptionLeft[p] + p * mappingPortSpread(m), 540 + mappingDrop(m), kOptionSize, kOptionSize};
}

TwipRect PortLabel(int port, const Mapping &m)
{
    // Over its option, widened to its name on both sides alike.
    const int p = std::clamp(port, 0, kPorts - 1);
    const double width = std::max(kLabelWidth, m.labelNeed);
    return {kLabelLeft[p] + p * mappingPortSpread(m) - (width - kLabelWidth) / 2, 285 + m.lineGrowth, width,
            mappingLabelHeight(m)};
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

double PageBottomNeed(const Mapping &m)
{
    double bottom = 0;
    for (int c = 0; c < kChannels; ++c)
        bottom = std::max(bottom, ChannelFrame(c, m).bottom());
    for (bool station : {true, false}) {
        const ListColumn l = Lists(station);
        bottom = std::max({bottom, l.grid.bottom(), l.importButton.bottom(), l.exportButton.bottom()});
    }
    return bottom + kPageMargin;
}

Window Layout(double tabStripHeight, const Mapping &m)
{
    Window w;
    const double grow = std::max(0.0, tabStripHeight + PageBottomNeed(m) - w.tabs.height);
    w.tabs.height += grow;
    w.height += grow;
    for (TwipRect *r : {&w.ok, &w.cancel, &w.spaceCount})
        r->top += grow;
    // Wider frames widen the tabs and the window; the buttons keep to the right.
    const double widen =
        std::max(0.0, ChannelFrame(kChannels - 1, m).right() + kMappingTabsRightMargin - w.tabs.right());
    w.tabs.width += widen;
    w.width += widen;
    for (TwipRect *r : {&w.ok, &w.cancel, &w.spaceCount})
        r->left += widen;
    return w;
}

} // namespace FsDialogLayout
