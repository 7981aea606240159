#pragma once
// The detail grid of the data panel: what a pick in the log tree or list
// shows beside them. ShowLogDetail takes the picked key, resets the grid,
// opens the log database once and hands it to the fill of the picked kind;
// group and folder keys get the two folder rows. Every fill only reads, and
// a fill that fails part way keeps what it wrote and reports the reason
// through the options' report function; nothing ends the program.

#include <QString>

#include <functional>

class LogDatabase;
class VsGrid;

namespace LogDetail {

struct Options {
    QString databasePath; // the log database
    QString dataFolder;   // the trend files' root ("Data" under the data root)
    // Shows measured values beyond their range as numbers instead of "OVER",
    // "over" and "-OVER". The stored set points are always shown as numbers.
    bool suppressOver = false;
    // Receives the reason of every failure, one line each.
    std::function<void(const QString &)> report;
};

// What the dispatch made of the key.
struct Result {
    enum class Kind { None, Folder, Log };
    Kind kind = Kind::None;
    int types = 0;               // Log_head kind code of a log key (0 for the sensor change history)
    qint64 seqNo = 0;            // its Log_head SeqNo
    bool commandsEnabled = true; // "View Data" and "Instrument" usable
    bool ok = true;              // false when something was reported
};

Result ShowLogDetail(VsGrid &grid, const QString &key, const QString &model, const Options &options);

// The folder rows: "Property"/"Value", "Type"/"Folder", on a reset grid.
void ShowFolderRows(VsGrid &grid);
// The reset grid alone: its headings, no log's rows.
void ShowNothing(VsGrid &grid);

// The fills, by key letter. Each starts from the reset grid, finds its
// Log_head row from the key's payload and the model, and reads through db.
// False when a failure was reported.
bool ShowEventDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                     const Options &options); // P z W V
bool ShowBumpDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options); // b
bool ShowHistDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options); // H
bool ShowIntervalDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                        const Options &options); // G a
bool ShowAlarmDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                     const Options &options); // K
bool ShowSnapDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options); // c
bool ShowLeakDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options); // d
bool ShowBenzeneDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                       const Options &options); // e

} // namespace LogDetail
