// The interval area scan over images from the test image builder.
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "records/clsIntervals.h"
#include "support/StoreDatabase.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace IntervalEncoder;

namespace {

QString intervalKey(quint32 page)
{
    return QStringLiteral(" L") + QString::number(page);
}

// One interval log of channel 0 (O2, 0.1 steps) started at day/hh:mm, with
// `samples` run words of one sample each and an optional trailer.
Log makeLog(quint16 logNo, quint8 day, quint8 hour, int samples, bool withTrailer = true,
            quint16 interval = 60)
{
    HeaderA a;
    a.logNo = logNo;
    a.serialNo = "SN1";
    GasEntry g;
    g.code = 2;
    g.name = "O2";
    g.full = 0x00FA;
    g.fullL = 0x00FA;
    g.pointUnit = g.pointUnitL = 0x01;
    a.gases = {g};
    a.start = {20, 6, day, hour, 0, 0};
    a.interval = interval;
    HeaderB b;
    b.logNo = logNo;
    b.entries = {LevelEntry{}}; // the first entry's code is the block's type byte
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(b);
    for (int i = 0; i < samples; ++i)
        log.words.append(runWord(0, quint16(200 + i % 10), 1));
    if (withTrailer) {
        Trailer t;
        t.logNo = logNo;
        TrailerEntry e;
        e.code = 34;
        e.avr = 0x00D2;
        e.max = 0x00D9;
        e.maxDate = {20, 6, day, hour, 5, 0};
        e.min = 0x00C8;
        e.minDate = {20, 6, day, hour, 1, 0};
        t.entries = {e};
        t.end = PackedDate{20, 6, day, quint8(hour + 1), 0, 0};
        log.trailer = trailer(t);
    }
    return log;
}

struct ScanFixture {
    TrendDataScope scope;
    imagebuilder::ImageBuilder image;
    clsIntervals logs;
    bool result = false;

    void scan()
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(image.save(path));
        logs.setModelName(QStringLiteral("MX-6"));
        result = logs.ReadBinaryLog(path);
    }
    QStringList names() const
    {
        QStringList out;
        for (clsInterval *i : logs)
            out << i->header().Names;
        return out;
    }
    qint64 records(const clsInterval *i) const { return QFileInfo(i->TrendFilePath()).size() / 42; }
};

} // namespace

TEST(IntervalScan, ErasedAreaGivesNothing)
{
    ScanFixture f;
    f.scan();
    EXPECT_FALSE(f.result);
    EXPECT_EQ(f.logs.Count(), 0);
}

TEST(IntervalScan, OnePieceRingInOrderWithTrendFiles)
{
    ScanFixture f;
    const quint32 second = writeLogs(f.image.bytes(), kRingBase, {makeLog(1, 1, 8, 70)});
    writeLogs(f.image.bytes(), second, {makeLog(2, 2, 9, 5)});
    f.scan();
    EXPECT_TRUE(f.result);
    ASSERT_EQ(f.logs.Count(), 2);
    EXPECT_EQ(f.names(), QStringList({"iv01080000_SN1", "iv02090000_SN1"}));
    clsInterval *first = f.logs.Item(intervalKey(kRingBase));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Key(), intervalKey(kRingBase)); // the scan keeps the item's own key
    EXPECT_EQ(first->ModelName(), "MX-6");
    EXPECT_EQ(f.records(first), 70); // the words ran over two data pages
    EXPECT_FLOAT_EQ(first->gas(0).Avr, 21.0f);
    EXPECT_EQ(first->header().Last, OaDate::fromParts(2020, 6, 1, 9, 0, 0));
    EXPECT_NE(f.logs.Item(intervalKey(second)), nullptr);
    EXPECT_EQ(f.records(f.logs.Item(2)), 5);
}

