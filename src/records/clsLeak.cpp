/*
 * Serves leak checks back from the database for display. ReLoad leaves the loading to the base
 * class, which takes the table and filters from rowQuery. The end of a power-on period without a
 * recorded power-off comes from periodEndWithoutPowerOff. Getters then read the loaded rows
 * through rowAt and rowGas, so an index outside the table gives a default instead of a bad access.
 */
#include "records/clsLeak.h"

#include "records/LogHead.h"
#include "shared/LogDatabase.h"

namespace {
constexpr int kPowerEventsType = 7;
} // namespace

clsLeak::clsLeak() : SnapRecordBase(Flavour::Leak)
{
    ClearDatas();
}

bool clsLeak::ReLoad(LogDatabase &db)
{
    return reload(db);
}

SnapRecordBase::RowQuery clsLeak::rowQuery() const
{
    RowQuery q;
    q.table = QStringLiteral("Leak");
    q.withMode = true;
    q.types = LogTypes::LeakCheck;
    q.modeA = 2;
    q.modeB = 3;
    q.usePowerEvents = true;
    return q;
}

OaDate clsLeak::periodEndWithoutPowerOff(LogDatabase &db, OaDate date) const
{
    // Switched on before the check but no power-off recorded after it: the
    // period runs until the instrument was next switched on, or until now,
    // so the later checks of that period are listed too.
    QVariant next;
    // Min over no matching events still returns one row holding Null, hence the isNull test below.
    // The comparison is strict, so a switch-on at exactly this date does not end its own period.
    const bool ok =
        db.scalar(QStringLiteral("SELECT Min(e.Dates) FROM Power_Event e, Log_head h WHERE e.RelNo = h.SeqNo "
                                 "AND h.Types = ? AND h.SerialNo = ? AND h.Model = ? AND e.Power_Type <> 0 "
                                 "AND e.Dates > ?"),
                  {kPowerEventsType, DbValue::text(m_serialNo, IdBlanks::SerialNo),
                   DbValue::text(m_modelName), DbValue::date(date)},
                  next);
    if (ok && !next.isNull())
        return DbValue::toDate(next);
    // Also reached when the query fails. A computer clock behind the check's date yields that
    // date, so the period cannot end before it starts.
    const OaDate now = OaDate::now();
    return now > date ? now : date;
}

// Null for a bad row or a bad gas; the gas getters rely on this one test.
const SnapGasRecord *clsLeak::rowGas(int gas, int row) const
{
    const SnapRow *r = rowAt(row);
    return r && gasInRange(gas) ? &r->gas[size_t(gas)] : nullptr;
}

QString clsLeak::GasLoFlag(int row) const
{
    return QString::number(LoFlag(row));
}

QString clsLeak::GasMode(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? r->Mode : QString();
}

QString clsLeak::GasUnit(int gas, int row) const
{
    const SnapGasRecord *g = rowGas(gas, row);
    return g ? g->Unit : QString();
}

qint16 clsLeak::GasPoint(int gas, int row) const
{
    const SnapGasRecord *g = rowGas(gas, row);
    return g ? g->Point : qint16(kNoValue);
}

float clsLeak::GasDesit(int gas, int row) const
{
    // The fallback is 0 here, whereas GasPoint and GasFullScale fall back to kNoValue.
    const SnapGasRecord *g = rowGas(gas, row);
    return g ? g->Desit : 0.0f;
}

float clsLeak::GasFullScale(int gas, int row) const
{
    const SnapGasRecord *g = rowGas(gas, row);
    return g ? g->Full : kNoValue;
}
