/*
 * Copies one stored log header into an instrument object. The row found for the log number and
 * model is laid over a record of defaults, and the merged record is then written to the
 * instrument's members. No member is assigned before the lookup has succeeded, so a failed lookup
 * or an absent row leaves the instrument as it was.
 */
#include "records/InstrumentLogLoad.h"

#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "records/TrendRecordParts.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"

namespace {
constexpr int kLoadedGasGroups = 7; // slots 0..6; the header's eighth group is not read

// What a Null column of the header gives, as the cleared record that
// LogHead::Load fills from the row's non-Null columns.
LogHeadRecord nullDefaults()
{
    LogHeadRecord r;
    r.UserID = r.StationID = r.SerialNo = QStringLiteral(" ");
    r.Interval = 0;
    for (LogGasRecord &g : r.Gas) {
        g.Name = QStringLiteral(" ");
        g.Desit = 0;
        g.Point = 0;
        g.Unit = QStringLiteral(" ");
        g.Full = 0;
        g.Enable = true;
        // The statistics and their dates start at the no-data value, not at 0, so a Null column
        // cannot pass for a measured zero.
        g.Max = g.Min = g.Avr = TrendParts::kNoData;
        g.MaxDate = g.MinDate = OaDate(TrendParts::kNoData);
    }
    return r;
}

// The constant false lets a failing caller store the text and leave in one statement; without an
// error pointer the text is dropped.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool LoadInstrumentDatabase(LogDatabase &db, clsInstrument &instrument, qint64 seqNo,
                            const QString &modelName, QString *error)
{
    DbRow row;
    bool found = false;
    if (!LogHead::FindForReload(db, seqNo, modelName, row, found))
        return setError(error, db.lastError());
    // An absent row counts as success, so the result alone does not tell the caller whether
    // anything was loaded.
    if (!found)
        return true;

    LogHeadRecord r = nullDefaults();
    LogHead::Load(row, r);
    // Straight into the members: a stored header never marks anything for upload.
    instrument.m_UserID = modMain::BlankToDashes(r.UserID, 0);
    instrument.m_StationID = modMain::BlankToDashes(r.StationID, 1);
    instrument.m_SerialNo = modMain::BlankToDashes(r.SerialNo, 2);
    instrument.m_Intervals = qint16(r.Interval);
    for (int slot = 0; slot < kLoadedGasGroups; ++slot) {
        const LogGasRecord &g = r.Gas[size_t(slot)];
        GasSlotRecord &s = instrument.m_gas[size_t(slot)];
        s.gasName = modMain::BlankToDashes(g.Name, 4);
        s.GasDesit = g.Desit;
        s.GasPoint = qint16(g.Point);
        s.GasUnit = g.Unit;
        s.GasFullScale = g.Full;
        // A Null column arrives here as true from nullDefaults, so such a slot counts as enabled.
        s.GasEnabled = g.Enable ? kFlagTrue : kFlagFalse;
        s.LogMax = g.Max;
        s.LogMin = g.Min;
        s.LogAvr = g.Avr;
        s.LogMaxDate = g.MaxDate;
        s.LogMinDate = g.MinDate;
    }
    return true;
}

bool clsInstrument::LoadDatabase(LogDatabase &db, qint64 seqNo, const QString &modelName, QString *error)
{
    return LoadInstrumentDatabase(db, *this, seqNo, modelName, error);
}
