// The ring scans over images of which a download could not read every block:
// a block not read is blank in the image, yet it is never taken for the
// ring's gap nor for a run of empty pages. The spans and the logs expected
// come from where the encoder placed each log.
#include "ImageBuilder.h"
#include "records/clsAlarms.h"
#include "records/clsIntervals.h"
#include "shared/ImageSpans.h"
#include "shared/modBinaryDump.h"
#include "shared/modTrendFile.h"
#include "support/TrendTestSupport.h"
#include "support/WrappedRings.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <string>

using wrappedring::RingImage;

namespace {

constexpr qint32 kUnreadPage = MemoryMap::IntervalTrend.unitSize;

ImageFile imageOf(const QByteArray &bytes)
{
    ImageFile image;
    EXPECT_TRUE(image.setBytes(bytes));
    return image;
}

// Scans the ring as a download that could not read `unread` leaves it.
template <class Logs>
bool scanWithUnread(Logs &logs, const RingImage &ring, const QSet<int> &unread)
{
    logs.setUnreadSpans(wrappedring::spansOf(unread));
    return logs.ReadBinaryLog(imageOf(wrappedring::withBlocksBlank(ring.bytes, unread)));
}

// The scan found the log, whole: its header page, its LogNo and a trend file
// of every sample.
template <class Logs>
void expectWholeLog(Logs &logs, const wrappedring::PlacedLog &l)
{
    auto *item = logs.Item(QStringLiteral(" L") + QString::number(l.first));
    ASSERT_NE(item, nullptr) << "log " << l.logNo << " not found";
    EXPECT_EQ(item->header().LogNo, l.logNo);
    EXPECT_FALSE(item->Error()) << "log " << l.logNo;
    EXPECT_EQ(QFileInfo(item->TrendFilePath()).size(), qint64(l.samples) * modTrendFile::RecordSize)
        << "log " << l.logNo << " not read whole";
}

// Wrapped: the oldest log from the top of the area round to the newest.
RingImage wrappedIntervals()
{
    return wrappedring::intervalRing(0x1E00 * wrappedring::kBlockSize, 60, [](int n) { return 1500 + n * 17; });
}

} // namespace

// Blocks not read below the gap (so that no page read is erased before it),
// in the gap, over the top: the span is the one of the whole image, the
// oldest log first and the newest last.
TEST(RingUnreadScan, PageRingSpanIsThatOfTheImageReadWhole)
{
    const RingImage ring = wrappedIntervals();
    const wrappedring::PlacedLog &oldest = ring.logs.first();
    const wrappedring::PlacedLog &newest = ring.logs.last();
    ASSERT_LT(newest.last, oldest.first) << "the ring has not wrapped";
    const int newestBlock = newest.last / wrappedring::kBlockSize;
    struct Row {
        const char *name;
        QSet<int> unread;
    };
    const Row rows[] = {
        {"a block of the newest part", {newestBlock - 10}},
        {"the first block of the ring", {0x0800}},
        {"the newest part from a block on", wrappedring::blockRange(newestBlock - 10, newestBlock)},
        {"the gap's first block", {newestBlock + 1}},
        {"a block of the old part", {0x1D00}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const ImageFile image = imageOf(wrappedring::withBlocksBlank(ring.bytes, r.unread));
        qint32 start = -1, end = -1;
        int state = -9;
        modBinaryDump::FindPageRingSpan(image, start, end, state, wrappedring::spansOf(r.unread));
        EXPECT_EQ(state, RingWalk::Wrapped);
        EXPECT_EQ(start, oldest.first);
        // The walk ends before the first page after the newest log that was
        // read and is erased.
        qint32 gap = newest.last + kUnreadPage;
        while (r.unread.contains(gap / wrappedring::kBlockSize))
            gap += kUnreadPage;
        EXPECT_EQ(end, gap - kUnreadPage);
    }
}

// The alarm trend ring: the oldest in unit 5, the gap in unit 4; first blocks
// of units not read elsewhere never stand for the gap.
TEST(RingUnreadScan, BlockRingSpanIsThatOfTheImageReadWhole)
{
    const RingImage ring = wrappedring::alarmRing({5, 6, 7, 8, 9, 0, 1, 2, 3});
    const qint32 unit = MemoryMap::AlarmTrend.unitSize;
    auto firstBlock = [&](int k) { return (MemoryMap::AlarmTrend.base + k * unit) / wrappedring::kBlockSize; };
    for (const QSet<int> &unread :
         {QSet<int>{firstBlock(0)}, QSet<int>{firstBlock(2)}, QSet<int>{firstBlock(1), firstBlock(7)},
          QSet<int>{firstBlock(3)}, QSet<int>{firstBlock(6)}}) {
        SCOPED_TRACE("unread block " + std::to_string(*unread.begin()));
        const ImageFile image = imageOf(wrappedring::withBlocksBlank(ring.bytes, unread));
        qint32 start = -1, end = -1;
        int state = -9;
        modBinaryDump::FindBlockRingSpan(image, start, end, state, wrappedring::spansOf(unread));
        EXPECT_EQ(state, RingWalk::Wrapped);
        EXPECT_EQ(start, MemoryMap::AlarmTrend.unit(5));
        EXPECT_EQ(end, MemoryMap::AlarmTrend.unit(3));
    }
}

// No page read is erased and some were not read: the gap lies among them.
// The walk starts after the first stretch not read and goes round to it, so
// the log across the top of the area is read whole.
TEST(RingUnreadScan, NoPageReadErasedWalksRoundFromTheStretchNotRead)
{
    // The newest part read up to a block, the rest of the area but its last
    // block not read (a used-parts download refused there).
    const RingImage ring = wrappedIntervals();
    const int newestBlock = ring.logs.last().last / wrappedring::kBlockSize;
    const QSet<int> unread = wrappedring::blockRange(newestBlock - 30, 0x1FFE);
    TrendDataScope scope;
    clsIntervals logs;
    ASSERT_TRUE(scanWithUnread(logs, ring, unread));
    const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
    ASSERT_GE(expected.size(), 3);
    for (const wrappedring::PlacedLog &l : ring.logs)
        if (expected.contains(l.logNo))
            expectWholeLog(logs, l);
}

// Three blank pages in a row that were not read do not end the walk as three
// erased pages do.
TEST(RingUnreadScan, PagesNotReadAreNoRunOfEmptyPages)
{
    QByteArray bytes = imagebuilder::ImageBuilder().bytes();
    const qint32 base = MemoryMap::IntervalTrend.base;
    const qint32 page = MemoryMap::IntervalTrend.unitSize;
    // Pages 0 and 4 to 7 used, 1 to 3 blank.
    for (const int p : {0, 4, 5, 6, 7})
        bytes.replace(base + p * page, page, QByteArray(page, '\x11'));
    const ImageFile image = imageOf(bytes);
    const ImageSpans notRead{{base + page, base + 4 * page}};
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "not read" : "erased");
        int state = RingWalk::OnePiece, position = 0, run = 0;
        qint32 pointer = base;
        QByteArray buffer;
        int pages = 0;
        while (modBinaryDump::NextPage(state, image, base + 7 * page, pointer, position, page, buffer, run,
                                       masked ? notRead : ImageSpans{}))
            ++pages;
        // The walk reads the page after its end once more.
        EXPECT_EQ(pages, masked ? 8 : 2);
    }
}

