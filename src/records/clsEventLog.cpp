#include "records/clsEventLog.h"

#include "model/clsInstrument.h"
#include "records/RecordVariant.h"
#include "records/TrendStoreParts.h"
#include "records/TrendVariant.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include <QFileInfo>

#include <cmath>

namespace RV = RecordVariant;

namespace
{

constexpr float kNoData = -10000.0f;
constexpr float kNotUsed = -10254.0f;

// Number of the slots that header A entries can name (codes x2 to x7).
constexpr int kParsedSlots = 6;
// How far a header that cannot be read moves the position: the fixed part,
// one gas entry and the trailing fields.
constexpr int kHeaderASkip = 58 + 24 + 10;

// Thrown by the bounds-checked reads inside parseHeaderA and caught there:
// it never leaves the member.
struct OutOfBlock {
};

quint8 byteAt(const QByteArray &bytes, int index)
{
    if (index < 0 || index >= bytes.size())
        throw OutOfBlock{};
    return static_cast<quint8>(bytes[index]);
}

void needBytes(const QByteArray &bytes, int index, int count)
{
    if (index < 0 || count < 0 || index + count > bytes.size())
        throw OutOfBlock{};
}

QString textAt(const QByteArray &bytes, int index, int count)
{
    needBytes(bytes, index, count);
    return modBinaryDump::BytesToText(bytes, index, count);
}

OaDate dateAt(const QByteArray &bytes, int index)
{
    needBytes(bytes, index, 6);
    return modBinaryDump::BytesToDate(bytes, index);
}

float scaled(float step, qint32 value)
{
    return float(double(step) * double(value));
}

} // namespace

EventGasRecord::EventGasRecord()
{
    Full = Desit = Avr = Max = Min = Warning = Alarm = TWA = STEL = 0;
    Ratio = Full_l = Desit_l = AlarmH = LowerLimit = 0;
    MaxDate = MinDate = OaDate(0.0);
}

clsEventLog::clsEventLog(Kind kind, int gasSlots, int rowUpperBound)
    : m_kind(kind), m_rowUpperBound(rowUpperBound), m_gases(std::size_t(gasSlots))
{
}

clsEventLog::~clsEventLog() = default;

int clsEventLog::reachedSlots() const
{
    return (m_kind == Kind::Alarm || m_kind == Kind::Trouble) ? 8 : 6;
}

int clsEventLog::LogType() const
{
    switch (m_kind) {
    case Kind::Alarm:
        return 5;
    case Kind::Trouble:
        return 6;
    case Kind::Power:
        return 7;
    case Kind::Setting:
        return 14;
    }
    return 0;
}

QString clsEventLog::LogName() const
{
    switch (m_kind) {
    case Kind::Alarm:
        return QStringLiteral("Alarm Events");
    case Kind::Trouble:
        return QStringLiteral("Trouble Events");
    case Kind::Power:
        return QStringLiteral("Power Events");
    case Kind::Setting:
        return QStringLiteral("Setting Events");
    }
    return {};
}

const EventGasRecord *clsEventLog::GasRecord(int slot) const
{
    if (slot < 0 || slot >= int(m_gases.size()))
        return nullptr;
    return &m_gases[std::size_t(slot)];
}

void clsEventLog::clearHeaderAndGases()
{
    m_seqNo = 0;
    m_rowCount = 0;
    m_header.Names.clear();
    m_header.Dates = OaDate::missing();
    m_header.SerialNo = modMain::BlankToDashes(QString(), 2);
    m_header.StationID = modMain::BlankToDashes(QString(), 1);
    m_header.UserID = modMain::BlankToDashes(QString(), 0);
    m_header.FolderID.clear();
    m_header.Interval = 0;
    m_header.Sampling = 0;
    m_header.Dcount = 0;
    m_header.LunchBreak = 0;
    for (int s = 0; s < kParsedSlots; ++s) {
        EventGasRecord &g = m_gases[std::size_t(s)];
        g.Name.clear();
        g.Unit.clear();
        g.Full = g.Desit = g.Avr = g.Max = g.Min = kNoData;
        g.Warning = g.Alarm = g.STEL = g.TWA = g.Ratio = kNoData;
        g.Point = int(kNoData);
        g.MaxDate = g.MinDate = OaDate::missing();
        g.Enable = false;
        if (m_kind == Kind::Alarm) {
            g.Full_l = g.Desit_l = kNoData;
            g.Point_l = int(kNoData);
            g.Unit_l = QStringLiteral("-10000");
        } else if (m_kind == Kind::Power || m_kind == Kind::Setting) {
            g.AlarmH = kNoData;
        }
    }
}

