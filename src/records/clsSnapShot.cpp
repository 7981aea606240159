#include "records/clsSnapShot.h"

#include "model/clsInstrument.h"
#include "shared/modBinaryDump.h"
#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "shared/CommLog.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"

#include <QFile>
#include <QStringList>

namespace {

// ---- Layout of a snapshot block (offsets in bytes) --------------------------
using namespace LogBlockHeader;

namespace Data {
constexpr int EntrySize = 6;  // value code, status byte, three spare bytes
constexpr int Status = 2;
constexpr int TemperatureSize = 2;
// After the entries: sign mask, temperature, flag byte, and one byte that must
// still lie in the block.
constexpr int TrailerSize = 1 + TemperatureSize + 1 + 1;
constexpr int StatusMinusStep = 0x40; // the second value is the reading less one step
constexpr float FlaggedEvent = 256.0f;
} // namespace Data

// The temperature channel that every snapshot carries in slot 6.
const QString kTemperatureName = QStringLiteral("Temperature");
const QString kTemperatureUnit = QString(QChar(0x00B0)) + QLatin1Char('C');
constexpr float kTemperatureFull = 70.0f;
constexpr float kTemperatureStep = 0.1f;


// Modes of the mode byte.
bool isSnapshotMode(int mode) { return mode == 0 || mode == 1; }
bool isBenzeneMode(int mode) { return mode == 4 || mode == 5; }
bool isLeakMode(int mode) { return mode == 2 || mode == 3; }
constexpr int kPeakMode = 2;

constexpr int kUserIdBlanks = 0;
constexpr int kStationIdBlanks = 1;
constexpr int kSerialNoBlanks = 2;

QString blankWhenEmpty(const QString &t) { return t.isEmpty() ? QStringLiteral(" ") : t; }

} // namespace

clsSnapShot::clsSnapShot() : SnapRecordBase(Flavour::Snapshot)
{
    ClearDatas();
}

qint16 clsSnapShot::LunchBreak(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? qint16(r->LunchBreak) : 0;
}

bool clsSnapShot::setGasEvent(int gas, int row, const QVariant &value)
{
    SnapRow *r = rowAt(row);
    const auto v = RecordVariant::toSingle(value);
    if (!r || !gasInRange(gas) || !v)
        return false;
    r->GasEvent[size_t(gas)] = *v;
    return true;
}

