/*
 * Builds memory images with ImageBuilder and checks what modBinaryDump reads back: where the used
 * part of a ring starts and ends, which pages a walk visits, where records start, and how packed
 * dates and texts decode. The span tests mark units as used, pass the bytes to an ImageFile and
 * compare start, end and state; walk feeds such a span to NextPage. Two rings are covered, 12288
 * interval pages of 256 bytes from 0x100000 and ten alarm blocks of 0x4000 bytes from 0x20000.
 * Bytes not written stay FF, the erased state.
 */
#include "imagebuilder/ImageBuilder.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using imagebuilder::Area;
using imagebuilder::ImageBuilder;

namespace {

// Holds neither FF nor EE, so a unit that begins with it counts as used but contains no record
// start.
const QByteArray kUsed = QByteArray::fromHex("00112233");

// As an offset, -2 is neither a real address nor the -1 for "not found", so a value the search did
// not write stands out.
struct Span {
    qint32 start = -2;
    qint32 end = -2;
    int state = -2;
};

ImageFile imageOf(const ImageBuilder &b)
{
    // A failed setBytes is reported with EXPECT because ASSERT works only in functions that return
    // void.
    ImageFile f;
    EXPECT_TRUE(f.setBytes(b.bytes()));
    return f;
}

Span pageSpan(const ImageBuilder &b)
{
    Span s;
    modBinaryDump::FindPageRingSpan(imageOf(b), s.start, s.end, s.state);
    return s;
}

// The alarm ring's counterpart of pageSpan. The two searches differ when the first units are used
// but hold no record start: the page search then gives the base, the block search -1.
Span blockSpan(const ImageBuilder &b)
{
    Span s;
    modBinaryDump::FindBlockRingSpan(imageOf(b), s.start, s.end, s.state);
    return s;
}

void usePages(ImageBuilder &b, Area area, int from, int to)
{
    // Both ends count, so 0 to 4 writes five units. A failed ASSERT leaves this helper only, not
    // the test that called it.
    for (int u = from; u <= to; ++u)
        ASSERT_TRUE(b.put(area, u, 0, kUsed));
}

qint32 page(int n)
{
    // page(4), for example, is 0x100000 + 4 * 256 = 0x100400.
    return ImageBuilder::unitOffset(Area::IntervalTrend, n);
}

// The pages a scanner reads, the way it walks: the start page, then NextPage
// until the walk reports its end.
QList<qint32> walk(const ImageBuilder &b, const Span &s)
{
    const ImageFile img = imageOf(b);
    QList<qint32> pages;
    // A start inside a page is taken down to the page's first byte, 0x100030 to 0x100000, so the
    // list holds page addresses only.
    qint32 pointer = s.start - s.start % 256;
    int state = s.state, position = 0, emptyRun = 0;
    // NextPage steps on before it reads, so the start page has to be read and listed here.
    QByteArray buffer = modBinaryDump::ReadBytes(img, pointer, 256);
    pages << pointer;
    // The ring has 12288 pages, so a proper walk stays below this bound; it keeps a walk that does
    // not end from hanging the test.
    for (int guard = 0; guard < 20000; ++guard) {
        if (!modBinaryDump::NextPage(state, img, s.end, pointer, position, 256, buffer, emptyRun))
            break;
        pages << pointer;
        EXPECT_EQ(position, 0);
        EXPECT_EQ(buffer, modBinaryDump::ReadBytes(img, pointer, 256));
    }
    return pages;
}

// An empty ring still gives valid offsets, start and end both on the base; the state alone says
// that there is nothing to read.
TEST(RingSpan, BlankImageHasNothing)
{
    ImageBuilder b;
    const Span p = pageSpan(b);
    EXPECT_EQ(p.state, RingWalk::Nothing);
    EXPECT_EQ(p.start, 0x100000);
    EXPECT_EQ(p.end, 0x100000);
    const Span a = blockSpan(b);
    EXPECT_EQ(a.state, RingWalk::Nothing);
    EXPECT_EQ(a.start, 0x20000);
    EXPECT_EQ(a.end, 0x20000);
}

TEST(RingSpan, IntervalFirstPageOnly)
{
    ImageBuilder b;
    usePages(b, Area::IntervalTrend, 0, 0);
    Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x100000) << "no record start: the base";
    EXPECT_EQ(s.end, 0x100000);