void clsEventLog::takeDatabasePath()
{
    m_databasePath = AppGlobals::DatabasePath;
}

qint16 clsEventLog::eventCode(quint8 eventByte)
{
    return modGasCommon::StatusIndex(eventByte);
}

void clsEventLog::setRowCountBounded(int value)
{
    m_rowCount = value < m_rowUpperBound ? value : m_rowUpperBound;
}

QVariant clsEventLog::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0:
        return RV::fromText(m_header.Names);
    case 1:
        return RV::fromInt32(m_header.LogNo);
    case 2:
        return RV::fromDate(m_header.Dates);
    case 6:
        return RV::fromText(modMain::BlankToDashes(m_header.UserID, 0));
    case 7:
        return RV::fromText(modMain::BlankToDashes(m_header.StationID, 1));
    case 8:
        return RV::fromText(modMain::BlankToDashes(m_header.SerialNo, 2));
    case 9:
        return RV::fromText(m_header.FolderID);
    case 10:
        return RV::fromInt32(m_header.Interval);
    case 11:
        return RV::fromInt16(m_header.Sampling);
    case 12:
        return RV::fromInt32(m_header.Dcount);
    case 13:
        return RV::fromInt16(m_header.LunchBreak);
    default:
        return RV::null();
    }
}

namespace
{

// Setter steps. "When numeric" (and "when a date"): a value that fails the
// test is ignored without notice. Without such a test, a value that does not
// convert is an error for the caller and the field keeps its value.
template <class Field, class Value> bool store(Field &field, const std::optional<Value> &v)
{
    if (!v)
        return false;
    field = Field(*v);
    return true;
}

template <class Field, class Value>
bool storeWhenNumeric(Field &field, const QVariant &value, const std::optional<Value> &v)
{
    return !RV::isNumeric(value) || store(field, v);
}

bool storeWhenDate(OaDate &field, const QVariant &value)
{
    if (const auto d = RV::toDate(value))
        field = *d;
    return true;
}

} // namespace

bool clsEventLog::setGasBaseInfo(int kind, const QVariant &value)
{
    switch (kind) {
    case 0:
        m_header.Names = RV::toText(value);
        return true;
    case 1:
        return store(m_header.LogNo, RV::toInt16(value));
    case 2:
        return storeWhenDate(m_header.Dates, value);
    case 6:
        m_header.UserID = modMain::BlankToDashes(RV::toText(value), 0);
        return true;
    case 7:
        m_header.StationID = modMain::BlankToDashes(RV::toText(value), 1);
        return true;
    case 8:
        m_header.SerialNo = modMain::BlankToDashes(RV::toText(value), 2);
        return true;
    case 9:
        m_header.FolderID = RV::toText(value);
        return true;
    case 10:
        return storeWhenNumeric(m_header.Interval, value, RV::toInt32(value));
    case 11:
        return storeWhenNumeric(m_header.Sampling, value, RV::toInt16(value));
    case 12:
        return storeWhenNumeric(m_header.Dcount, value, RV::toInt32(value));
    case 13:
        return storeWhenNumeric(m_header.LunchBreak, value, RV::toInt16(value));
    default:
        return true;
    }
}

QVariant clsEventLog::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas >= reachedSlots())
        return RV::empty();
    const EventGasRecord &g = m_gases[std::size_t(gas)];
    // Event logs read the trend logs' fields, less those their blocks never
    // carry: the upper alarm level of alarm events, the A1H flag, and the
    // second-range fields outside alarm and trouble events.
    const bool levelsKept = m_kind == Kind::Alarm || m_kind == Kind::Trouble;
    switch (kind) {
    case 13:
        if (m_kind == Kind::Alarm)
            return RV::null();
        break;
    case 16:
        return RV::null();
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
    case 26:
        if (!levelsKept)
            return RV::null();
        break;
    default:
        break;
    }
    return TrendVariant::gasInfo(g, kind);
}

