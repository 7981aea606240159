#pragma once
// An instrument filled from a stored log header: the log's identity,
// interval and gas slots, as the log views show the instrument a log came from.

#include <QString>
#include <QtGlobal>

class LogDatabase;
class clsInstrument;

// Fills identity, interval and gas slots 0..6 (names, units, statistics) of
// the instrument from the Log_head row of seqNo and modelName in db, raising
// no upload flag. A closed database (no file) or no row: nothing changes and
// the result is true. A database failure gives false with its description in
// *error; members copied before it keep their new values.
bool LoadInstrumentDatabase(LogDatabase &db, clsInstrument &instrument, qint64 seqNo,
                            const QString &modelName, QString *error = nullptr);