    ASSERT_TRUE(b.putMark(Area::IntervalTrend, 0, 0x30, 0x00));
    s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x100030);
    // The end is the address of the last used page, not of its last byte, so it can lie below the
    // start.
    EXPECT_EQ(s.end, 0x100000);
    // The walk reads the page after end once (it is erased) and stops.
    EXPECT_EQ(walk(b, s), (QList<qint32>{0x100000, 0x100100}));
}

TEST(RingSpan, IntervalInOnePieceEndsBeforeTheFirstErasedPage)
{
    ImageBuilder b;
    usePages(b, Area::IntervalTrend, 0, 4);
    // This mark is at 0x100200, so a search through all used pages would return that address
    // instead of the base.
    ASSERT_TRUE(b.putMark(Area::IntervalTrend, 2, 0, 0x40));
    const Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x100000) << "only the first page is searched for a start";
    EXPECT_EQ(s.end, page(4));
}

TEST(RingSpan, IntervalWrapped)
{
    ImageBuilder b;
    // Pages 0 to 5 are the newest, page 6 is erased and 7 to 12287 are the oldest. Page 7 has no
    // record start, so the start moves on to page 8: 0x100800 + 0x10.
    const int P = 5;
    usePages(b, Area::IntervalTrend, 0, P);
    usePages(b, Area::IntervalTrend, P + 2, 12287);
    ASSERT_TRUE(b.putMark(Area::IntervalTrend, P + 3, 0x10, 0x00));
    const Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::Wrapped);
    EXPECT_EQ(s.start, page(P + 3) + 0x10);
    EXPECT_EQ(s.end, page(P));

    const QList<qint32> pages = walk(b, s);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first(), page(P + 3));
    const qsizetype wrapAt = pages.indexOf(0x3FFF00);
    ASSERT_GE(wrapAt, 0);
    EXPECT_EQ(pages.at(wrapAt + 1), 0x100000) << "wraps to the base";
    EXPECT_EQ(pages.last(), page(P + 1)) << "reads up to the erased page after P";
    // 12280 pages from 8 to the top and 7 from 0 to 6 make 12287; only page 7 is left out.
    EXPECT_EQ(pages.size(), (12288 - (P + 3)) + (P + 2));
}

TEST(RingSpan, IntervalFirstPageErased)
{
    ImageBuilder b;
    usePages(b, Area::IntervalTrend, 1, 40);
    ASSERT_TRUE(b.putMark(Area::IntervalTrend, 1, 0, 0x00));
    Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::FirstErased);
    EXPECT_EQ(s.start, page(1));
    // With the first page erased the end is the last byte of the ring, not the last used page 40,
    // so the walk relies on its count of empty pages to stop early.
    EXPECT_EQ(s.end, 0x3FFFFF);
    // Three erased pages in a row end the walk long before the end.
    EXPECT_EQ(walk(b, s).last(), page(42)) << "the third (page 43) ends it";

    // Used pages without any record start after the gap: nothing to read.
    ImageBuilder c;
    usePages(c, Area::IntervalTrend, 1, 40);
    s = pageSpan(c);
    EXPECT_EQ(s.state, RingWalk::Nothing);
    EXPECT_EQ(s.start, 0x100000);
}

TEST(RingSpan, IntervalWithoutErasedPage)
{
    ImageBuilder b;
    usePages(b, Area::IntervalTrend, 0, 12287);
    const Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x100000);
    // The last page but one, although all pages are used. The walk reads one page beyond the end,
    // which brings in 0x3FFF00 and completes the 12288.
    EXPECT_EQ(s.end, 0x3FFE00);
    const QList<qint32> pages = walk(b, s);
    EXPECT_EQ(pages.last(), 0x3FFF00) << "the last page is still read";
    EXPECT_EQ(pages.size(), 12288);
}

TEST(RingSpan, IntervalLastPageIsTheFirstErased)
{
    ImageBuilder b;
    // Only page 12287 is erased. The end is the same as for a full ring, but here the search for a
    // start goes beyond the first page: it finds the mark on page 9, and gives -1 when there is
    // none.
    usePages(b, Area::IntervalTrend, 0, 12286);
    Span s = pageSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, -1) << "no record start anywhere";
    EXPECT_EQ(s.end, 0x3FFE00);
    ASSERT_TRUE(b.putMark(Area::IntervalTrend, 9, 8, 0x00));
    s = pageSpan(b);
    EXPECT_EQ(s.start, page(9) + 8);
}