bool clsEventLog::setGasListInfo(int gas, int kind, const QVariant &value)
{
    if (gas < 0 || gas >= reachedSlots())
        return true;
    EventGasRecord &g = m_gases[std::size_t(gas)];
    const bool alarm = m_kind == Kind::Alarm;
    const bool trouble = m_kind == Kind::Trouble;
    const auto single = RV::toSingle(value);
    const auto int16 = RV::toInt16(value);
    switch (kind) {
    case 0:
        g.Name = RV::toText(value);
        return true;
    case 1:
        return storeWhenNumeric(g.Full, value, single);
    case 2:
        return storeWhenNumeric(g.Desit, value, single);
    case 3:
        return storeWhenNumeric(g.Point, value, int16);
    case 4:
        g.Unit = RV::toText(value);
        return true;
    case 5:
        return storeWhenNumeric(g.Avr, value, single);
    case 6:
        return storeWhenNumeric(g.Max, value, single);
    case 7:
        return storeWhenNumeric(g.Min, value, single);
    case 8:
        return storeWhenDate(g.MaxDate, value);
    case 9:
        return storeWhenDate(g.MinDate, value);
    case 10:
        return store(g.Enable, RV::toYesNo(value));
    case 11:
        return storeWhenNumeric(g.Warning, value, single);
    case 12:
        return storeWhenNumeric(g.Alarm, value, single);
    case 13:
        if (alarm)
            return true;
        if (trouble) {
            // Read with "." as the decimal separator whatever the locale.
            bool ok = false;
            const float v = modMain::ParseDotDecimal(value, &ok);
            if (RV::isNumeric(value) && ok)
                g.AlarmH = v;
            return true;
        }
        return storeWhenNumeric(g.AlarmH, value, single);
    case 14:
        return storeWhenNumeric(g.STEL, value, single);
    case 15:
        return storeWhenNumeric(g.TWA, value, single);
    case 17:
        return store(g.LoFlag, int16);
    case 18:
        return store(g.Ratio, single);
    case 19:
        return !alarm || store(g.Full_l, single);
    case 20:
        return !alarm || store(g.Desit_l, single);
    case 21:
        return !alarm || store(g.Point_l, int16);
    case 22:
        if (alarm)
            g.Unit_l = RV::toText(value);
        return true;
    case 24:
        return !(alarm || trouble) || store(g.Pos, int16);
    case 26: {
        if (!alarm)
            return true;
        bool ok = false;
        const float v = modMain::ParseDotDecimal(value, &ok);
        if (ok)
            g.LowerLimit = v;
        return ok;
    }
    default:
        return true;
    }
}

void clsEventLog::pointUnit(quint8 b, int &decimals, QString &unit)
{
    static const char *const kUnits[] = {"vol%", "%LEL", "ppm", "ppb", "%"};
    decimals = b % 16;
    const int code = b / 16;
    unit = code < 5 ? QString::fromLatin1(kUnits[code]) : QStringLiteral(" ");
}

int clsEventLog::portToSlot(int channel) const
{
    for (int s = 0; s < int(m_gases.size()) && s <= 8; ++s) {
        if (m_gases[std::size_t(s)].Port == channel)
            return s;
    }
    return -1;
}

