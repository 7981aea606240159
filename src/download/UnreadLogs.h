#pragma once
// Which logs of a partly read image may be stored: a log whose records lie
// on a block the download could not read would be stored cut short, and a
// later good download would then pass it over as stored already. Such a log
// is left out; the others are stored as from a whole image.

#include "download/LogStoreSequence.h"

#include <QList>
#include <QString>

namespace UnreadLogs {

// The unit of the kind's area: one log a unit (of an alarm trend's block, the
// part its recording lies on), except the interval trend, whose logs name the
// pages they were read from.
qint32 UnitSize(LogStore::Kind kind);

// Where a log begins in the image, read from its key (" L<offset>" or
// "<offset> L"); -1 when the key names none.
qint64 KeyOffset(const QString &key);

bool Overlaps(const QList<LogStore::ByteSpan> &spans, qint64 begin, qint64 end);

// The log as the reports name it: its kind and where it begins.
QString LogName(LogStore::Kind kind, const QString &key);

template <class Item>
bool Touches(const Item &item, LogStore::Kind kind, const QList<LogStore::ByteSpan> &spans)
{
    if (spans.isEmpty())
        return false;
    const qint32 unit = UnitSize(kind);
    if constexpr (requires { item.ImagePages(); }) {
        for (const qint32 page : item.ImagePages()) {
            if (Overlaps(spans, page, qint64(page) + unit))
                return true;
        }
        return false;
    } else {
        // A log that cannot say where it lies is not trusted.
        const qint64 at = KeyOffset(item.Key());
        return at < 0 || Overlaps(spans, at, at + unit);
    }
}

} // namespace UnreadLogs