TEST(RingSpan, AlarmAreaCases)
{
    ImageBuilder b;
    usePages(b, Area::AlarmTrend, 1, 3); // 0x24000..0x2C000
    ASSERT_TRUE(b.putMark(Area::AlarmTrend, 1, 0, 0x00));
    Span s = blockSpan(b);
    EXPECT_EQ(s.state, RingWalk::FirstErased);
    EXPECT_EQ(s.start, 0x24000);
    // The address of block 9, the last of the ring, although only blocks 1 to 3 are used.
    EXPECT_EQ(s.end, 0x44000);

    ImageBuilder w; // wrapped: blocks 0..2 newest, 3 erased, 5..9 oldest
    usePages(w, Area::AlarmTrend, 0, 2);
    usePages(w, Area::AlarmTrend, 5, 9);
    ASSERT_TRUE(w.putMark(Area::AlarmTrend, 5, 0, 0x00));
    s = blockSpan(w);
    EXPECT_EQ(s.state, RingWalk::Wrapped);
    EXPECT_EQ(s.start, 0x34000);
    // Block 2, the last one before the gap: 0x20000 + 2 * 0x4000.
    EXPECT_EQ(s.end, 0x28000);

    ImageBuilder o; // one piece, the last block erased
    usePages(o, Area::AlarmTrend, 0, 8);
    ASSERT_TRUE(o.putMark(Area::AlarmTrend, 0, 0, 0x40));
    s = blockSpan(o);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x20000);
    EXPECT_EQ(s.end, 0x40000);

    ImageBuilder n; // used blocks but no record start in the first: stays -1
    usePages(n, Area::AlarmTrend, 0, 2);
    s = blockSpan(n);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, -1);
}

TEST(RingSpan, FullAlarmRingIsReadWholeFromItsFirstRecord)
{
    ImageBuilder b;
    usePages(b, Area::AlarmTrend, 0, 9);
    Span s = blockSpan(b);
    EXPECT_EQ(s.start, -1);
    // A full ring without a record start counts as nothing to read, unlike a partly used one,
    // which stays OnePiece with a start of -1.
    EXPECT_EQ(s.state, RingWalk::Nothing);
    ASSERT_TRUE(b.putMark(Area::AlarmTrend, 4, 0, 0x00));
    // The second mark shows that the lowest address wins: block 4 at 0x30000, not block 7 at
    // 0x3C000.
    ASSERT_TRUE(b.putMark(Area::AlarmTrend, 7, 0, 0x00));
    s = blockSpan(b);
    EXPECT_EQ(s.state, RingWalk::OnePiece);
    EXPECT_EQ(s.start, 0x30000);
    EXPECT_EQ(s.end, 0x44000);
}

