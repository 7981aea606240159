#include "records/HistoryShim.h"

#include "records/RecordVariant.h"

#include <QStringDecoder>

namespace historyshim {

float DecodeExtendedValue(qint32 raw)
{
    return raw <= 50000 ? float(raw) : float(raw - 50000) * 100.0f;
}

QString BytesToText(const QByteArray &bytes, int index, int count)
{
    QByteArray part = bytes.mid(index, count);
    part.replace('\0', ' ');
    QStringDecoder dec("Windows-1252");
    return dec.isValid() ? dec.decode(part) : QString::fromLatin1(part);
}

OaDate BytesToDate(const QByteArray &b, int i)
{
    auto u = [&](int k) { return int(quint8(b[i + k])); };
    return OaDate::fromParts(2000 + u(0) % 100, u(1), u(2), u(3), u(4), u(5));
}

bool FindRecordMark(const QByteArray &bytes, int &position)
{
    for (int i = position; i <= bytes.size() - 3; ++i) {
        if (quint8(bytes[i]) == 0xEE && quint8(bytes[i + 1]) == 0xEE) {
            position = i;
            return true;
        }
    }
    return false;
}

} // namespace historyshim
