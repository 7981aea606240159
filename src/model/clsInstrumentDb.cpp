// The instrument model's database work: writing the latest calibration and
// bump-test rows. (Loading from a stored log header is records/InstrumentLogLoad.) Values reach SQL only as
// bound parameters, so names, units and results with apostrophes are stored
// as they are.

#include "model/clsInstrument.h"

#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"

namespace {

bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// One of the two latest-result tables: its name, the limit column and the
// per-gas column suffixes of the high and low results.
struct LatestTable {
    const char *name;
    const char *limitColumn;
    const char *hiDate, *hiText1, *hiText2, *loDate, *loText1, *loText2;
};
const LatestTable kCalibrationTable{"cLatestHist", "CalLimit",  "HiCalDate", "HiBefore",
                                    "HiAfter",     "LoCalDate", "LoBefore",  "LoAfter"};
const LatestTable kBumpTable{"cLatestBumpHist", "BumpLimit",  "HiBumpDate", "HiResult",
                             "HiConc",          "LoBumpDate", "LoResult",   "LoConc"};
constexpr int kLatestGasGroups = 7; // group 8 stays empty

// The results of one gas group as the row stores them.
struct LatestGasValues {
    qint16 check;
    OaDate hiDate;
    QString hiText1, hiText2;
    OaDate loDate;
    QString loText1, loText2;
};

// Slot 6 stands for the combustible channel, whose sub-range (0 main, 1 and
// 2 the slots 7 and 8) decides the unit the row shows.
QString channel6Unit(const clsInstrument &inst, qint16 subRange, const QString &fallback)
{
    switch (subRange) {
    case 0:
        return inst.GasUnit(6);
    case 1:
        return inst.GasUnit(7);
    case 2:
        return inst.GasUnit(8);
    default:
        return fallback;
    }
}
} // namespace

namespace {
// Replaces the instrument's row of one latest-result table in one transaction.
bool replaceLatestRow(LogDatabase &db, const LatestTable &t, const clsInstrument &inst, qint16 limit,
                      const QString &slot6Unit, const std::array<LatestGasValues, kLatestGasGroups> &gas,
                      QString *error)
{
    const QString table = QString::fromLatin1(t.name);
    const QVariantList key{DbValue::text(inst.StationID(), 1), DbValue::text(inst.UserID(), 0),
                           DbValue::text(inst.SerialNo(), 2)};
    DbTransaction tx(db);
    if (!tx.isActive())
        return setError(error, db.lastError());
    if (!db.exec(
            QStringLiteral("DELETE FROM %1 WHERE StationID = ? AND UserID = ? AND SerialNo = ?").arg(table),
            key))
        return setError(error, db.lastError());
    const qint64 seqNo = db.nextSeqNo(table);
    if (seqNo <= 0)
        return setError(error, db.lastError());

    QStringList columns{QStringLiteral("SeqNo"),      QStringLiteral("UserID"),
                        QStringLiteral("SerialNo"),   QStringLiteral("StationID"),
                        QStringLiteral("WriteDates"), QString::fromLatin1(t.limitColumn)};
    QVariantList values{seqNo, key[1], key[2], key[0], DbValue::date(OaDate::now()), limit};
    const char *const suffixes[] = {"Name",   "Full",    "Desit",   "Point",    "Unit",    "Point_l",
                                    "Unit_l", "Enable",  "Check",   t.hiDate,   t.hiText1, t.hiText2,
                                    t.loDate, t.loText1, t.loText2, "LoEnable", "Name10"};
    for (int slot = 0; slot < kLatestGasGroups; ++slot) {
        const LatestGasValues &v = gas[size_t(slot)];
        const QString name = inst.gasName(slot);
        for (const char *suffix : suffixes)
            columns << QStringLiteral("Gas%1%2").arg(slot + 1).arg(QLatin1String(suffix));
        values << name << DbValue::single(inst.GasFullScale(slot)) << DbValue::single(inst.GasDesit(slot))
               << inst.GasPoint(slot) << (slot == 6 ? slot6Unit : inst.GasUnit(slot)) << inst.GasPoint_l(slot)
               << inst.GasUnit_l(slot) << DbValue::yesNo(inst.GasEnabled(slot) != 0)
               << DbValue::yesNo(v.check != 0) << DbValue::date(v.hiDate) << v.hiText1 << v.hiText2
               << DbValue::date(v.loDate) << v.loText1 << v.loText2
               << DbValue::yesNo(inst.S4_W_Range(slot) != 0) << name;
    }
    const QString placeholders = QStringLiteral("?, ").repeated(columns.size() - 1) + QLatin1Char('?');
    if (!db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), placeholders),
                 values))
        return setError(error, db.lastError());
    if (!tx.commit())
        return setError(error, db.lastError());
    return true;
}
} // namespace

bool clsInstrument::HistoryUpdate(LogDatabase &db, QString *error)
{
    if (!db.isOpen())
        return true;

    const QString ownUnit = GasUnit(6);
    std::array<LatestGasValues, kLatestGasGroups> gas;
    for (int slot = 0; slot < kLatestGasGroups; ++slot)
        gas[size_t(slot)] = {CalCheckGas(slot), SO_Hi_Date(slot),   SO_Hi_Before(slot), SO_Hi_After(slot),
                             SO_Lo_Date(slot),  SO_Lo_Before(slot), SO_Lo_After(slot)};
    const QString calUnit = channel6Unit(*this, SO_CAT(), ownUnit);
    if (!replaceLatestRow(db, kCalibrationTable, *this, CalLimit(), calUnit, gas, error))
        return false;

    if (BumpFunction() != 1)
        return true;
    for (int slot = 0; slot < kLatestGasGroups; ++slot)
        gas[size_t(slot)] = {BumpCheckGas(slot), BO_Hi_Date(slot),   BO_Hi_Result(slot), BO_Hi_Conc(slot),
                             BO_Lo_Date(slot),   BO_Lo_Result(slot), BO_Lo_Conc(slot)};
    // Another sub-range code leaves the unit as the calibration row had it.
    const QString bumpUnit = channel6Unit(*this, BO_CAT(), calUnit);
    return replaceLatestRow(db, kBumpTable, *this, BumpLimit(), bumpUnit, gas, error);
}
