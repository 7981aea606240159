#pragma once
// Where the detail settings dialog's controls lie, in twips: the frames,
// options and list grids of its two tabs relative to the tab page, and the
// window, the tabs and the buttons below them. No widgets here, so the
// arithmetic is checked without a window.

#include "ui/shell/modLayout.h"

#include <array>

namespace FsDialogLayout {

using modLayout::TwipRect;

inline constexpr int kChannels = 6, kPorts = 7;

// The channel frames of the mapping tab with their port labels and options
// (those relative to their frame).
TwipRect ChannelFrame(int channel);
TwipRect PortOption(int port);
TwipRect PortLabel(int port);

// The list tab: captions, grids and the export and import buttons of the
// station list (left) and the user list (right).
struct ListColumn {
    TwipRect caption, grid, exportButton, importButton;
};
// lineGrowth: how much taller a line of text is than in the default font.
ListColumn Lists(bool station, double lineGrowth = 0);

// The window and what lies outside the tabs. The tabs' strip takes
// tabStripHeight (twips) above the page on this platform: the tabs grow by
// what the page then lacks for its lowest control, and the window and the
// controls below the tabs move down by as much.
struct Window {
    double width = 10005, height = 7110;
    TwipRect tabs{180, 90, 9615, 6210};
    TwipRect ok{6360, 6360, 1572, 492}, cancel{8160, 6360, 1572, 492};
    TwipRect spaceCount{4800, 6480, 1400, 300};
    TwipRect settingsGrid{120, 3360, 2295, 2955};
};
Window Layout(double tabStripHeight);

// The lowest control of either tab page, with the margin below it.
double PageBottomNeed();

} // namespace FsDialogLayout