TEST(IntervalScan, WrappedRingOldestFirstAndAWordAcrossTheWrap)
{
    ScanFixture f;
    // The old log: headers at the ring's last pages, data from 0x3FFE00; 63
    // words fill that page, 60 more reach offset 240 of 0x3FFF00, and the
    // 20-byte common-data event there runs on into the first page.
    Log old = makeLog(7, 3, 10, 123);
    old.words.append(commonDataEvent(0, 30, "STATION-9"));
    old.words.append(runWord(0, 0x0064, 2));
    const quint32 oldStart = 0x3FFC00;
    const quint32 after = writeLogs(f.image.bytes(), oldStart, {old});
    EXPECT_EQ(after, kRingBase + 0x100); // data and trailer went on at the first page
    const quint32 newer = after;
    writeLogs(f.image.bytes(), newer, {makeLog(8, 4, 11, 3)});
    f.scan();
    EXPECT_TRUE(f.result);
    ASSERT_EQ(f.logs.Count(), 2);
    EXPECT_EQ(f.names(), QStringList({"iv03100000_SN1", "iv04110000_SN1"}));
    clsInterval *o = f.logs.Item(intervalKey(oldStart));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(f.records(o), 125);
    ASSERT_EQ(o->EventCount(), 1);
    EXPECT_EQ(o->event(0).CommonData, "STATION-9" + QString(7, QLatin1Char(' ')));
    EXPECT_EQ(o->event(0).DateTimes, OaDate::fromParts(2020, 6, 3, 12, 3, 30)); // newest sample + 30 s
    EXPECT_FLOAT_EQ(o->gas(0).Avr, 21.0f); // the trailer after the wrap was read
    EXPECT_NE(f.logs.Item(intervalKey(newer)), nullptr);
}

TEST(IntervalScan, FirstPageErasedRing)
{
    ScanFixture f;
    writeLogs(f.image.bytes(), kRingBase + 0x200, {makeLog(1, 5, 1, 2), makeLog(2, 5, 2, 2)});
    f.scan();
    EXPECT_TRUE(f.result);
    EXPECT_EQ(f.names(), QStringList({"iv05010000_SN1", "iv05020000_SN1"}));
    EXPECT_NE(f.logs.Item(intervalKey(kRingBase + 0x200)), nullptr);
}

TEST(IntervalScan, ThreeEmptyPagesEndTheWalkMidBlock)
{
    ScanFixture f;
    // Continuation pages that begin with a no-data run word (FF FF) look erased.
    Log a = makeLog(1, 6, 1, 63, false);
    for (int i = 0; i < 3 * 64; ++i)
        a.words.append(runWord(0, 0xFFFF, 1));
    const quint32 next = writeLogs(f.image.bytes(), kRingBase, {a});
    writeLogs(f.image.bytes(), next, {makeLog(2, 6, 2, 2)});
    f.scan();
    EXPECT_TRUE(f.result);
    EXPECT_EQ(f.names(), QStringList({"iv06010000_SN1"}));
    // Page 1 (63 words) and the first two FF pages were read; the third ended the walk.
    EXPECT_EQ(f.records(f.logs.Item(1)), 63 + 2 * 64);
}

