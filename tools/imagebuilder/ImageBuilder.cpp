/*
 * Keeps one memory image as a byte array and fills it either through direct calls or from a text
 * description. apply() splits the description into lines, resolves area names through the table
 * below and hands the decoded bytes to the same put functions that C++ callers use. Writes
 * addressed by area are first checked against that area, then end in the put() that takes an
 * absolute offset, which checks the image bounds and copies. The static encoders build field bytes
 * without touching the image, so their results still have to be placed with put().
 */
#include "imagebuilder/ImageBuilder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QStringList>

namespace imagebuilder {

namespace {

// The instrument's memory map, area by area, under the names descriptions use.
constexpr AreaLayout areaLayout(const char *name, MemoryMap::Area a)
{
    return {name, a.base, a.unitSize, a.unitCount};
}
// The order must match the enumerators of Area: layout() uses the enum value as the index here,
// and areaFromName() turns an index back into an Area. An entry out of place would send records to
// another area without any error.
const AreaLayout kAreas[] = {
    areaLayout("power", MemoryMap::PowerEvent),      areaLayout("setting", MemoryMap::SettingEvent),
    areaLayout("alarmtrend", MemoryMap::AlarmTrend), areaLayout("snapshot", MemoryMap::Snapshot),
    areaLayout("alarmevent", MemoryMap::AlarmEvent), areaLayout("trouble", MemoryMap::TroubleEvent),
    areaLayout("history", MemoryMap::History),       areaLayout("interval", MemoryMap::IntervalTrend),
};

// The prefix picks the base: "0x1F" is read as "1F" in base 16 and gives 31, while "31" is read as
// decimal. A minus sign passes in decimal, so callers must do their own range checks.
bool parseNumber(const QString &token, qint64 *value)
{
    bool ok = false;
    if (token.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        *value = token.mid(2).toLongLong(&ok, 16);
    else
        *value = token.toLongLong(&ok, 10);
    return ok;
}

} // namespace

const AreaLayout &layout(Area area)
{
    return kAreas[int(area)];
}

// When no name matches, *area is left as it was, so it may be read only after a true result.
bool areaFromName(const QString &name, Area *area)
{
    for (int i = 0; i < int(std::size(kAreas)); ++i) {
        if (name.compare(QLatin1String(kAreas[i].name), Qt::CaseInsensitive) == 0) {
            *area = Area(i);
            return true;
        }
    }
    return false;
}

ImageBuilder::ImageBuilder() : m_bytes(ImageSize, char(Erased)) {}

qint32 ImageBuilder::unitOffset(Area area, int unit)
{
    const AreaLayout &a = layout(area);
    // With 512-byte units from 0x10000, setting unit 3 lies at 0x10000 + 3 * 512 = 0x10600. The -1
    // serves as the failure value for the callers below, which test for a negative offset.
    if (unit < 0 || unit >= a.unitCount)
        return -1;
    return a.base + unit * a.unitSize;
}

bool ImageBuilder::put(qint32 offset, const QByteArray &data)
{
    // The sum is formed in 64 bits so that a large offset cannot wrap round to a small one and
    // pass the test.
    if (offset < 0 || qint64(offset) + data.size() > m_bytes.size())
        return false;
    memcpy(m_bytes.data() + offset, data.constData(), size_t(data.size()));
    return true;
}

bool ImageBuilder::put(Area area, int unit, int offset, const QByteArray &data)
{
    const AreaLayout &a = layout(area);
    const qint32 at = unitOffset(area, unit);
    // The limit is the end of the area, not of the unit: ten bytes at offset 250 of power unit 0
    // fill its last six bytes and the first four of unit 1.
    if (at < 0 || offset < 0 ||
        qint64(at) + offset + data.size() > qint64(a.base) + qint64(a.unitCount) * a.unitSize)
        return false;
    return put(at + offset, data);
}

bool ImageBuilder::putMark(Area area, int unit, int offset, quint8 type)
{
    const qint32 at = unitOffset(area, unit);
    // All five bytes are checked before anything is written; otherwise the EE pair could be placed
    // and the type byte refused, leaving half a mark. In the last unit of a 256-byte area, offset
    // 251 is the highest accepted. The two bytes between the pair and the type keep their content.
    if (at < 0 || offset < 0 || offset + 5 > layout(area).unitSize * (layout(area).unitCount - unit))
        return false;
    return put(area, unit, offset, QByteArray(2, char(Mark))) &&
           put(area, unit, offset + 4, QByteArray(1, char(type)));
}

bool ImageBuilder::fillUnit(Area area, int unit, quint8 byte)
{
    const qint32 at = unitOffset(area, unit);
    if (at < 0)
        return false;
    return put(at, QByteArray(layout(area).unitSize, char(byte)));
}

bool ImageBuilder::save(const QString &path, QString *error) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_bytes) != m_bytes.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Instructions take effect line by line, so later ones overwrite earlier ones, and those before a
// bad line stay in the image when false is returned.
bool ImageBuilder::apply(const QString &description, QString *error)
{
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // Splitting at any whitespace also removes the carriage return of a CRLF line. Blank and
        // comment lines are skipped but still counted, so the reported number matches the text.
        const QStringList tok = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (tok.isEmpty())
            continue;
        // Returns false so that a branch can set the message and leave apply() in one statement.
        auto bad = [&](const QString &why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        };
        QByteArray data;
        qint64 a = 0, b = 0, c = 0;
        Area area;
        if (tok[0].compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0) {
            if (tok.size() < 3 || !parseNumber(tok[1], &a) || !parseHex(tok.mid(2).join(' '), &data))
                return bad(QStringLiteral("expected: raw <offset> <bytes>"));
            if (!put(qint32(a), data))
                return bad(QStringLiteral("bytes outside the image"));
        } else if (tok[0].compare(QLatin1String("mark"), Qt::CaseInsensitive) == 0) {
            // The type is limited to 0..255 here because the cast to quint8 below would turn 256
            // into 0.
            if (tok.size() != 5 || !areaFromName(tok[1], &area) || !parseNumber(tok[2], &a) ||
                !parseNumber(tok[3], &b) || !parseNumber(tok[4], &c) || c < 0 || c > 255)
                return bad(QStringLiteral("expected: mark <area> <unit> <offset> <type>"));
            if (!putMark(area, int(a), int(b), quint8(c)))
                return bad(QStringLiteral("mark outside the area"));
        } else if (areaFromName(tok[0], &area)) {
            if (tok.size() < 4 || !parseNumber(tok[1], &a) || !parseNumber(tok[2], &b) ||
                !parseHex(tok.mid(3).join(' '), &data))
                return bad(QStringLiteral("expected: <area> <unit> <offset> <bytes>"));
            if (!put(area, int(a), int(b), data))
                return bad(QStringLiteral("bytes outside the area"));
        } else {
            return bad(QStringLiteral("unknown instruction \"%1\"").arg(tok[0]));
        }
    }
    return true;
}