bool clsEventLog::parseHeaderA(const QByteArray &bytes, int &p)
{
    try {
        m_header.LogNo = byteAt(bytes, p + 2) * 256 + byteAt(bytes, p + 3);
        m_header.UserID = modMain::BlankToDashes(textAt(bytes, p + 5, 16), 0);
        m_header.StationID = modMain::BlankToDashes(textAt(bytes, p + 21, 16), 1);
        m_header.SerialNo = modMain::BlankToDashes(textAt(bytes, p + 38, 20), 2);
        p += 58;
        for (;;) {
            const int code = byteAt(bytes, p);
            int slot;
            if (code >= 2 && code <= 7) {
                slot = code - 2;
                m_header.Sampling = 0;
            } else if (code >= 34 && code <= 39) {
                slot = code - 34;
            } else if (code >= 50 && code <= 55) {
                slot = code - 50;
            } else if (code >= 66 && code <= 71) {
                // Bar-hole entries mark the log as a bar-hole one.
                slot = code - 66;
                m_header.Sampling = 1;
            } else {
                break;
            }
            EventGasRecord &g = m_gases[std::size_t(slot)];
            g.Port = slot;
            g.Name = modGasCommon::TrimBlanks(textAt(bytes, p + 1, 10));
            pointUnit(byteAt(bytes, p + 19), g.Point, g.Unit);
            g.Desit = float((byteAt(bytes, p + 15) * 256 + byteAt(bytes, p + 16)) / std::pow(10.0, g.Point));
            qint32 value;
            qint16 range;
            qint16 sentinel;
            modMain::DecodeWordValue(byteAt(bytes, p + 11), byteAt(bytes, p + 12), value, range, sentinel);
            g.Full = sentinel ? float(value) : scaled(g.Desit, value);
            pointUnit(byteAt(bytes, p + 20), g.Point_l, g.Unit_l);
            g.Desit_l =
                float((byteAt(bytes, p + 17) * 256 + byteAt(bytes, p + 18)) / std::pow(10.0, g.Point_l));
            modMain::DecodeWordValue(byteAt(bytes, p + 13), byteAt(bytes, p + 14), value, range, sentinel);
            g.Full_l = sentinel ? float(value) : scaled(g.Desit_l, value);
            const quint8 r1 = byteAt(bytes, p + 21);
            const quint8 r2 = byteAt(bytes, p + 22);
            g.Ratio =
                (r1 == 0xFE && r2 == 0xFE) ? kNotUsed : modGasCommon::DecodeExtendedValue(r1 * 256 + r2);
            g.Pos = byteAt(bytes, p + 23);
            g.Enable = true;
            p += 24;
        }
        p += 1;
        m_header.Dates = dateAt(bytes, p);
        p += 6;
        m_header.LunchBreak = byteAt(bytes, p);
        p += 1;
        m_header.Interval = byteAt(bytes, p) * 256 + byteAt(bytes, p + 1);
        p += 2;
        return true;
    } catch (const OutOfBlock &) {
        p += kHeaderASkip;
        return false;
    }
}

// ------------------------------------------------------------------ store

namespace
{

// The three IDs under which a log is filed, as stored and searched.
struct Identity {
    QString userId;
    QString stationId;
    QString serialNo;
};

// Blank counts of a blank ID, as every writer stores and searches it.
constexpr int kUserIdBlanks = 0;
constexpr int kStationIdBlanks = 1;
constexpr int kSerialNoBlanks = 2;
// Channel of the instrument body in event records.
constexpr int kBodyChannel = 15;
const QString kHeadMatch =
    QStringLiteral("UserID = ? AND StationID = ? AND Model = ? AND SerialNo = ? AND Types = ?");

} // namespace

bool clsEventLog::Update(QString *error)
{
    if (m_rowCount <= 0)
        return true;
    QString why;
    const bool ok = StoreLog(why);
    if (!ok && error)
        *error = why;
    return ok;
}

