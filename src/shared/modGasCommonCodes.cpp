/*
 * Translates status and event codes into texts, and event bits or event numbers into codes. Named
 * codes are looked up in one table of descending runs, which the texts for values and for events
 * share. The two differ in how they treat the sentinels, which each settles before the lookup, and
 * in what an unnamed code gives: a formatted number or an empty text.
 */
#include "shared/modGasCommonCodes.h"

#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"

namespace {
// Codes count downwards from first, so the text at index i belongs to first - i. Inserting or
// removing a text shifts the code of each one after it in the run.
struct CodeRun {
    qint32 first;
    std::initializer_list<const char *> texts;
};

// The named codes, run by run in code order (first code, then each next one).
const CodeRun kRuns[] = {
    {-10001, {"WARNING", "ALARM", "ALARM H", "STEL", "TWA", "MINUS", "OVER", "RICH", "A-1H"}},
    {-10016,
     {"NORMAL", "-WARNING", "-ALARM", "-ALARMH", "-STEL", "-TWA", "-MINUS", "-OVER", "-RICH", "-A-1H"}},
    {-10032,
     {"Fail(Air)", "Fail(Span)", "Fail(Sen.)", "Fail(Com.)", "Fail(Ram)", "Fail(Rom)", "Fail(Ext.)",
      "Fail(Fol.)", "Fail(BUMP)", "Fail(iSens)", "Fail(N2C)", "Fail(Span2)"}},
    {-10064,
     {"Fail(ALK.)", "Fail(Li-ion)", "Fail(FLOW)", "Fail(RAM)", "Fail(ROM)", "Fail(FRAM)", "Fail(FLA.)",
      "Fail(CLO.)"}},
    {-10073, {"Fail(BKB)", "Fail(SUB)", "Fail(GPS)", "Fail(Ther)", "Fail(Para.)", "Fail(BLE)", "Fail(Main)"}},
    {-10082, {"OK(FLOW)"}},
    {-10091, {"OK(GPS)"}},
    {-10094, {"OK(BLE)"}},
    {-10096, {"DOWN", "PANIC", "TempWarn", "TempNG"}},
    {-10112, {"-DOWN", "-PANIC", "-TempWarn", "-TempNG"}},
    {-10128,
     {"CAL ON", "CAL OFF", "CLEAR", "LEL", "ppm", "vol", "ELE ON", "ELE OFF", "CAT ON", "CAT OFF", "AIR",
      "N2/Inert", "STATION", "Piping HI", "Piping LO"}},
};

// Snapshot event bits in the order they win.
struct BitCode {
    int bit;
    qint16 code;
};
// The array order is the priority, not the size of the bit: a mask of 0x03 gives -10002, because
// 0x02 stands before 0x01.
const BitCode kBitPriority[] = {
    {0x08, -10004}, {0x20, -10009}, {0x10, -10005}, {0x80, -10007},  {0x04, -10003},
    {0x02, -10002}, {0x01, -10001}, {0x40, -10006}, {0x100, -10008},
};
} // namespace

namespace modGasCommon {

QString CodeName(qint32 code)
{
    for (const CodeRun &run : kRuns) {
        // For -10003 the first run gives offset 2, "ALARM H". A code in a gap, such as -10010, is
        // past the end of one run and before the start of the next, so it gets no text.
        const qint32 offset = run.first - code;
        if (offset >= 0 && offset < qint32(run.texts.size()))
            return QString::fromLatin1(run.texts.begin()[offset]);
    }
    return QString();
}

QString StatusText(float value, int decimals)
{
    if (IsNoDataMark(value))
        return QStringLiteral("-----");
    if (IsOverMark(value))
        return QStringLiteral("*****");
    // The range covers the table from its first to its last code and keeps the cast within bounds.
    // A fraction such as -10001.5, or an unnamed code, falls through and is shown as a number.
    if (value <= -10001.0f && value >= -10142.0f && value == float(qint32(value))) {
        const QString name = CodeName(qint32(value));
        if (!name.isEmpty())
            return name;
    }
    if (decimals < 0 || decimals > 3)
        decimals = 0;
    return modMain::FormatFixed(value, decimals);
}

QString EventCodeText(qint32 code)
{
    // The sentinels read differently here than in StatusText, which shows -10254 as dashes and
    // -10253 as stars.
    if (code == -10254)
        return QStringLiteral("*****");
    if (code == -10253)
        return QStringLiteral("NODATA");
    return CodeName(code);
}

qint16 StatusCodeFromBits(int bits)
{
    // 255 needs its own test, since the loop would find bit 0x08 in it and return -10004.
    if (bits <= 0 || bits == 255)
        return -10000;
    for (const BitCode &b : kBitPriority) {
        if (bits & b.bit)
            return b.code;
    }
    return -10000;
}

qint16 StatusIndex(int number, bool *ok)
{
    // Applying the formula twice gives the number back: 3 becomes -10003, and -10003 becomes 3.
    // The 64-bit type keeps the negation of the smallest int from overflowing.
    const qint64 result = -qint64(number) - 10000;
    const bool inRange = result >= -32768 && result <= 32767;
    if (ok)
        *ok = inRange;
    return inRange ? qint16(result) : qint16(0);
}

} // namespace modGasCommon
