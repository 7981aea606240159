#pragma once
// The browse tables that read the database themselves: the three event logs
// (alarm, trouble and power events), the setting-change log (each record
// compared with the one before it) and the sensor change history, which also
// fills its own summary. Each fill starts from the log's Log_head row (model
// and sequence number); a row that is not there gives relation number 0,
// which matches no detail row, so the table shows its header alone.
//
// A fill that cannot read the database leaves the table with its header row
// and returns false with the reason.

#include "records/clsSettingChange.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogDatabase;
class VsGrid;
class VsGridModel;

namespace BrowseEventTables {

// Log kinds of the event tables.
inline constexpr int kAlarmEvents = 5;
inline constexpr int kTroubleEvents = 6;
inline constexpr int kPowerEvents = 7;

// The channel number of the instrument body in event rows.
inline constexpr int kBodyGasNo = 15;

// SeqNo of the model's Log_head row `seqNo`; 0 when there is none.
bool RelationNumber(LogDatabase &db, const QString &model, qint64 seqNo, qint64 &relNo, QString *error);

// Alarm (5), trouble (6) or power (7) events, newest first; an "ON" power
// cell is green.
bool ShowEventTable(VsGrid &table, LogDatabase &db, int types, const QString &model, qint64 seqNo,
                    QString *error = nullptr);

// Setting changes: one row per changed setting, the latest change first (by
// the stored change date), rows of one change under one merged date cell.
// Passwords are masked unless `passwords` shows them in clear (hidden mode);
// a row that shows one in clear keeps its masked form as the row's data.
bool ShowSettingTable(VsGrid &table, LogDatabase &db, const QString &model, qint64 seqNo,
                      QString *error = nullptr, PasswordView passwords = PasswordView::Masked);
// Columns of the setting table: number, date, setting, value.
inline constexpr int kSettingColumns = 4;
inline constexpr int kSettingValueColumn = 3;
// The texts of a row of the setting table as exports and prints carry them:
// a password is always masked there, however the table shows it.
QStringList SettingRowForFiles(const VsGridModel &table, int row);

// Sensor change history: its summary (serial number, user ID, last
// download) and its entries, newest first. A database without the
// SensorHistory table shows the header row alone.
bool ShowSensorHistoryTable(VsGrid &table, VsGrid &summary, LogDatabase &db, const QString &model,
                            qint64 seqNo, QString *error = nullptr);

} // namespace BrowseEventTables