bool clsEventLog::StoreLog(QString &error)
{
    // Power and setting records carry no IDs: they are filed under the
    // instrument that was connected when they were downloaded.
    const bool filedUnderInstrument = m_kind == Kind::Power || m_kind == Kind::Setting;
    if (filedUnderInstrument && !m_instrument) {
        error = QStringLiteral("No instrument is given for the %1.").arg(LogName());
        return false;
    }
    const Identity id =
        filedUnderInstrument
            ? Identity{m_instrument->UserID(), m_instrument->StationID(), m_instrument->SerialNo()}
            : Identity{m_header.UserID, m_header.StationID, m_header.SerialNo};

    if (!QFileInfo::exists(m_databasePath)) {
        error = QStringLiteral("The log database %1 does not exist.").arg(m_databasePath);
        return false;
    }
    LogDatabase db;
    if (!db.open(m_databasePath)) {
        error = db.lastError();
        return false;
    }
    DbTransaction transaction(db);
    if (!transaction.isActive()) {
        error = db.lastError();
        return false;
    }

    // An unset model is stored and matched as the empty text, never as Null.
    const QString model = m_modelName.isNull() ? QStringLiteral("") : m_modelName;
    const QVariantList match{DbValue::text(id.userId, kUserIdBlanks),
                             DbValue::text(id.stationId, kStationIdBlanks), model,
                             DbValue::text(id.serialNo, kSerialNoBlanks), LogType()};
    DbRow head;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo FROM Log_Head WHERE ") + kHeadMatch +
                            QStringLiteral(" ORDER BY SeqNo"),
                        match, head, found)) {
        // Without its header row the events would belong to no log.
        m_error = true;
        error = QStringLiteral("The header of the %1 cannot be looked up: %2").arg(LogName(), db.lastError());
        return false;
    }

    qint64 relNo = 0;
    bool headerIsNew = false;
    if (found) {
        relNo = head.value(QStringLiteral("SeqNo")).toLongLong();
        QVariantList params{DbValue::date(OaDate::now())};
        params += match;
        if (!db.exec(QStringLiteral("UPDATE Log_Head SET Dates = ? WHERE ") + kHeadMatch, params)) {
            error = db.lastError();
            return false;
        }
    } else {
        if (!m_instrument) {
            error = QStringLiteral("No instrument is given for the %1.").arg(LogName());
            return false;
        }
        relNo = LogHead::NextSeqNo(db);
        if (relNo <= 0) {
            error = db.lastError();
            return false;
        }
        LogHeadRecord record;
        record.SeqNo = relNo;
        record.Names = LogName();
        record.Dates = OaDate::now();
        record.UserID = id.userId;
        record.StationID = id.stationId;
        record.SerialNo = id.serialNo;
        record.Types = LogType();
        record.RomNum = m_instrument->RomNumber();
        record.FolderID = QStringLiteral("-----");
        record.Model = model;
        if (!filedUnderInstrument) {
            record.LogNo = m_header.LogNo;
            record.Interval = m_header.Interval;
            record.Sampling = m_header.Sampling;
            record.Dcount = m_header.Dcount;
            record.LunchBreak = m_header.LunchBreak;
        }
        LogHeadColumns columns;
        columns.header = LogHeadColumns::commonHeader();
        if (m_kind == Kind::Alarm)
            columns.header.append(LogHeadColumn::LogNo);
        columns.gasGroups = filedUnderInstrument ? 6 : 8;
        columns.gas = {
            LogGasColumn::Name,   LogGasColumn::Full,    LogGasColumn::Desit,   LogGasColumn::Enable,
            LogGasColumn::Point,  LogGasColumn::Unit,    LogGasColumn::Max,     LogGasColumn::Avr,
            LogGasColumn::Min,    LogGasColumn::MaxDate, LogGasColumn::MinDate, LogGasColumn::Warning,
            LogGasColumn::Alarm,  LogGasColumn::STEL,    LogGasColumn::TWA,     LogGasColumn::Ratio,
            LogGasColumn::LoFlag, LogGasColumn::AlarmH,  LogGasColumn::Name10};
        for (int n = 0; n < columns.gasGroups; ++n) {
            LogGasRecord &gas = record.Gas[std::size_t(n)];
            gas = m_gases[std::size_t(n)];
            gas.Name10 = gas.Name;
        }
        QString why;
        if (!LogHead::Insert(db, record, columns, &why)) {
            error = why;
            return false;
        }
        headerIsNew = true;
    }

    if (!storeRows(db, relNo, headerIsNew, error))
        return false;
    if (!transaction.commit()) {
        error = db.lastError();
        return false;
    }
    return true;
}

bool clsEventLog::storeGasEventRows(LogDatabase &db, const QString &table,
                                    const std::vector<GasEventRow> &rows, qint64 relNo, bool skipTest,
                                    QString &error) const
{
    const QString test = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ? AND GasNo = ? AND Dates = ? "
                                        "AND Alarm_Type = ?")
                             .arg(table);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, GasNo, GasName, GasName10, Alarm_Type, "
                       "Dates) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .arg(table);
    for (int i = 0; i < m_rowCount; ++i) {
        const GasEventRow &r = rows[std::size_t(i)];
        if (!skipTest) {
            QVariant count;
            if (!db.scalar(test, {relNo, r.GasNo, DbValue::date(r.Dates), r.Events}, count)) {
                error = db.lastError();
                return false;
            }
            if (count.toLongLong() > 0)
                continue;
        }
        QString gasName;
        QString gasName10;
        if (r.GasNo == kBodyChannel) {
            gasName = gasName10 = QStringLiteral("Body");
        } else if (r.GasNo >= 0 && r.GasNo < int(m_gases.size())) {
            const EventGasRecord &g = m_gases[std::size_t(r.GasNo)];
            gasName = modGasCommon::GasHeaderText(g.Name, g.Unit, g.Full, g.Point);
            gasName10 = g.Name;
        } else {
            error = QStringLiteral("An event of the %1 names channel %2, which has no gas.")
                        .arg(LogName())
                        .arg(r.GasNo);
            return false;
        }
        const qint64 seqNo = db.nextSeqNo(table);
        if (seqNo <= 0 ||
            !db.exec(insert, {seqNo, relNo, r.GasNo, gasName, gasName10, r.Events, DbValue::date(r.Dates)})) {
            error = db.lastError();
            return false;
        }
    }
    return true;
}

