#include "download/UnreadLogs.h"

#include "records/TrendLayout.h"
#include "shared/MemoryMap.h"

#include <QRegularExpression>

namespace UnreadLogs {

qint32 UnitSize(LogStore::Kind kind)
{
    using LogStore::Kind;
    switch (kind) {
    case Kind::Intervals:
        return MemoryMap::IntervalTrend.unitSize;
    case Kind::SnapShots:
        return MemoryMap::Snapshot.unitSize;
    case Kind::Alarms:
        return TrendLayout::AlarmBlock::kRecordingSize; // the block's tail is never written
    case Kind::AlarmEvents:
        return MemoryMap::AlarmEvent.unitSize;
    case Kind::TroubleEvents:
        return MemoryMap::TroubleEvent.unitSize;
    case Kind::Historys:
        return MemoryMap::History.unitSize;
    case Kind::PowerEvents:
        return MemoryMap::PowerEvent.unitSize;
    case Kind::SettingEvents:
        return MemoryMap::SettingEvent.unitSize;
    }
    return MemoryMap::ImageSize;
}

qint64 KeyOffset(const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*L?(\\d+)\\s*L?\\s*$"));
    const QRegularExpressionMatch m = digits.match(key);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    const qint64 at = m.captured(1).toLongLong(&ok);
    return ok && at < MemoryMap::ImageSize ? at : -1;
}

bool Overlaps(const QList<LogStore::ByteSpan> &spans, qint64 begin, qint64 end)
{
    return OverlapsAny(spans, begin, end);
}

QString LogName(LogStore::Kind kind, const QString &key)
{
    const qint64 at = KeyOffset(key);
    const QString where =
        at < 0 ? key.trimmed()
               : QStringLiteral("0x") + QString::number(at, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    return LogStore::KindName(kind) + QLatin1Char(' ') + where;
}

} // namespace UnreadLogs