TEST(RecordSearch, StartsAndMarks)
{
    struct Case {
        const char *bytes;
        qint32 expected; // offset from the case's base, -1 none
    };
    // A start is EE EE, two bytes that do not matter, then a type byte, here 00 or 40. After a
    // pair with another type the search goes on two bytes further: in EEEEEEEE12FF40 the pair at 0
    // finds 12 at index 4, the pair at 2 finds 40 at index 6.
    const Case cases[] = {
        {"EEEE000000", 0},
        {"EEEE000040", 0},
        {"11EEEE111140", 1},
        {"EEEE000012", -1},              // type 0x12 is not a start
        {"EEEEEE111200", -1},            // the pair of the 2nd and 3rd EE is never tried
        {"EEEEEEEE12FF40", 2},           // ...but the 3rd and 4th are
        {"EE11EE000000", -1},            // a broken pair
        {"FFFFFFFFFFEE11EEEE000000", 7}, // a lone EE, then a pair after a gap
        {"EEEEEEEEEE00000000", 2},       // 1st pair typed EE; the 3rd and 4th start
        {"FFFFEE", -1},                  // a lone EE on the range's last byte
    };
    for (const Case &c : cases) {
        ImageBuilder b;
        const qint32 base = 0x100000;
        const QByteArray bytes = QByteArray::fromHex(c.bytes);
        ASSERT_TRUE(b.put(base, bytes));
        const ImageFile img = imageOf(b);
        // The end of the range is inclusive, hence size - 1.
        const qint32 found = modBinaryDump::FindRecordStart(img, base, base + bytes.size() - 1);
        EXPECT_EQ(found, c.expected < 0 ? -1 : base + c.expected) << c.bytes;
    }

    // The second EE must lie within the range; the type byte may lie after it.
    ImageBuilder b;
    ASSERT_TRUE(b.put(0x100000, QByteArray::fromHex("EEEE000000")));
    const ImageFile img = imageOf(b);
    EXPECT_EQ(modBinaryDump::FindRecordStart(img, 0x100000, 0x100001), 0x100000);
    EXPECT_EQ(modBinaryDump::FindRecordStart(img, 0x100000, 0x100000), -1);
    // Beginning on the second EE leaves it without a partner, as 00 follows.
    EXPECT_EQ(modBinaryDump::FindRecordStart(img, 0x100001, 0x100010), -1);

    // FindRecordMark finds the pair whatever its type byte.
    const QByteArray buf = QByteArray::fromHex("0011EEEE0000120000");
    // pos goes in as the first index to look at and comes out as the index of the mark. The type
    // 12 at index 6 would rule this pair out for FindRecordStart.
    int pos = 0;
    EXPECT_TRUE(modBinaryDump::FindRecordMark(buf, pos));
    EXPECT_EQ(pos, 2);
    pos = 3;
    EXPECT_FALSE(modBinaryDump::FindRecordMark(buf, pos));
    EXPECT_EQ(pos, 3) << "unchanged when not found";
    pos = -1;
    EXPECT_FALSE(modBinaryDump::FindRecordMark(buf, pos));
    const QByteArray tail = QByteArray::fromHex("0000EEEE");
    pos = 0;
    EXPECT_FALSE(modBinaryDump::FindRecordMark(tail, pos)) << "a mark on the last two bytes is not searched";
}

TEST(PageWalk, ThreeEmptyPagesEndTheWalkEarly)
{
    ImageBuilder b;
    usePages(b, Area::IntervalTrend, 0, 0);
    // These pages hold zeros behind two FF bytes and still count as empty, so the whole page need
    // not be erased.
    for (int p = 1; p <= 3; ++p)
        ASSERT_TRUE(b.put(Area::IntervalTrend, p, 0, QByteArray::fromHex("FFFF0000")));
    usePages(b, Area::IntervalTrend, 4, 10);
    const ImageFile img = imageOf(b);
    // position starts at 7 to show that NextPage sets it to 0; run is the count of empty pages
    // that the caller carries from call to call.
    int state = RingWalk::OnePiece, position = 7, run = 0;
    qint32 pointer = 0x100000;
    QByteArray buffer;
    EXPECT_TRUE(modBinaryDump::NextPage(state, img, page(10), pointer, position, 256, buffer, run));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(run, 1);
    EXPECT_TRUE(modBinaryDump::NextPage(state, img, page(10), pointer, position, 256, buffer, run));
    EXPECT_FALSE(modBinaryDump::NextPage(state, img, page(10), pointer, position, 256, buffer, run));
    // The walk ends on the third empty page, but pointer has already moved onto it.
    EXPECT_EQ(pointer, page(3));
    // A used page in between resets the count.
    run = 2;
    pointer = page(3);
    EXPECT_TRUE(modBinaryDump::NextPage(state, img, page(10), pointer, position, 256, buffer, run));
    EXPECT_EQ(run, 0);
}

TEST(PageWalk, PastTheEndOfTheImageReadsZeros)
{
    ImageBuilder b;
    const ImageFile img = imageOf(b);
    int state = RingWalk::FirstErased, position = 0, run = 0;
    // The last page of the image, so the next step leads to 0x400000, the first address behind it.
    qint32 pointer = 0x3FFF00;
    QByteArray buffer;
    EXPECT_TRUE(modBinaryDump::NextPage(state, img, 0x3FFFFF, pointer, position, 256, buffer, run));
    EXPECT_EQ(pointer, 0x400000);
    EXPECT_EQ(buffer, QByteArray(256, '\0'));
    EXPECT_EQ(run, 0) << "zeros are not an erased page";
    EXPECT_FALSE(modBinaryDump::NextPage(state, img, 0x3FFFFF, pointer, position, 256, buffer, run));
    // Two bytes lie inside the image and read as FF, the two beyond it come as 0.
    EXPECT_EQ(modBinaryDump::ReadBytes(img, 0x3FFFFE, 4), QByteArray::fromHex("FFFF0000"));
}