bool clsEventLog::storeDatedRows(LogDatabase &db, const QString &table, const QString &dateColumn,
                                 const QStringList &columns, const std::vector<DatedRow> &rows, qint64 relNo,
                                 QString &error) const
{
    qint64 seqNo = db.nextSeqNo(table);
    if (seqNo <= 0) {
        error = db.lastError();
        return false;
    }
    const QString test =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ? AND %2 = ?").arg(table, dateColumn);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size() + 2; ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, %2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const DatedRow &r : rows) {
        QVariant count;
        if (!db.scalar(test, {relNo, DbValue::date(r.date)}, count)) {
            error = db.lastError();
            return false;
        }
        if (count.toLongLong() > 0)
            continue;
        QVariantList params{seqNo, relNo};
        params += r.values;
        if (!db.exec(insert, params)) {
            error = db.lastError();
            return false;
        }
        ++seqNo;
    }
    return true;
}

// ------------------------------------------------------------------ reload

namespace
{

using C = LogGasColumn;
using H = LogHeadColumn;

// What each kind reads back of its Log_head row, in the reading order.
const QList<H> kAlarmTroubleHead{H::Names,    H::Dates,    H::UserID,  H::StationID,
                                 H::SerialNo, H::Interval, H::FolderID};
const QList<H> kPowerSettingHead{H::Names,    H::Dates,    H::UserID, H::StationID, H::SerialNo,
                                 H::Interval, H::Sampling, H::Dcount, H::FolderID,  H::LunchBreak};
// Alarm and trouble logs, gases 1 to 4.
const QList<C> kFirstGases{C::Name,   C::Full,    C::Desit,   C::Point,   C::Warning, C::Alarm,
                           C::Avr,    C::Max,     C::Min,     C::MaxDate, C::MinDate, C::Enable,
                           C::Full_l, C::Desit_l, C::Point_l, C::Unit_l,  C::LoFlag};
// Alarm and trouble logs, gases 5 and up.
const QList<C> kLaterGases{C::Name, C::Full,    C::Desit,   C::Point,   C::Unit,    C::Avr,    C::Max,
                           C::Min,  C::MaxDate, C::MinDate, C::Enable,  C::Warning, C::Alarm,  C::STEL,
                           C::TWA,  C::Ratio,   C::Full_l,  C::Desit_l, C::Point_l, C::Unit_l, C::LoFlag};
// Power and setting logs, gases 1 to 6.
const QList<C> kPowerSettingGases{C::Name,  C::Full, C::Desit,   C::Point,   C::Unit,   C::Avr,
                                  C::Max,   C::Min,  C::MaxDate, C::MinDate, C::Enable, C::Warning,
                                  C::Alarm, C::STEL, C::TWA,     C::Ratio,   C::LoFlag};

bool fitsInt16(qint64 v)
{
    return v >= -32768 && v <= 32767;
}

bool isInt16Column(C c)
{
    return c == C::Point || c == C::Point_l || c == C::LoFlag;
}

int gasInt(const LogGasRecord &g, C c)
{
    return c == C::Point ? g.Point : c == C::Point_l ? g.Point_l : g.LoFlag;
}

void takeGasField(const LogGasRecord &from, EventGasRecord &to, C c)
{
    switch (c) {
    case C::Name:
        to.Name = from.Name;
        break;
    case C::Full:
        to.Full = from.Full;
        break;
    case C::Desit:
        to.Desit = from.Desit;
        break;
    case C::Point:
        to.Point = from.Point;
        break;
    case C::Unit:
        to.Unit = from.Unit;
        break;
    case C::Avr:
        to.Avr = from.Avr;
        break;
    case C::Max:
        to.Max = from.Max;
        break;
    case C::Min:
        to.Min = from.Min;
        break;
    case C::MaxDate:
        to.MaxDate = from.MaxDate;
        break;
    case C::MinDate:
        to.MinDate = from.MinDate;
        break;
    case C::Enable:
        to.Enable = from.Enable;
        break;
    case C::Warning:
        to.Warning = from.Warning;
        break;
    case C::Alarm:
        to.Alarm = from.Alarm;
        break;
    case C::STEL:
        to.STEL = from.STEL;
        break;
    case C::TWA:
        to.TWA = from.TWA;
        break;
    case C::Ratio:
        to.Ratio = from.Ratio;
        break;
    case C::Full_l:
        to.Full_l = from.Full_l;
        break;
    case C::Desit_l:
        to.Desit_l = from.Desit_l;
        break;
    case C::Point_l:
        to.Point_l = from.Point_l;
        break;
    case C::Unit_l:
        to.Unit_l = from.Unit_l;
        break;
    case C::LoFlag:
        to.LoFlag = from.LoFlag;
        break;
    default:
        break;
    }
}

} // namespace

