#pragma once
// Stand-ins for the shared helpers (value codes, image and trend file helpers)
// until their own modules are in the tree. Each forwards to, or mirrors, the
// one shared rule; this file goes once they are available.

#include "shared/AppGlobals.h"
#include "shared/OaDate.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace trenddeps {

struct WordValue {
    qint32 value = 0;
    qint16 range = 0;
    bool sentinel = false;
};

inline WordValue decodeWordValue(quint8 hi, quint8 lo)
{
    WordValue w;
    qint16 sentinel = 0;
    modMain::DecodeWordValue(hi, lo, w.value, w.range, sentinel);
    w.sentinel = sentinel != 0;
    return w;
}

inline float decodeExtendedValue(qint32 raw) { return modGasCommon::DecodeExtendedValue(raw); }

inline QString blankToDashes(const QString &text, int kind) { return modMain::BlankToDashes(text, kind); }

inline QString bytesToText(const QByteArray &b, int index, int count)
{
    return modBinaryDump::BytesToText(b, index, count);
}

inline OaDate bytesToDate(const QByteArray &b, int index) { return modBinaryDump::BytesToDate(b, index); }

inline QString safeFileName(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        const ushort u = c.unicode();
        if (u < 20 || QStringLiteral("*<>:\\/?|\"").contains(c))
            c = QLatin1Char('_');
    }
    return s;
}

inline QString dataFolder()
{
    return AppGlobals::DataLocation + QStringLiteral("/Data");
}

// One value into a trend file record (1-based), OR-ing its flag bits in.
inline bool writeTrendValue(QFile &f, qint64 record, int gas, float value, OaDate date, quint16 flags)
{
    const qint64 base = (record - 1) * 42;
    if (value == 0.0f)
        value = -20000.0f;
    char buf[8];
    double d = date.days();
    qToLittleEndian(d, buf);
    if (!f.seek(base) || f.write(buf, 8) != 8)
        return false;
    qToLittleEndian(value, buf);
    if (!f.seek(base + 8 + 4 * (gas - 1)) || f.write(buf, 4) != 4)
        return false;
    quint16 old = 0;
    if (f.size() >= base + 42 && f.seek(base + 40)) {
        char w[2];
        if (f.read(w, 2) == 2)
            old = qFromLittleEndian<quint16>(w);
    }
    qToLittleEndian(quint16(old | flags), buf);
    return f.seek(base + 40) && f.write(buf, 2) == 2;
}

} // namespace trenddeps
