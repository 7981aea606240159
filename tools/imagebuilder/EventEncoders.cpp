/*
 * Builds each event block front to back by appending bytes, then brings it to its fixed size.
 * Alarm and trouble blocks open with the shared header A and two spare bytes, while power and
 * setting blocks open with their own fields. The padding helper also cuts, so overlong input is
 * shortened instead of growing the block.
 */
#include "EventEncoders.h"

#include "ImageBuilder.h"

namespace EventEncoders {

namespace {

using imagebuilder::ImageBuilder;

// The bytes nobody reads between header A and the first record.
const QByteArray kSpareBytes(2, '\0');

QByteArray dateBytes(const PackedDate &date)
{
    QByteArray out;
    for (quint8 b : date)
        out.append(char(b));
    return out;
}

QByteArray padded(const QByteArray &bytes, int size, char pad)
{
    QByteArray out = bytes.left(size);
    out.append(QByteArray(size - out.size(), pad));
    return out;
}

QByteArray erasedTail(const QByteArray &block, int size)
{
    return padded(block, size, char(ImageBuilder::Erased));
}

} // namespace

QByteArray alarmEventBlock(const HeaderA &header, const std::vector<AlarmRecord> &records, bool runToEnd)
{
    QByteArray out = IntervalEncoder::headerA(header) + kSpareBytes;
    // A record for channel 2 starts with 0xB2, followed by the event byte and the value code.
    auto put = [&](const AlarmRecord &r) {
        out.append(char(0xB0 + r.channel));
        out.append(char(r.eventByte));
        out.append(ImageBuilder::word(r.valueCode));
    };
    for (const AlarmRecord &r : records)
        put(r);
    // The empty check keeps the modulo from dividing by zero. The last repeat may pass byte 256;
    // erasedTail then cuts it off.
    if (runToEnd && !records.empty()) {
        for (std::size_t i = 0; out.size() < kEventBlockSize; ++i)
            put(records[i % records.size()]);
    }
    return erasedTail(out, kEventBlockSize);
}

QByteArray troubleEventBlock(const HeaderA &header, const std::vector<TroubleRecord> &records)
{
    QByteArray out = IntervalEncoder::headerA(header) + kSpareBytes;
    for (const TroubleRecord &r : records) {
        out.append(char(0xB0 + r.channel));
        out.append(char(r.eventByte));
    }
    return erasedTail(out, kEventBlockSize);
}

QByteArray powerEventBlock(quint16 counter, const PackedDate &date, quint8 onOff)
{
    QByteArray out = ImageBuilder::word(counter) + dateBytes(date);
    out.append(char(onOff));
    return erasedTail(out, kEventBlockSize);
}

QByteArray settingEventBlock(const PackedDate &date, const QByteArray &pno, const QByteArray &settings)
{
    return dateBytes(date) + padded(pno, 5, ' ') + padded(settings, kSettingBytes, '\0');
}

} // namespace EventEncoders
