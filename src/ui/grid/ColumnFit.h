#pragma once
// Column widths that show every text whole. The layout gives each column a
// width made for the fonts the program was designed with; the texts of the
// language and font in force may need more. No widgets here: the grid
// measures its texts and applies the result.

#include <vector>

class QAbstractItemView;
class QHeaderView;

namespace ColumnFit {

struct Column {
    int width = 0;       // what the layout gives it (pixels)
    int need = 0;        // its widest text, margins included (pixels)
    bool hidden = false; // keeps its width and takes no part
};

// Every shown column gets at least its need. The last shown column takes
// the width left over beside the others (never less than its need). When
// columns widened for their texts make the grid wider than the room, the
// columns with spare width give it up in proportion to their spare, as far
// as the widening goes: the grid scrolls sideways only where its design did
// or where the texts alone are wider than the room. A room of 0 or less (a
// grid not placed yet) leaves the last column at its width or need.
std::vector<int> Fit(const std::vector<Column> &columns, int room);

// Fit applied to printed columns given as stops (twips; cell i lies between
// stop i and stop i + 1): the stops moved so that each cell holds its need,
// the last cell ending at the last stop. Fewer needs than cells: the others
// need nothing.
std::vector<double> FitStops(const std::vector<double> &stops, const std::vector<double> &need);

// Fit applied to a view's columns: their present widths, the needs given
// (pixels, one per column) and the room beside each other.
void FitSections(QHeaderView *header, const std::vector<int> &need, int room);

// The room a view's columns have without scrolling sideways (pixels): its
// width inside the frame, less the vertical scroll bar when the rows need
// one (given: a view not shown yet has not laid its scroll bars out).
int Room(const QAbstractItemView *view, bool rowsNeedScrollBar);

// A list view's columns fitted to their captions and the texts of its rows.
void FitToTexts(QAbstractItemView *view, QHeaderView *header);

} // namespace ColumnFit
