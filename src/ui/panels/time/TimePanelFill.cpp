#include "ui/panels/time/TimePanelFill.h"

#include "shared/AtomicFile.h"
#include "shared/CsvText.h"
#include "ui/grid/VsGrid.h"
#include "ui/grid/VsGridModel.h"
#include "ui/shell/EventColours.h"

#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

namespace TimePanelFill {

using namespace TimeChronology;

void FillGrid(VsGrid &grid, const std::vector<Row> &rows)
{
    grid.setRedraw(false);
    grid.clearMerges();
    grid.Clear();
    grid.setRows(1);
    grid.setFormatString(HeaderTexts().join(QLatin1Char('|')));
    grid.setFixedCols(2);
    grid.setColAlignment(ColDateTime, Qt::AlignCenter);
    grid.setColAlignment(ColPower, Qt::AlignCenter);
    grid.setRows(int(rows.size()) + 1);

    VsGridModel &model = *grid.gridModel();
    VsGridModel::CellStyle greenCell;
    greenCell.back = EventColours::toQColor(0x00FF00);
    QString previousDate;
    OaDate previousWhen;
    bool first = true;
    int runStart = 1;
    // The runs of rows that share a moment, merged once the widths are
    // taken: the widths of a grid without merges are measured without
    // asking each cell for its span (a time merged down its rows is as wide
    // as each of its rows' texts).
    std::vector<std::pair<int, int>> runs;
    const auto closeRun = [&](int end) {
        if (end - runStart > 1)
            runs.emplace_back(runStart, end - runStart);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const int g = int(i) + 1;
        // Rows are in time order: a moment shared with the row before keeps
        // its text instead of being formatted again.
        const QString date = !first && r.when == previousWhen ? previousDate : DateText(r.when);
        first = false;
        previousWhen = r.when;
        QStringList texts(ColumnCount);
        texts[ColNo] = QString::number(g);
        texts[ColDateTime] = date;
        texts[r.column] = r.text;
        model.setRowTexts(g, 0, std::move(texts));
        // The grid was cleared: a cell is given its colour as its whole
        // style, not looked up to have its colour changed.
        if (r.powerOn)
            for (int c = ColDateTime; c < ColumnCount; ++c)
                model.setStyle(g, c, greenCell);
        if (r.hasEventCode) {
            // A new cell has no colour, so an event-less code leaves it so.
            const qint32 colour = EventColours::EventColor(r.eventCode, 0);
            if (colour != 0) {
                VsGridModel::CellStyle coloured;
                coloured.back = EventColours::toQColor(colour);
                model.setStyle(g, r.column, coloured);
            }
        }
        if (date != previousDate) {
            closeRun(g);
            runStart = g;
            previousDate = date;
        }
    }
    closeRun(int(rows.size()) + 1);
    // Columns up to the bump tests take the width of their texts, the
    // heading row's among them (a kind column holding only "ON" and "OFF"
    // still shows its whole heading); the setting and snapshot columns keep
    // theirs, widened where a text would be cut.
    const std::vector<int> need = grid.TextWidths();
    for (int c = ColNo; c < ColumnCount && c < int(need.size()); ++c) {
        const int width = need[size_t(c)];
        grid.setColumnWidth(c, c <= ColBump ? width : std::max(width, grid.columnWidth(c)));
    }
    for (const auto &[first, count] : runs)
        grid.setMergeRange(first, ColDateTime, count, 1);
    grid.setRedraw(true);
}

QString BoxHeader(int index)
{
    static const int columns[9] = {ColSetting,    ColPower,       ColTrouble, ColInterval, ColAlarmEvent,
                                   ColAlarmTrend, ColCalibration, ColBump,    ColSnapshot};
    if (index < 0 || index >= 9)
        return {};
    return HeaderTexts().at(columns[index]);
}

int BoxColumn(const VsGrid &grid, int index)
{
    const QString header = BoxHeader(index);
    if (header.isEmpty() || grid.Rows() < 1)
        return -1;
    for (int c = ColPower; c < grid.Cols(); ++c)
        if (grid.TextMatrix(0, c) == header)
            return c;
    return -1;
}

QByteArray CsvBytes(const VsGridModel &model)
{
    QList<QStringList> lines;
    lines.reserve(model.Rows());
    for (int r = 0; r < model.Rows(); ++r) {
        QStringList fields;
        fields.reserve(model.Cols());
        for (int c = 0; c < model.Cols(); ++c)
            fields << model.TextMatrix(r, c);
        lines << fields;
    }
    return CsvText::FileBytes(lines);
}

bool SaveCsv(const VsGridModel &model, const QString &path, QString *error)
{
    return AtomicFile::Write(path, CsvBytes(model), error);
}

QString DefaultCsvPath(const QString &appFolder)
{
    QString folder = appFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Time.csv");
}

} // namespace TimePanelFill