TEST(PackedFields, Dates)
{
    struct Case {
        const char *hex;
        const char *expected;
    };
    // The bytes are year, month, day, hour, minute and second. Year 0x17 = 23 is counted from 2000
    // and 0x7B = 123 from 1900, so both give 2023. An impossible field turns the whole value into
    // 1900-01-01 00:00:00.
    const Case cases[] = {
        {"17051E0A141E", "2023-05-30 10:20:30"}, {"7B051E0A141E", "2023-05-30 10:20:30"}, // year byte 123
        {"000101000000", "2000-01-01 00:00:00"}, {"FFFFFFFFFFFF", "1900-01-01 00:00:00"},
        {"17021E000000", "1900-01-01 00:00:00"}, // 30 February
        {"170101180000", "1900-01-01 00:00:00"}, // hour 24
        {"1701013C0000", "1900-01-01 00:00:00"}, // minute 60
        {"170001000000", "1900-01-01 00:00:00"}, // month 0
    };
    for (const Case &c : cases) {
        // The extra AA moves the date to index 1, so a reader that ignored the offset would fail.
        const QByteArray bytes = QByteArray::fromHex("AA") + QByteArray::fromHex(c.hex);
        bool inRange = false;
        EXPECT_EQ(modBinaryDump::BytesToDate(bytes, 1, &inRange).toIsoText(), QString::fromLatin1(c.expected))
            << c.hex;
        // inRange says only that the six bytes lie within the buffer; it is true for 30 February
        // too.
        EXPECT_TRUE(inRange);
    }
    bool inRange = true;
    // Five bytes are one too few, which gives a missing date and not the 1900 date of a bad field.
    EXPECT_TRUE(modBinaryDump::BytesToDate(QByteArray::fromHex("17051E0A14"), 0, &inRange).isMissing());
    EXPECT_FALSE(inRange);
    EXPECT_TRUE(modBinaryDump::BytesToDate(QByteArray::fromHex("17051E0A141E"), -1, &inRange).isMissing());
    EXPECT_FALSE(inRange);
    // The builder's encoder writes what the reader reads.
    const QByteArray built = ImageBuilder::packedDate(2031, 12, 31, 23, 59, 58);
    EXPECT_EQ(modBinaryDump::BytesToDate(built, 0).toIsoText(), QStringLiteral("2031-12-31 23:59:58"));
}

TEST(PackedFields, Texts)
{
    bool inRange = false;
    // A zero byte inside the field becomes a space and does not end the text.
    EXPECT_EQ(modBinaryDump::BytesToText(QByteArray::fromHex("41420043"), 0, 4, &inRange),
              QStringLiteral("AB C"));
    EXPECT_TRUE(inRange);
    EXPECT_EQ(modBinaryDump::BytesToText(QByteArray::fromHex("41422020"), 0, 4), QStringLiteral("AB  "))
        << "not trimmed";
    // Byte 80 is the euro sign in Windows-1252.
    EXPECT_EQ(modBinaryDump::BytesToText(QByteArray::fromHex("80"), 0, 1), QString(QChar(0x20AC)));
    // Start 1 plus length 2 goes one byte past the buffer, and not even the "B" that is there
    // comes back.
    EXPECT_EQ(modBinaryDump::BytesToText(QByteArray::fromHex("4142"), 1, 2, &inRange), QString());
    EXPECT_FALSE(inRange);

    modMain::SetTextLanguage(modMain::TextLanguage::Japanese);
    // In Shift-JIS 82 A0 is one character, so three bytes give a text of two.
    EXPECT_EQ(modBinaryDump::BytesToText(QByteArray::fromHex("82A041"), 0, 3), QStringLiteral("\u3042A"));
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    EXPECT_EQ(ImageBuilder::fixedText(QStringLiteral("AB\u20AC"), 5), QByteArray::fromHex("4142802020"));
    EXPECT_EQ(ImageBuilder::fixedText(QStringLiteral("ABCDEF"), 4, '\0'), QByteArray("ABCD"));
    // The language is shared by the whole process, so it must not stay on the value this test
    // chose.
    modMain::SetTextLanguage(modMain::TextLanguage::System);
}

