#include "EventEncoders.h"

namespace EventEncoders {

namespace {

void putText(QByteArray &out, const QByteArray &text, int width, char pad)
{
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), pad));
    out.append(field);
}

void putWord(QByteArray &out, quint16 word)
{
    out.append(char(word >> 8));
    out.append(char(word & 0xFF));
}

void putDate(QByteArray &out, const PackedDate &date)
{
    for (quint8 b : date)
        out.append(char(b));
}

QByteArray fillBlock(QByteArray block, int size)
{
    if (block.size() < size)
        block.append(QByteArray(size - block.size(), char(0xFF)));
    block.truncate(size);
    return block;
}

} // namespace

QByteArray headerA(const HeaderA &h)
{
    QByteArray out;
    out.append(char(0xEE));
    out.append(char(0xEE));
    putWord(out, h.logNo);
    out.append(char(h.headerKind));
    putText(out, h.userId, 16, '\0');
    putText(out, h.stationId, 16, '\0');
    out.append(char(h.byte37));
    putText(out, h.serialNo, 20, '\0');
    for (const GasEntry &g : h.gases) {
        out.append(char(g.code));
        putText(out, g.name, 10, ' ');
        putWord(out, g.fullCode);
        putWord(out, g.fullCode_l);
        putWord(out, g.desit);
        putWord(out, g.desit_l);
        out.append(char(g.pointUnit));
        out.append(char(g.pointUnit_l));
        putWord(out, g.ratio);
        out.append(char(g.pos));
    }
    out.append(char(h.endCode));
    putDate(out, h.date);
    out.append(char(h.lunchBreak));
    putWord(out, h.interval);
    return out;
}

QByteArray alarmEventBlock(const HeaderA &header, const std::vector<AlarmRecord> &records, bool runToEnd)
{
    QByteArray out = headerA(header);
    out.append(QByteArray(2, '\0'));
    auto put = [&](const AlarmRecord &r) {
        out.append(char(0xB0 + r.channel));
        out.append(char(r.eventByte));
        putWord(out, r.valueCode);
    };
    for (const AlarmRecord &r : records)
        put(r);
    if (runToEnd && !records.empty()) {
        for (std::size_t i = 0; out.size() < kEventBlockSize; ++i)
            put(records[i % records.size()]);
    }
    return fillBlock(out, kEventBlockSize);
}

QByteArray troubleEventBlock(const HeaderA &header, const std::vector<TroubleRecord> &records)
{
    QByteArray out = headerA(header);
    out.append(QByteArray(2, '\0'));
    for (const TroubleRecord &r : records) {
        out.append(char(0xB0 + r.channel));
        out.append(char(r.eventByte));
    }
    return fillBlock(out, kEventBlockSize);
}

QByteArray powerEventBlock(quint16 counter, const PackedDate &date, quint8 onOff)
{
    QByteArray out;
    putWord(out, counter);
    putDate(out, date);
    out.append(char(onOff));
    return fillBlock(out, kEventBlockSize);
}

QByteArray settingEventBlock(const PackedDate &date, const QByteArray &pno, const QByteArray &settings)
{
    QByteArray out;
    putDate(out, date);
    putText(out, pno, 5, ' ');
    putText(out, settings, kSettingBlockSize - 11, '\0');
    return out;
}

} // namespace EventEncoders