bool clsEventLog::ReLoad(QString *error)
{
    QString why;
    auto fail = [&] {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo::exists(m_databasePath))
        return true;
    LogDatabase db;
    if (!db.open(m_databasePath)) {
        why = db.lastError();
        return fail();
    }
    const QString model = m_modelName.isNull() ? QStringLiteral("") : m_modelName;
    DbRow row;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT * FROM Log_Head WHERE SeqNo = ? AND Model = ?"),
                        {m_seqNo, model}, row, found)) {
        why = db.lastError();
        return fail();
    }
    if (found && !takeHeadRow(row, why))
        return fail();
    if (!reloadRows(db, why))
        return fail();
    return true;
}

bool clsEventLog::reloadRows(LogDatabase &, QString &)
{
    return true;
}

bool clsEventLog::takeHeadRow(const DbRow &row, QString &error)
{
    const bool powerOrSetting = m_kind == Kind::Power || m_kind == Kind::Setting;
    const QList<H> &headColumns = powerOrSetting ? kPowerSettingHead : kAlarmTroubleHead;
    const int groups = m_kind == Kind::Alarm ? 8 : 6;
    auto gasColumns = [&](int group) -> const QList<C> & {
        if (powerOrSetting)
            return kPowerSettingGases;
        return group <= 4 ? kFirstGases : kLaterGases;
    };

    // Every column the kind reads must be there, and the 16-bit fields must
    // fit, before anything of the item changes.
    for (H h : headColumns) {
        if (!row.contains(LogHead::headColumnName(h))) {
            error = QStringLiteral("The log header has no column %1.").arg(LogHead::headColumnName(h));
            return false;
        }
    }
    LogHeadRecord stored = TrendStore::reloadDefaults();
    LogHead::Load(row, stored);
    if (powerOrSetting && (!fitsInt16(stored.Sampling) || !fitsInt16(stored.LunchBreak))) {
        error = QStringLiteral("A value of the log header does not fit its field.");
        return false;
    }
    for (int group = 1; group <= groups; ++group) {
        for (C c : gasColumns(group)) {
            const QString name = LogHead::gasColumnName(group, c);
            if (!row.contains(name)) {
                error = QStringLiteral("The log header has no column %1.").arg(name);
                return false;
            }
            if (isInt16Column(c) && !fitsInt16(gasInt(stored.Gas[std::size_t(group - 1)], c))) {
                error = QStringLiteral("The value of %1 does not fit its field.").arg(name);
                return false;
            }
        }
    }

    m_header.Names = stored.Names;
    m_header.Dates = stored.Dates;
    m_header.UserID = modMain::BlankToDashes(stored.UserID, 0);
    m_header.StationID = modMain::BlankToDashes(stored.StationID, 1);
    m_header.SerialNo = modMain::BlankToDashes(stored.SerialNo, 2);
    m_header.Interval = stored.Interval;
    m_header.FolderID = stored.FolderID;
    if (powerOrSetting) {
        m_header.Sampling = qint16(stored.Sampling);
        m_header.Dcount = qint32(stored.Dcount);
        m_header.LunchBreak = qint16(stored.LunchBreak);
    }
    for (int group = 1; group <= groups; ++group) {
        for (C c : gasColumns(group))
            takeGasField(stored.Gas[std::size_t(group - 1)], m_gases[std::size_t(group - 1)], c);
    }
    return true;
}
