#pragma once
// The "Data Sample" of a browsed log: the loaded log written as lines of
// cells, in a layout of its own for every log kind, for the clipboard (Copy)
// or a file (Save). Lines end with CR LF; a cell holding the separator, a
// quote or a line break is quoted with its quotes doubled. A file is UTF-8
// with a byte-order mark, written to a temporary file and renamed over the
// target only when the whole text was written, so a failure leaves the
// earlier file as it was.
//
// Trend, history and snapshot kinds are written from the record the browse
// panel loaded; the event kinds read the log database themselves; the
// setting changes and the leak checks copy the panel's grids as they show
// them. Nothing here shows a window or yields to the event loop: the caller
// asks the overwrite question first, locks its commands and may show its
// progress window, which the progress callback lets repaint.

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <functional>

class BrowseDatasType;
class VsGridModel;

namespace DataSampleExport {

// The browsed log and what the panel shows of it.
struct Source {
    const BrowseDatasType *log = nullptr; // the selected log, its record reloaded
    const VsGridModel *summary = nullptr; // the summary grid (vfgSummary) as shown
    const VsGridModel *table = nullptr;   // the table grid (vfgBrowse) as shown
    QString databasePath;                 // the log database; empty: the program's one
    int tableCatUnit = -10132;            // the table's unit of combustible gases
    bool debugMode = false;               // start-up switches
    bool hiddenMode = false;
};

struct Options {
    QChar separator = QLatin1Char('\t');
    // Each gas value of a trend's rows followed by a cell of its unit (the
    // save filter "unit indicated with the separation").
    bool unitColumns = false;
    // Called from inside the export now and then (rows done, rows in all);
    // a progress window can repaint itself here. The export goes on after it.
    std::function<void(qint64 done, qint64 total)> progress;
};

// Separator and unit columns of the save dialog's filter: a tab for filter 2,
// else the locale's ("," or ";"); unit columns for filter 4 and above.
Options OptionsForFilter(int filterIndex);

// "MORVEX Data Sample (...)" of a log kind; empty for a kind without one.
QString TitleLine(int types);

// Builds the text and hands each finished line (its CR LF included) to
// `line` in order; a line writer that answers false stops the export. False
// with the cause in *error when the log could not be written (no record, a
// missing header row, a failed query, a refused line); a kind without a Data
// Sample writes nothing and is no failure.
bool Write(const Source &source, const Options &options, const std::function<bool(const QString &)> &line,
           QString *error = nullptr);

// The whole text (Copy). Empty, with the cause in *error, on a failure.
QString MakeText(const Source &source, const Options &options, QString *error = nullptr);

// Writes the file at path (Save). The caller has asked whether an existing
// file may be replaced. False with the cause in *error; the file at path is
// then as it was before.
bool SaveFile(const QString &path, const Source &source, const Options &options, QString *error = nullptr);

} // namespace DataSampleExport