// The loss: blocks of the old part not read, three pages and more;
// the walk goes on through them to the top of the area and round to the
// newest logs. Without the spans the same blank blocks end the walk.
TEST(RingUnreadScan, OldPartNotReadWalksOnToTheNewest)
{
    const RingImage ring = wrappedIntervals();
    const int oldBlock = ring.logs[5].blocks[3];
    const QSet<int> unread = wrappedring::blockRange(oldBlock, 0x1FFE);
    const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
    ASSERT_TRUE(expected.contains(ring.logs.last().logNo));
    TrendDataScope scope;
    clsIntervals logs;
    ASSERT_TRUE(scanWithUnread(logs, ring, unread));
    for (const wrappedring::PlacedLog &l : ring.logs)
        if (expected.contains(l.logNo))
            expectWholeLog(logs, l);
}

// The alarm trend ring with a unit's first block not read below the gap: the
// walk still reads every other recording, and the recording on the block
// not read gets no trend file.
TEST(RingUnreadScan, AlarmRingFirstBlockNotRead)
{
    const RingImage ring = wrappedring::alarmRing({5, 6, 7, 8, 9, 0, 1, 2, 3});
    const int notRead = (MemoryMap::AlarmTrend.unit(1)) / wrappedring::kBlockSize + 20;
    const QSet<int> unread{MemoryMap::AlarmTrend.unit(2) / wrappedring::kBlockSize, notRead};
    TrendDataScope scope;
    clsAlarms logs;
    ASSERT_TRUE(scanWithUnread(logs, ring, unread));
    const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
    EXPECT_EQ(expected.size(), ring.logs.size() - 2);
    for (const wrappedring::PlacedLog &l : ring.logs) {
        if (expected.contains(l.logNo)) {
            expectWholeLog(logs, l);
        } else if (auto *item = logs.Item(QStringLiteral(" L") + QString::number(l.first))) {
            EXPECT_FALSE(QFileInfo::exists(item->TrendFilePath())) << "log " << l.logNo;
        }
    }
    // Oldest first: the walk begins after the gap.
    ASSERT_GT(logs.Count(), 0);
    EXPECT_EQ(logs.Item(1)->header().LogNo, 1);
}

// A full alarm trend ring (no block erased) with a unit's first block not
// read: still read as a full ring, from its oldest recording on.
TEST(RingUnreadScan, FullAlarmRingWithABlockNotReadStaysFull)
{
    const RingImage ring = wrappedring::alarmRing({3, 4, 5, 6, 7, 8, 9, 0, 1, 2});
    const QSet<int> unread{MemoryMap::AlarmTrend.unit(7) / wrappedring::kBlockSize};
    TrendDataScope scope;
    clsAlarms logs;
    ASSERT_TRUE(scanWithUnread(logs, ring, unread));
    const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
    ASSERT_EQ(expected.size(), 9);
    QList<int> order;
    for (clsAlarm *item : logs)
        order << item->header().LogNo;
    EXPECT_EQ(order, expected);
    for (const wrappedring::PlacedLog &l : ring.logs)
        if (expected.contains(l.logNo))
            expectWholeLog(logs, l);
}
