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

// What the mapping tab's port labels need in the font in force: the widest
// short gas name they show and how much taller a line of text is than in
// the default font. The ports stand at their design places while the names
// fit there; a wider name spreads the ports apart (each label stays centred
// over its option, the frames and the window widen by as much), a larger
// font moves the labels down below the frame's caption and the options
// below the labels, and the frames grow and move apart by as much.
struct Mapping {
    double labelNeed = 0, lineGrowth = 0;
    // The height of a name's line (0: the design's); a taller family's line
    // makes the labels taller, the options below them move down.
    double labelHeightNeed = 0;
};
// The room the design leaves between the names of two neighbouring ports.
inline constexpr double kPortNameGap = 30;

// The channel frames of the mapping tab with their port labels and options
// (those relative to their frame).
TwipRect ChannelFrame(int channel, const Mapping &m = {});
TwipRect PortOption(int port, const Mapping &m = {});
TwipRect PortLabel(int port, const Mapping &m = {});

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
Window Layout(double tabStripHeight, const Mapping &m = {});

// The lowest control of either tab page, with the margin below it.
double PageBottomNeed(const Mapping &m = {});

} // namespace FsDialogLayout