TEST(IntervalScan, RefusedAndMalformedLogsCostOnlyThemselves)
{
    ScanFixture f;
    Log refused = makeLog(2, 7, 2, 4, true, 15); // an interval the instrument does not offer
    Log truncated = makeLog(3, 7, 3, 4);
    {
        // Ten gas entries: the header runs past its page.
        HeaderA a;
        a.logNo = 3;
        for (quint8 c = 2; c < 8; ++c) {
            GasEntry g;
            g.code = c;
            a.gases.append(g);
        }
        for (quint8 c = 34; c < 38; ++c) {
            GasEntry g;
            g.code = c;
            a.gases.append(g);
        }
        a.start = {20, 7, 7, 3, 0, 0};
        truncated.headerA = headerA(a);
    }
    Log badB = makeLog(4, 7, 4, 4);
    badB.headerB[3] = char(99); // header B of another log number
    quint32 page = writeLogs(f.image.bytes(), kRingBase, {makeLog(1, 7, 1, 3)});
    const quint32 refusedPage = page;
    page = writeLogs(f.image.bytes(), page, {refused, truncated, badB});
    writeLogs(f.image.bytes(), page, {makeLog(5, 7, 5, 3)});
    f.scan();
    EXPECT_TRUE(f.result);
    EXPECT_EQ(f.names(), QStringList({"iv07010000_SN1", "iv07050000_SN1"}));
    EXPECT_EQ(f.logs.Item(intervalKey(refusedPage)), nullptr);
    EXPECT_EQ(f.records(f.logs.Item(2)), 3);
    // No trend file for the refused logs.
    EXPECT_FALSE(QFile::exists(f.scope.path() + "/Data/20/06/iv07020000_SN1.Das"));
    EXPECT_FALSE(QFile::exists(f.scope.path() + "/Data/20/06/iv07040000_SN1.Das"));
    for (clsInterval *i : f.logs)
        EXPECT_FALSE(i->Error());
}

TEST(IntervalScan, SecondHeaderAInOnePageReplacesTheFirst)
{
    ScanFixture f;
    const Log first = makeLog(1, 8, 1, 0, false);
    const Log second = makeLog(2, 8, 2, 3);
    f.image.bytes().replace(kRingBase, first.headerA.size() + second.headerA.size(),
                            first.headerA + second.headerA);
    quint32 page = kRingBase + kPage;
    Log rest = second;
    rest.headerA.clear();
    // Header B, data and trailer of the second log from the next page on.
    // writeLogs opens each log with a header page: here that is header B.
    const Log dataOnly{rest.headerB, {}, rest.words, rest.trailer};
    writeLogs(f.image.bytes(), page, {dataOnly});
    f.scan();
    ASSERT_EQ(f.logs.Count(), 1);
    EXPECT_EQ(f.logs.Item(1)->header().Names, "iv08020000_SN1");
    EXPECT_EQ(f.records(f.logs.Item(1)), 3);
    EXPECT_EQ(f.logs.Item(1)->Key(), intervalKey(kRingBase));

    // A second scan into the same collection reuses the items.
    f.scan();
    EXPECT_EQ(f.logs.Count(), 1);
}

TEST(IntervalScan, AMarkCutByThePageEndCostsOnlyItsLog)
{
    ScanFixture f;
    // Header A and a header B of ten entries with tags 25 and 26 fill the page
    // up to offset 253; the data block's mark there has its type byte beyond the page.
    HeaderA a;
    a.logNo = 1;
    a.serialNo = "SN1";
    GasEntry g;
    g.code = 2;
    a.gases = {g};
    a.start = {20, 9, 1, 1, 0, 0};
    HeaderB b;
    b.logNo = 1;
    for (int i = 0; i < 10; ++i)
        b.entries.append(LevelEntry{});
    b.hydrogen = HydrogenRange{};
    b.pRange = QByteArray(10, '\0');
    QByteArray page = headerA(a) + headerB(b) + QByteArray("\xEE\xEE", 2);
    ASSERT_EQ(page.size(), 255);
    page.append(char(0xC0));
    f.image.bytes().replace(kRingBase, page.size(), page);
    writeLogs(f.image.bytes(), kRingBase + kPage, {makeLog(2, 9, 2, 3)});
    f.scan();
    EXPECT_TRUE(f.result);
    ASSERT_EQ(f.logs.Count(), 2);
    clsInterval *bad = f.logs.Item(1);
    EXPECT_TRUE(bad->Error());
    EXPECT_FALSE(bad->Update(StoreDatabase())); // never stored
    EXPECT_FALSE(f.logs.Item(2)->Error());
    EXPECT_EQ(f.records(f.logs.Item(2)), 3);
}
