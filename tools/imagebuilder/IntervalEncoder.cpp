/*
 * Turns descriptions of interval logs into byte blocks and lays these out in the 256-byte pages of
 * the ring. The block functions append fields in layout order, so a field added or left out shifts
 * all that follow it. Callers collect the results in a Log, and writeLogs() alone decides where
 * pages begin and end. It carries the current page through all the logs and returns the next one,
 * which can be passed to a further call.
 */
#include "IntervalEncoder.h"

namespace IntervalEncoder {

namespace {
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

// Text that fills the width gets no terminator; "CO" in a field of 10 with blanks becomes CO and
// eight blanks.
QByteArray fixed(const QByteArray &text, int width, char pad)
{
    QByteArray b = text.left(width);
    b.append(QByteArray(width - b.size(), pad));
    return b;
}

void putDate(QByteArray &b, const PackedDate &d)
{
    for (quint8 x : d)
        b.append(char(x));
}

// The image must already reach at + count, as nothing here enlarges or checks it.
void fill(QByteArray &image, quint32 at, int count, char c)
{
    for (int i = 0; i < count; ++i)
        image[qsizetype(at) + i] = c;
}
} // namespace

// The fixed part takes 58 bytes, a gas entry 24 and the tail 10, so two gases give 58 + 48 + 10 =
// 116 bytes. Seven gases (236) still fit a page; writeLogs() would cut eight (260).
QByteArray headerA(const HeaderA &h)
{
    QByteArray b;
    b.append("\xEE\xEE", 2);
    put16(b, h.logNo);
    b.append(char(h.type));
    b.append(fixed(h.userId, 16, '\0'));
    b.append(fixed(h.stationId, 16, '\0'));
    b.append('\0'); // offset 37, not read
    b.append(fixed(h.serialNo, 20, '\0'));
    for (const GasEntry &g : h.gases) {
        b.append(char(g.code));
        b.append(fixed(g.name, 10, ' '));
        put16(b, g.full);
        put16(b, g.fullL);
        put16(b, g.desit);
        put16(b, g.desitL);
        b.append(char(g.pointUnit));
        b.append(char(g.pointUnitL));
        put16(b, g.ratio);
        b.append(char(g.pos));
    }
    b.append(char(h.endCode));
    putDate(b, h.start);
    b.append(char(h.lunchBreak));
    put16(b, h.interval);
    return b;
}

QByteArray headerB(const HeaderB &h)
{
    QByteArray b;
    b.append("\xEE\xEE", 2);
    put16(b, h.logNo);
    for (const LevelEntry &e : h.entries) {
        b.append(char(e.code));
        for (quint16 l : e.levels)
            put16(b, l);
        b.append(char(e.a1h));
    }
    // The optional parts are recognised by their tag byte and carry no length, so the caller must
    // supply the right number of bytes for tags 26 and 27.
    if (h.hydrogen) {
        b.append(char(25));
        put16(b, h.hydrogen->full);
        put16(b, h.hydrogen->desit);
        b.append(char(h.hydrogen->pointUnit));
    }
    if (h.pRange) {
        b.append(char(26));
        b.append(*h.pRange);
    }
    if (h.combi) {
        b.append(char(27));
        b.append(*h.combi);
    }
    return b;
}

// The value comes first and the kind shares the third byte with the channel: channel 1, value
// 0x00D1, count 1 gives 00 D1 C1 01. Higher bits of ch are masked off so they cannot alter the
// kind.
QByteArray runWord(quint8 ch, quint16 valueCode, quint8 count)
{
    QByteArray b;
    put16(b, valueCode);
    b.append(char(0xC0 | (ch & 15)));
    b.append(char(count));
    return b;
}

QByteArray eventWord(quint8 ch, quint16 seconds, quint8 eventByte)
{
    QByteArray b;
    put16(b, seconds);
    b.append(char(0xB0 | (ch & 15)));
    b.append(char(eventByte));
    return b;
}

QByteArray commonDataEvent(quint8 ch, quint16 seconds, const QByteArray &text)
{
    // Event and text form one word of 20 bytes, so writeLogs() applies its page-end rule to the
    // start of the whole, not to the text separately.
    return eventWord(ch, seconds, 140) + fixed(text, 16, '\0');
}

QByteArray trailer(const Trailer &t)
{
    QByteArray b;
    b.append("\xEE\xEE", 2);
    put16(b, t.logNo);
    for (const TrailerEntry &e : t.entries) {
        b.append(char(e.code));
        put16(b, e.avr);
        put16(b, e.max);
        putDate(b, e.maxDate);
        put16(b, e.min);
        putDate(b, e.minDate);
        b.append(char(e.signs));
    }
    b.append(char(t.endCode));
    if (t.end)
        putDate(b, *t.end);
    else
        b.append(QByteArray(6, char(0xDD)));
    return b;
}

quint32 nextPage(quint32 page)
{
    return page >= kRingLast ? kRingBase : page + kPage;
}

quint32 writeLogs(QByteArray &image, quint32 page, const QList<Log> &logs)
{
    // Takes page by reference and moves it on after writing. Bytes of a block beyond 256 are
    // dropped.
    auto headerPage = [&](const QByteArray &block) {
        fill(image, page, kPage, char(0xFF));
        for (int i = 0; i < block.size() && i < kPage; ++i)
            image[qsizetype(page) + i] = block[i];
        page = nextPage(page);
    };
    for (const Log &log : logs) {
        headerPage(log.headerA);
        if (!log.headerB.isEmpty())
            headerPage(log.headerB);
        if (log.words.isEmpty()) {
            if (!log.trailer.isEmpty())
                headerPage(log.trailer);
            continue;
        }
        fill(image, page, kPage, '\0');
        image[qsizetype(page)] = char(0xEE);
        image[qsizetype(page) + 1] = char(0xEE);
        int index = 2;
        for (const QByteArray &w : log.words) {
            // After the two mark bytes, 63 four-byte words bring index to 254, so the next word
            // opens a new page and the last two bytes stay 00. Continuation pages have no mark and
            // hold 64 such words.
            if (index + 2 > kPage - 1) { // not begun in the last two bytes
                page = nextPage(page);
                fill(image, page, kPage, '\0');
                index = 0;
            }
            for (const char c : w) {
                // Tested before the byte is written, so a word ending exactly at the page's end
                // does not open another page. A 20-byte event begun at index 250 leaves 14 bytes
                // for the next one.
                if (index == kPage) { // the word runs on at the next page
                    page = nextPage(page);
                    fill(image, page, kPage, '\0');
                    index = 0;
                }
                image[qsizetype(page) + index++] = c;
            }
        }
        if (!log.trailer.isEmpty()) {
            if (index + log.trailer.size() > kPage) {
                // Steps off the data page first, since headerPage() clears the page it writes. It
                // also advances past the trailer, so continue skips the step below, which would
                // leave a page unused.
                page = nextPage(page);
                headerPage(log.trailer);
                continue;
            }
            for (const char c : log.trailer)
                image[qsizetype(page) + index++] = c;
        }
        page = nextPage(page);
    }
    return page;
}

} // namespace IntervalEncoder
