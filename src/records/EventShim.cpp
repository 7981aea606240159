/*
 * Turns raw bytes and numbers into values and header text through four functions that share no
 * state.
 */
#include "records/EventShim.h"

#include "records/EventValue.h"

#include <QLocale>
#include <QVariant>

namespace eventshim {

float DecodeExtendedValue(qint32 raw)
{
    // Above 50000 each step counts 100, worked in double before narrowing to float: 50600 gives
    // 5060000 - 5000000 = 60000.
    return raw <= 50000 ? float(raw) : float(double(raw) * 100.0 - 5000000.0);
}

QString BytesToText(const QByteArray &bytes, int index, int count)
{
    QByteArray part = bytes.mid(index, count);
    part.replace('\0', ' ');
    return QString::fromLatin1(part);
}

OaDate BytesToDate(const QByteArray &bytes, int index)
{
    auto b = [&](int i) { return int(static_cast<quint8>(bytes[index + i])); };
    return OaDate::fromParts(2000 + b(0), b(1), b(2), b(3), b(4), b(5));
}

QString GasHeaderText(const QString &name, const QString &unit, float full, int decimals)
{
    // Written as !(full > 0) so that a NaN range gets the placeholder too, as zero and negative
    // ones do.
    if (EventValue::trimBlanks(name).isEmpty() || !(full > 0))
        return QStringLiteral("----(---)");
    const int d = (decimals >= 0 && decimals <= 9) ? decimals : 6;
    return name + QLatin1Char('(') + QString::number(double(full), 'f', d) + unit + QLatin1Char(')');
}

} // namespace eventshim
