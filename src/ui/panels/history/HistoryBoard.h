#pragma once
// The two history boards (latest calibration, latest bump test) as one
// layout engine: a board's table and its rules go in, a plain table of
// texts, colours and record keys comes out, which a VsGrid is filled from.

#include "shared/OaDate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

class LogDatabase;
class VsGrid;

namespace HistoryBoard {

enum class Kind { Calibration, Bump };
// The option buttons' order: what needs attention, every date, every record.
enum Layout { NeedLayout = 0, DateLayout = 1, RecordLayout = 2 };

// One gas slot of a board row as stored.
struct GasSlot {
    QString name;
    bool enable = false, loEnable = false, lifeWarning = false;
    int point = 0, pointLow = 0;
    QString unit, unitLow;
    OaDate hiDate, loDate;
    // Before/After of a calibration, Result/Concentration of a bump test.
    QString hiText1, hiText2, loText1, loText2;
};

struct Instrument {
    qint64 seqNo = 0;
    QString serialNo, userId, stationId;
    OaDate writeDates;
    int limitDays = 0;
    std::array<GasSlot, 7> gas;
};

struct CellColour {
    int row, col;
    std::uint32_t rgb;
};

// What a fill leaves in the grid. Row 0 holds the captions.
struct Table {
    QStringList captions;          // one per column, empty texts for none
    QVector<QStringList> rows;     // grid rows 1..
    QVector<qint64> rowKeys;       // per grid row 1..: SeqNo of the instrument a row names, 0 for none
    QVector<CellColour> colours;   // grid coordinates
    QString message, messageTitle; // shown once when not empty
    int gridRows() const { return 1 + int(rows.size()); }
};

// Reads a board's table newest first. False with the reason on a database
// failure or a row whose identity, write date or limit has no value.
// Without readings the slots' readings, decimals, units and wear marks are
// left out (only the record layout shows them).
bool ReadInstruments(LogDatabase &db, Kind kind, QList<Instrument> &out, QString *error,
                     bool withReadings = true);
// The board in a layout at the moment now with warnDays of warning.
Table Build(Kind kind, Layout layout, const QList<Instrument> &instruments, OaDate now, int warnDays);
// Opens the database file, reads and builds; on a failure the table is empty
// (no captions, no rows) and carries the message: the board's numbered text
// with the cause after it.
Table Load(const QString &databasePath, Kind kind, Layout layout, OaDate now, int warnDays);
// Replaces the grid's content with the table (its texts are moved in when
// the caller hands the table over) and leaves no cell current or selected.
void Apply(Table table, VsGrid &grid);
// Deletes the instrument row of the board's table with this key.
bool DeleteInstrument(const QString &databasePath, Kind kind, qint64 seqNo, QString *error);
// A stored reading: a range letter ("H" for the first range) and a number of
// resolution steps, shown with the range's decimals and unit.
QString ReadingText(const QString &stored, const GasSlot &gas);

} // namespace HistoryBoard

// Texts and plain values only: a list of thousands of rows grows by moving memory.
Q_DECLARE_TYPEINFO(HistoryBoard::GasSlot, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(HistoryBoard::Instrument, Q_RELOCATABLE_TYPE);