QByteArray ImageBuilder::packedDate(int year, int month, int day, int hour, int minute, int second)
{
    QByteArray out(6, '\0');
    // The century is dropped and the values are plain binary, not BCD: 2024-12-31 starts 18 0C 1F.
    // Nothing checks the ranges, so a test can also encode impossible dates.
    out[0] = char(quint8(year % 100));
    out[1] = char(quint8(month));
    out[2] = char(quint8(day));
    out[3] = char(quint8(hour));
    out[4] = char(quint8(minute));
    out[5] = char(quint8(second));
    return out;
}

QByteArray ImageBuilder::packedDate(const QDateTime &dt)
{
    // Date and time are taken as the value itself states them, with no conversion to another time
    // zone; milliseconds are lost.
    const QDate d = dt.date();
    const QTime t = dt.time();
    return packedDate(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QByteArray ImageBuilder::fixedText(const QString &text, int width, char pad, const char *codePage)
{
    QStringEncoder enc(codePage);
    // A code page that Qt cannot provide falls back to Latin-1 instead of failing. The width
    // counts encoded bytes, not characters: "Tank 3" in a field of 16 gets ten pad bytes.
    QByteArray out = enc.isValid() ? QByteArray(enc.encode(text)) : text.toLatin1();
    out.truncate(width);
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), pad));
    return out;
}

QByteArray ImageBuilder::word(quint16 value)
{
    QByteArray out(2, '\0');
    out[0] = char(value >> 8);
    out[1] = char(value & 0xFF);
    return out;
}

bool ImageBuilder::parseHex(const QString &text, QByteArray *out)
{
    out->clear();
    const QStringList tok = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &t : tok) {
        bool ok = false;
        const uint v = t.toUInt(&ok, 16);
        // A token must have two characters, so "5" and "0x05" are both refused. On failure out
        // keeps the bytes decoded before the bad token, and a text without tokens also counts as a
        // failure.
        if (!ok || t.size() != 2 || v > 0xFF)
            return false;
        out->append(char(v));
    }
    return !out->isEmpty();
}

} // namespace imagebuilder