void clsSnapShot::SetSerialLog(const QString &text) const
{
    QFile f(CommLog::Path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(text.toUtf8());
    f.write("\r\n");
}

bool clsSnapShot::SetHeaderA(const QByteArray &b, int &position)
{
    auto fail = [&]() {
        position += HeaderA::FailureSkip;
        return false;
    };
    const int base = position;
    if (!readIdentity(b, base, m_logNo, m_userId, m_stationId, m_serialNo))
        return fail();
    position = base + HeaderA::GasEntries;

    for (;;) {
        if (!has(b, position, 1))
            return fail();
        int flag = -1;
        const int slot = LogBlockHeader::gasEntrySlot(u8(b, position), flag);
        if (slot < 0)
            break;
        // The entry must lie whole in the block before it is taken.
        if (!has(b, position, LogBlockHeader::kGasEntrySize))
            return fail();
        if (flag >= 0)
            m_sampling = qint16(flag);
        LogBlockHeader::readGasEntry(b, position, m_gas[size_t(slot)]);
        position += LogBlockHeader::kGasEntrySize;
    }

    position += 1; // the end code
    if (!has(b, position, HeaderA::DateSize + 3))
        return fail();
    m_dates = modBinaryDump::BytesToDate(b, position);
    position += HeaderA::DateSize;
    m_lunchBreak = qint16(u8(b, position));
    position += 1;
    m_interval = u8(b, position) * 256 + u8(b, position + 1);
    position += 2;

    const QDateTime when = m_dates.toDateTime();
    m_names = QStringLiteral("ss") + when.toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_') + m_serialNo;
    // The month folder always uses "/", whatever the locale's date separator.
    m_folderId = when.toString(QStringLiteral("MM/yy"));
    m_last = OaDate::now();

    SnapGasRecord &t = m_gas[kTemperatureSlot];
    t.Name = kTemperatureName;
    t.Point = t.Point_l = 1;
    t.Unit = t.Unit_l = kTemperatureUnit;
    t.Full = t.Full_l = kTemperatureFull;
    t.Desit = t.Desit_l = kTemperatureStep;
    t.Enable = true;
    return true;
}

bool clsSnapShot::SetData(const QByteArray &b, int &position, int)
{
    QList<int> enabled;
    for (int s = 0; s < kTemperatureSlot; ++s)
        if (m_gas[size_t(s)].Enable)
            enabled.append(s);
    const int c = int(enabled.size());
    const int p = position;
    // The whole record must lie in the block before anything is taken from it.
    if (!has(b, p, Data::EntrySize * c + Data::TrailerSize))
        return false;

    SnapRow &row = m_rows[0];
    row.LoFlag = 0;
    const int signMask = u8(b, p + Data::EntrySize * c);
    for (int k = 0; k < c; ++k) {
        const int q = p + Data::EntrySize * k;
        const int s = enabled[k];
        const SnapGasRecord &g = m_gas[size_t(s)];
        qint32 count = 0;
        qint16 range = 0;
        qint16 sentinel = 0;
        modMain::DecodeWordValue(quint8(b[q]), quint8(b[q + 1]), count, range, sentinel);
        const int status = u8(b, q + Data::Status);
        float reading = float(count);
        if (!sentinel) {
            const float step = range ? g.Desit_l : g.Desit;
            reading = float(count) * step;
            row.MGasValue[size_t(s)] = (status & Data::StatusMinusStep) ? reading - step : (range ? g.Full_l : g.Full);
            if (signMask & (1 << k))
                reading = -reading;
            if (range)
                row.LoFlag = qint16(row.LoFlag + (1 << s));
        }
        row.GasValue[size_t(s)] = reading;
        row.GasEvent[size_t(s)] = float(status);
    }
    int at = p + Data::EntrySize * c + 1;
    const qint16 tenths = qint16(quint16(u8(b, at) * 256 + u8(b, at + 1)));
    row.GasValue[kTemperatureSlot] = float(tenths) / 10.0f;
    row.GasEvent[kTemperatureSlot] = 0;
    at += Data::TemperatureSize;
    const int flags = u8(b, at);
    for (int i = 0; i < kTemperatureSlot; ++i)
        if (flags & (1 << i))
            row.GasEvent[size_t(i)] += Data::FlaggedEvent;
    at += 1;
    for (int s : enabled)
        m_gas[size_t(s)].LowerLimit = row.MGasValue[size_t(s)];
    position = at + 1;
    return true;
}

// ---- Store ------------------------------------------------------------------

bool clsSnapShot::Update()
{
    const int mode = m_lunchBreak;
    if (isSnapshotMode(mode))
        return store(LogTypes::Snapshot, false);
    if (isBenzeneMode(mode))
        return store(LogTypes::Benzene, false);
    if (isLeakMode(mode))
        return store(LogTypes::LeakCheck, true);
    // Any other mode is not a log the program keeps.
    return true;
}

bool clsSnapShot::store(int types, bool leak)
{
    auto failure = [this](const QString &why) {
        m_error = true;
        CommLog::Write(QStringLiteral("Snapshot %1 (%2) not stored: %3").arg(m_names, m_key, why));
        return false;
    };
    if (m_error)
        return failure(QStringLiteral("the record is marked bad"));
    if (m_dbPath.isEmpty() || !QFile::exists(m_dbPath))
        return failure(QStringLiteral("no database file"));
    LogDatabase db;
    if (!db.open(m_dbPath))
        return failure(db.lastError());

    const QVariant user = DbValue::text(m_userId, kUserIdBlanks);
    const QVariant station = DbValue::text(m_stationId, kStationIdBlanks);
    const QVariant serial = DbValue::text(m_serialNo, kSerialNoBlanks);
    DbRow existing;
    bool stored = false;
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo FROM Log_head WHERE Dates = ? AND UserID = ? AND SerialNo = ? "
                                       "AND StationID = ? AND Types = ? AND Model = ?"),
                        {DbValue::date(m_dates), user, serial, station, types, m_modelName}, existing, stored))
        return failure(db.lastError());
    if (stored)
        return true;

    // The header and its detail row are stored whole or not at all.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return failure(db.lastError());
    const qint64 headSeqNo = LogHead::NextSeqNo(db);
    if (headSeqNo <= 0)
        return failure(db.lastError());

    LogHeadRecord head;
    head.SeqNo = headSeqNo;
    head.Names = m_names;
    head.Dates = m_dates;
    head.Last = m_last;
    head.LogNo = m_logNo;
    head.UserID = m_userId;
    head.StationID = m_stationId;
    head.SerialNo = m_serialNo;
    head.Types = types;
    head.RomNum = m_instrument ? m_instrument->RomNumber() : 0;
    head.Interval = m_interval;
    head.Sampling = m_sampling;
    head.FolderID = m_folderId;
    head.Dcount = 1;
    head.LunchBreak = m_lunchBreak;
    head.Model = m_modelName;
    for (int s = 0; s < kUsedSlots; ++s) {
        head.Gas[size_t(s)] = m_gas[size_t(s)];
        head.Gas[size_t(s)].Name10 = m_gas[size_t(s)].Name;
    }
    static const LogHeadColumns headColumns = [] {
        LogHeadColumns c;
        c.header = LogHeadColumns::commonHeader();
        c.header << LogHeadColumn::Last << LogHeadColumn::LogNo;
        c.gasGroups = kUsedSlots;
        c.gas = {LogGasColumn::Name,   LogGasColumn::Full,    LogGasColumn::Desit,   LogGasColumn::Enable,
                 LogGasColumn::Point,  LogGasColumn::Unit,    LogGasColumn::Max,     LogGasColumn::Avr,
                 LogGasColumn::Min,    LogGasColumn::MaxDate, LogGasColumn::MinDate, LogGasColumn::Warning,
                 LogGasColumn::Alarm,  LogGasColumn::STEL,    LogGasColumn::TWA,     LogGasColumn::Ratio,
                 LogGasColumn::Full_l, LogGasColumn::Desit_l, LogGasColumn::Point_l, LogGasColumn::Unit_l,
                 LogGasColumn::LoFlag, LogGasColumn::AlarmH,  LogGasColumn::LowerLimit, LogGasColumn::Name10};
        return c;
    }();
    QString error;
    if (!LogHead::Insert(db, head, headColumns, &error))
        return failure(error);

    const QString table = leak ? QStringLiteral("Leak") : QStringLiteral("SnapShot");
    const qint64 rowSeqNo = db.nextSeqNo(table);
    if (rowSeqNo <= 0)
        return failure(db.lastError());
    QStringList cols = {QStringLiteral("SeqNo"), QStringLiteral("RelNo"),  QStringLiteral("UserID"),
                        QStringLiteral("StationID"), QStringLiteral("SerialNo"), QStringLiteral("WriteDates"),
                        QStringLiteral("Dates"), QStringLiteral("LoFlag")};
    const SnapRow &row = m_rows[0];
    QVariantList v = {rowSeqNo, headSeqNo, user, station, serial, DbValue::date(OaDate::now()), DbValue::date(m_dates),
                      int(row.LoFlag)};
    if (leak) {
        cols << QStringLiteral("Mode");
        v << (m_lunchBreak == kPeakMode ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
    }
    for (int s = 0; s < kUsedSlots; ++s) {
        const SnapGasRecord &g = m_gas[size_t(s)];
        const QString p = QStringLiteral("Gas%1").arg(s + 1);
        for (const char *suffix : {"Name", "Full", "Desit", "Point", "Unit", "Enable", "val", "Mval", "sts", "Name10"})
            cols << p + QLatin1String(suffix);
        v << blankWhenEmpty(g.Name) << DbValue::single(g.Full) << DbValue::single(g.Desit) << int(g.Point)
          << blankWhenEmpty(g.Unit) << DbValue::yesNo(g.Enable) << DbValue::single(row.GasValue[size_t(s)])
          << DbValue::single(row.MGasValue[size_t(s)]) << qint64(row.GasEvent[size_t(s)]) << blankWhenEmpty(g.Name);
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    if (!db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 v))
        return failure(db.lastError());
    if (!transaction.commit())
        return failure(db.lastError());
    return true;
}

// ---- Reload -----------------------------------------------------------------

SnapRecordBase::RowQuery clsSnapShot::rowQuery() const
{
    // A benzene-mode snapshot lists benzene-mode snapshots; any other mode
    // lists plain snapshots.
    RowQuery q;
    q.table = QStringLiteral("SnapShot");
    q.usePowerEvents = false;
    if (isBenzeneMode(m_lunchBreak)) {
        q.modeA = 4;
        q.modeB = 5;
        q.types = LogTypes::Benzene;
    } else {
        q.modeA = 0;
        q.modeB = 1;
        q.types = LogTypes::Snapshot;
    }
    return q;
}

bool clsSnapShot::ReLoad()
{
    return reload();
}
