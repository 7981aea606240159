#pragma once
// Steps the browse tables of the event, history and snapshot kinds share:
// setting a table up with its header row, aligning it, hiding the columns of
// gases without a name, and the look of an emphasised cell.

#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>

class VsGrid;

namespace BrowseTableParts {

// Clears the grid and gives it `cols` columns, `rows` rows (header included)
// and the header texts in row 0; the first two columns fixed.
void startTable(VsGrid &table, int cols, int rows, QStringList header);

// Every column aligned `all`, then the listed columns `some`; row 0 centred.
void alignColumns(VsGrid &table, Qt::Alignment all, std::initializer_list<int> columns, Qt::Alignment some);
// Every cell of the grid, header included, centred.
void centreEveryCell(VsGrid &table);
// Columns whose header reads "----(---)" (a gas slot without a name) hidden,
// every other column shown.
void hideUnnamedGasColumns(VsGrid &table);
// The emphasis of a cell the table marks (coloured events, verdicts): bold.
void emphasise(VsGrid &table, int row, int col);

// The colour of a window-system RGB triple.
QColor rgb(int r, int g, int b);

inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace BrowseTableParts
