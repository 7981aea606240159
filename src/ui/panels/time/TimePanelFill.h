#pragma once
// The time panel's grid work without the panel around it: the chronology into
// the grid, the kind boxes' columns, and the grid into Time.csv.

#include "records/TimeChronology.h"

#include <QString>

#include <vector>

class VsGrid;
class VsGridModel;

namespace TimePanelFill {

// Clears the grid and writes the header and the rows, numbered, coloured and
// with equal neighbouring times merged. Hidden columns stay hidden.
void FillGrid(VsGrid &grid, const std::vector<TimeChronology::Row> &rows);

// The header text of the column that kind box `index` (0 to 8) controls.
QString BoxHeader(int index);
// The column whose header (row 0, from column 2 on) is exactly that of box
// `index`; -1 when the grid holds no such column (no chronology built yet).
int BoxColumn(const VsGrid &grid, int index);

// Every row of the grid, every column, hidden ones too.
QByteArray CsvBytes(const VsGridModel &model);
// Replaces the file at path with the grid's CSV; on failure the old file
// stays and *error says why.
bool SaveCsv(const VsGridModel &model, const QString &path, QString *error = nullptr);
// The proposed export file: Time.csv in the program folder.
QString DefaultCsvPath(const QString &appFolder);

} // namespace TimePanelFill
