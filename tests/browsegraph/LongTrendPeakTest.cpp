// A long interval trend reduced for the screen keeps its highest reading
// wherever it lies: 54,000 samples alternating 20 and 90 %LEL with one
// reading of 50 vol% (1000 %LEL, the highest reading of the log although its
// number is below 90), stored through the store sequence and read back by
// the reload, as the browse graph gets it.
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "ValueCaseImages.h"
#include "records/clsInterval.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/panels/browse/BrowseGraphPlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace P = BrowseGraphPlot;

namespace {

constexpr int kSamples = 54000;
constexpr qint16 kLel = -10131, kVol = -10133;
constexpr int kMethane = valuecases::kMethaneSlot;

// A trend of the value cases' methane channel (first range %LEL, second vol%)
// alone, the one second-range reading at `peakAt`.
IntervalEncoder::Log longTrend(quint16 logNo, quint8 day, int peakAt)
{
    using namespace IntervalEncoder;
    HeaderA a = valuecases::headerA(logNo, PackedDate{24, 7, day, 8, 0, 0}, 10);
    a.gases = {valuecases::methane()};
    HeaderB b = valuecases::headerB(logNo);
    b.entries = {b.entries.front()};
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(b);
    log.words.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const quint16 code = i == peakAt ? quint16(valuecases::kSecondRange | 500) : quint16(i % 2 ? 90 : 20);
        log.words << runWord(kMethane, code, 1);
    }
    return log;
}

// Each position in a log of its own, a dozen logs to an image (the ring
// holds about fourteen of them): both ends, next to them, odd and even
// samples (a 90 or a 20 replaced) over the whole span.
const int kPositions[][12] = {
    {0, 1, 2, 17, 1001, 4096, 13337, 26999, 27000, 40001, 53998, 53999},
    {5, 250, 2731, 7777, 9990, 16360, 16361, 21846, 33333, 44444, 50000, 53990},
    {9, 333, 3001, 6553, 11111, 19998, 24601, 30002, 36367, 41112, 47777, 52224},
};

struct Stored {
    qint64 seqNo;
    QString model;
};
std::vector<Stored> storedIntervals()
{
    std::vector<Stored> seq;
    LogDatabase db;
    if (!db.open(AppGlobals::DatabasePath))
        return seq;
    QList<DbRow> rows;
    if (db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 1 ORDER BY SeqNo"), {},
                  rows))
        for (const DbRow &r : rows)
            seq.push_back({r.value(0).toLongLong(), r.value(1).toString()});
    db.close();
    return seq;
}

} // namespace

TEST(LongTrendPeak, HighestReadingKeptAtEveryPositionTried)
{
    int tried = 0;
    for (const auto &positions : kPositions) {
        TrendDataScope scope;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        QList<IntervalEncoder::Log> logs;
        for (int k = 0; k < 12; ++k)
            logs << longTrend(quint16(200 + k), quint8(1 + k), positions[k]);
        imagebuilder::ImageBuilder image;
        IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase, logs);
        ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("LONG.DAT")), image.bytes()));
        const std::vector<Stored> seq = storedIntervals();
        ASSERT_EQ(seq.size(), 12u);

        for (const Stored &s : seq) {
            clsInterval log;
            log.setSeqNo(s.seqNo);
            log.setModelName(s.model);
            ASSERT_TRUE(log.ReLoad(ExistingDatabase()));
            ASSERT_EQ(log.DataCount(), kSamples);
            // The log of day d holds the peak of position d - 1.
            const int day = log.DateTimes(0).toDateTime().date().day();
            ASSERT_GE(day, 1);
            ASSERT_LE(day, 12);
            const int peak = positions[day - 1];
            SCOPED_TRACE(peak);
            ++tried;
            ASSERT_FLOAT_EQ(log.sample(peak).Values[kMethane], 50);
            ASSERT_TRUE((log.LoFlag(peak) >> kMethane) & 1);

            bool reduced = false;
            const std::vector<qint64> drawn = P::DrawnSamples(log, &reduced);
            EXPECT_TRUE(reduced);
            ASSERT_LE(drawn.size(), size_t(P::kPointCapacity));
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), peak), drawn.end());

            // Drawn in vol% (its second range) the peak stands at 50 over
            // 1.0 and 4.5; in %LEL it is at the top line over 20 and 90.
            const P::TrendPlot vol = P::PlotInterval(log, -10132, kVol);
            const auto &yv = vol.y[kMethane];
            EXPECT_FLOAT_EQ(*std::max_element(yv.begin(), yv.end()), 50);
            const P::TrendPlot lel = P::PlotInterval(log, -10132, kLel);
            const auto &yl = lel.y[kMethane];
            const auto top = std::max_element(yl.begin(), yl.end());
            EXPECT_FLOAT_EQ(*top, 100);
            EXPECT_EQ(lel.x[size_t(top - yl.begin())], log.DateTimes(peak));
        }
    }
    EXPECT_EQ(tried, 36);
}
