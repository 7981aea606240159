// The history-area scan over memory images written by the image builder.
#include "records/clsHistorys.h"

#include "HistoryEncoder.h"
#include "support/StoreImageSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using HistoryEncoder::BlockDef;
using HistoryEncoder::EntryDef;
using storeimage::plainCalibration;

namespace {

// Scans memory images from disk with clsHistorys and checks which blocks become items and what
// those items hold. Each test encodes blocks, in places patches their raw bytes, and has
// writeImage put them at their block numbers before ReadBinaryLog gets the path. Items are then
// looked up by a position counted from 1 or by a key made from the block's offset. The cases run
// from unusable images through a repeated scan to damaged headers and entries.
constexpr int kImageSize = 4 * 1024 * 1024;

class HistoryScan : public ::testing::Test {
protected:
    // The size cuts the finished image, so a test can keep the blocks and still fall short. Each
    // call overwrites the same file, which QFile closes on return, before the scan opens it.
    // ASSERT would not compile in a function that returns a value, hence EXPECT.
    QString writeImage(const QList<QPair<int, QByteArray>> &blocks, int size = kImageSize)
    {
        imagebuilder::ImageBuilder image;
        for (const auto &[k, b] : blocks)
            EXPECT_TRUE(HistoryEncoder::putBlock(image, k, b));
        const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(image.bytes().left(size));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

// The cut at 0xA0000 equals 0x80000 + 256 * 512, so block 0 is wholly inside the short file and
// only the file size can explain the refusal.
TEST_F(HistoryScan, ErasedShortAndMissingImagesGiveNoItem)
{
    clsHistorys c;
    EXPECT_TRUE(c.ReadBinaryLog(writeImage({})));
    EXPECT_EQ(c.Count(), 0);
    // A short image is refused whole, even when its history area is there.
    EXPECT_FALSE(
        c.ReadBinaryLog(writeImage({{0, HistoryEncoder::encodeBlock(plainCalibration(1))}}, 0xA0000)));
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.ReadBinaryLog(dir.filePath(QStringLiteral("none.DAT"))));
    EXPECT_EQ(c.Count(), 0);
}

// Block 1 lies at 524288 + 512, so its key is "524800 L"; block 255 gives "654848 L".
TEST_F(HistoryScan, KeysNameTheBlockOffset)
{
    clsHistorys c;
    c.setModelName(QStringLiteral("MORVEX"));
    ASSERT_TRUE(c.ReadBinaryLog(writeImage({{1, HistoryEncoder::encodeBlock(plainCalibration(7))},
                                            {255, HistoryEncoder::encodeBlock(plainCalibration(8))}})));
    ASSERT_EQ(c.Count(), 2);
    const QString key = QString::number(0x80000 + 512) + QStringLiteral(" L");
    EXPECT_EQ(c.Item(key), c.Item(1));
    EXPECT_EQ(c.Item(1)->ModelName(), "MORVEX");
    EXPECT_EQ(c.Item(1)->Dcount(), 1);
    EXPECT_EQ(c.Item(2)->GasBaseInfo(1).toInt(), 8);
    EXPECT_EQ(c.Item(2), c.Item(QString::number(0x80000 + 255 * 512) + QStringLiteral(" L")));

    // A second scan re-uses the items.
    clsHistory *first = c.Item(1);
    ASSERT_TRUE(c.ReadBinaryLog(writeImage({{1, HistoryEncoder::encodeBlock(plainCalibration(7))},
                                            {255, HistoryEncoder::encodeBlock(plainCalibration(8))}})));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1), first);

    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST_F(HistoryScan, HeaderBMissingOrRefused)
{
    BlockDef noB = plainCalibration(3);
    noB.headerB = false;
    noB.entries.clear();
    BlockDef otherB = plainCalibration(4, {});
    // Header B now carries another log number than the 4 of its block, which is what gets it
    // refused.
    otherB.headerBLogNo = 5;
    QByteArray refused = HistoryEncoder::encodeBlock(otherB);
    // After the refusal the entries start 26 bytes after header B's mark; an
    // H2 entry there is taken (the H2 channel is never "absent").
    const int mark = 58 + 24 + 10;
    const char entry[] = {char(0xA6), 0, 4, 0, 6, 1, 0, 0};
    refused.replace(mark + 26, 8, QByteArray(entry, 8));
    // The entry fills bytes 118 to 125, and this 0xFF at 126 ends the list so that Dcount is 1.
    refused[mark + 34] = char(0xFF);

    clsHistorys c;
    ASSERT_TRUE(c.ReadBinaryLog(writeImage({{0, HistoryEncoder::encodeBlock(noB)}, {2, refused}})));
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1)->GasBaseInfo(1).toInt(), 3);
    EXPECT_EQ(c.Item(1)->Dcount(), 0);
    EXPECT_TRUE(c.Item(1)->GasListInfo(0, 10).toBool());
    clsHistory *r = c.Item(2);
    EXPECT_FALSE(r->GasListInfo(0, 10).toBool()); // cleared after the refusal
    EXPECT_EQ(r->Dcount(), 1);
    EXPECT_EQ(r->GasCode(6, 0), float(0xA6));
}

TEST_F(HistoryScan, AnEntryPastTheBlockEndMarksOnlyItsItem)
{
    // Without level entries the first entry lies at 98, so 51 whole entries
    // fill 98..505 and the next one starts at 506.
    BlockDef d = plainCalibration(9, {});
    d.levels.clear();
    const int first = HistoryEncoder::firstEntryOffset(d);
    ASSERT_EQ(first, 98);
    const int count = (506 - first) / 8;
    QByteArray b = HistoryEncoder::encodeBlock(d);
    for (int k = 0; k < count; ++k) {
        const char e[] = {char(0xA0), 0, char(k + 1), 0, 1, 1, 0, 0};
        b.replace(first + 8 * k, 8, QByteArray(e, 8));
    }
    // Only 6 bytes are left from 506 to 511, two short of an entry. The value 99 would show up in
    // Before if the cut entry were taken.
    const char last[] = {char(0xA0), 0, 99, 0, 99, 1};
    b.replace(506, 6, QByteArray(last, 6));

    clsHistorys c;
    ASSERT_TRUE(
        c.ReadBinaryLog(writeImage({{0, b}, {1, HistoryEncoder::encodeBlock(plainCalibration(10))}})));
    ASSERT_EQ(c.Count(), 2);
    EXPECT_TRUE(c.Item(1)->Error());
    // All 51 entries are for the same gas and fall into one test, each replacing the one before.
    EXPECT_EQ(c.Item(1)->Dcount(), 1);
    EXPECT_EQ(c.Item(1)->Before(0, 0), float(count)); // the last whole entry
    EXPECT_FALSE(c.Item(2)->Error());
    EXPECT_EQ(c.Item(2)->Dcount(), 1);
}