TEST(ImageFiles, OpenIsReadOnlyAndChecksTheLength)
{
    QTemporaryDir dir;
    ImageFile img;
    QString error;
    const QString missing = dir.filePath(QStringLiteral("MORVEX.DAT"));
    EXPECT_FALSE(img.open(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing)) << "a missing image is not created";
    // Not initialised here: the call must set start and state even when it fails, as the checks
    // after it read them.
    qint32 start, end;
    int state;
    EXPECT_FALSE(modBinaryDump::FindPageRingSpan(missing, start, end, state, &error));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(state, RingWalk::Nothing);

    const QString shortFile = dir.filePath(QStringLiteral("short.dat"));
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // All FF looks like erased memory, so the length is what is left as the reason to refuse the
    // file.
    f.write(QByteArray(1000, char(0xFF)));
    f.close();
    EXPECT_FALSE(img.open(shortFile, &error));
    EXPECT_FALSE(modBinaryDump::FindBlockRingSpan(shortFile, start, end, state, &error));

    // A blank image over a longer file is exactly 4 MiB of FF.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than an image and all zeros, so a file that was not cut to size or not overwritten
    // fails the comparison below.
    f.write(QByteArray(5 * 1024 * 1024, '\0'));
    f.close();
    ASSERT_TRUE(modBinaryDump::CreateBlankImage(shortFile, MemoryMap::ImageSize, &error))
        << error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(MemoryMap::ImageSize, char(0xFF)));
    f.close();
    ASSERT_TRUE(modBinaryDump::FindPageRingSpan(shortFile, start, end, state, &error));
    EXPECT_EQ(state, RingWalk::Nothing);

    EXPECT_FALSE(modBinaryDump::CreateBlankImage(dir.filePath(QStringLiteral("no/such/MORVEX.DAT")),
                                                 MemoryMap::ImageSize, &error));
}

TEST(ImageBuilderTool, DescriptionsAndBounds)
{
    ImageBuilder b;
    QString error;
    ASSERT_TRUE(b.apply(QStringLiteral("# a power record and an interval start\n"
                                       "power 2 0 01 02 03\n"
                                       "mark interval 1 0x10 0x40   # header\n"
                                       "raw 0x3FFFFF 00\n"),
                        &error))
        << error.toStdString();
    // Power units are 256 bytes counted from address 0, so unit 2 is at 0x200; the fourth byte was
    // not written and is still FF.
    EXPECT_EQ(b.bytes().mid(0x200, 4), QByteArray::fromHex("010203FF"));
    // Page 1 plus 0x10 is 0x100110. A mark writes EE EE and the type, with two FF bytes between
    // them.
    EXPECT_EQ(b.bytes().mid(0x100110, 5), QByteArray::fromHex("EEEEFFFF40"));
    EXPECT_EQ(quint8(b.bytes().at(0x3FFFFF)), 0);
    EXPECT_EQ(b.bytes().size(), 0x400000);

    EXPECT_FALSE(b.apply(QStringLiteral("power 256 0 01"), &error)) << "unit outside the area";
    EXPECT_TRUE(error.contains(QStringLiteral("line 1")));
    EXPECT_FALSE(b.apply(QStringLiteral("\nbogus 1 2 3"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 2")));
    EXPECT_FALSE(b.apply(QStringLiteral("raw 0 1G"), &error));
    EXPECT_FALSE(b.put(0x3FFFFF, QByteArray(2, 'x')));
    // 255 * 256 + 255 is the area's last byte, so the second x has no room.
    EXPECT_FALSE(b.put(Area::PowerEvent, 255, 255, QByteArray(2, 'x'))) << "past the area's end";
    // 250 + 10 passes the page border at 256, which is allowed: put minds the end of the area, not
    // of the unit.
    EXPECT_TRUE(b.put(Area::IntervalTrend, 0, 250, QByteArray(10, 'x'))) << "runs on into the next page";
    EXPECT_EQ(ImageBuilder::unitOffset(Area::History, 1), 0x80200);
    EXPECT_EQ(ImageBuilder::unitOffset(Area::Snapshot, 271), 0x5FF00);
    EXPECT_EQ(ImageBuilder::unitOffset(Area::Snapshot, 272), -1);
    // The high byte comes first.
    EXPECT_EQ(ImageBuilder::word(0x8123), QByteArray::fromHex("8123"));
}

} // namespace
