// The value-case trends of the shared sample images stored and reloaded:
// every reading comes back as the instrument logged it, in the unit of the
// range its flag names, and a slot without a gas holds no value.
#include "records/GasValueFormat.h"
#include "records/TrendViewFlags.h"
#include "shared/LogSchema.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iterator>

using namespace valuecases;

namespace {

// What one sample must read on the two gas channels. Each number is in the unit of the range its
// flag names, with true for the second range, so 1.5 with true is 1.5 vol% of methane.
struct Expected {
    qint64 sample;
    float methane;
    bool methaneSecond;
    float benzene;
    bool benzeneSecond;
};

// Number and range are checked apart, because a right number in the wrong range is a wrong
// reading: 5 %LEL and 5 vol% are both 5. The measured pair comes first, the expected pair second.
void expectReading(float value, bool second, float expected, bool expectedSecond)
{
    EXPECT_FLOAT_EQ(value, expected);
    EXPECT_EQ(second, expectedSecond);
}

} // namespace

// Stores the sample images, reloads the interval trend and checks first the channel data, then
// single samples picked from its runs.
TEST(ValueCaseReload, IntervalReadingsComeBackAsLogged)
{
    TrendDataScope scope;
    // The order matters: the tables must exist before store() fills them, and the reload reads
    // what store() wrote.
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadInterval();
    ASSERT_TRUE(log);
    // Checked before any sample is read, so that the sample numbers below lie within the log.
    ASSERT_EQ(log->DataCount(), kIntervalSamples);
    EXPECT_TRUE(log->GasListInfo(0, 0).toString().trimmed().isEmpty()); // slot 0 holds no gas
    // Field 4 gives the unit of the first range and field 22 that of the second. Methane pairs
    // %LEL with vol%, benzene ppm with ppb.
    EXPECT_EQ(log->GasListInfo(kMethaneSlot, 4).toString(), "%LEL");
    EXPECT_EQ(log->GasListInfo(kMethaneSlot, 22).toString(), "vol%");
    EXPECT_FLOAT_EQ(log->GasListInfo(kMethaneSlot, 18).toFloat(), 50000);
    EXPECT_FLOAT_EQ(log->GasListInfo(kMethaneSlot, 20).toFloat(), 0.1f);
    EXPECT_EQ(log->GasListInfo(kBenzeneSlot, 4).toString(), "ppm");
    EXPECT_EQ(log->GasListInfo(kBenzeneSlot, 22).toString(), "ppb");
    EXPECT_FLOAT_EQ(log->GasListInfo(kBenzeneSlot, 18).toFloat(), -10254); // not used

    // At kRun95 benzene reads 150 in its second range, which is 150 ppb or 0.15 ppm; without the
    // flag the same number would mean 150 ppm. At kRunSecond methane alone is in its second range,
    // so the two flags must be kept apart.
    const Expected cases[] = {
        {0, 3, false, 0.5f, false},        {299, 3, false, 0.5f, false},
        {kRun95, 95, false, 150, true},    {kRun5, 5, false, 0.5f, false},
        {kRun12, 12, false, 0.5f, false},  {kRunSecond, 1.5f, true, 2.5f, false},
        {kRunLast, 3, false, 0.5f, false},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.sample);
        // One word holds the range flags of all channels of a sample, with bit n for slot n. With
        // methane in slot 1, a word of 2 gives (2 >> 1) & 1 = 1, the second range.
        const qint16 flags = log->LoFlag(c.sample);
        expectReading(log->GasValue(kMethaneSlot, c.sample).toFloat(), (flags >> kMethaneSlot) & 1, c.methane,
                      c.methaneSecond);
        expectReading(log->GasValue(kBenzeneSlot, c.sample).toFloat(), (flags >> kBenzeneSlot) & 1, c.benzene,
                      c.benzeneSecond);
        EXPECT_FLOAT_EQ(log->GasValue(0, c.sample).toFloat(), -10000); // never written
        EXPECT_FLOAT_EQ(log->GasValue(kTemperatureSlot, c.sample).toFloat(), 21.5f);
    }
}

// The same checks for the alarm trend, whose Value() hands out the number directly where the
// interval trend's GasValue() needs toFloat().
TEST(ValueCaseReload, AlarmReadingsComeBackAsLoggedAndUnusedSlotsHoldNone)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadAlarm();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->DataCount(), kAlarmSamples);
    // Samples 360 and 361 are neighbours across a change of range on both channels. Methane goes
    // from 95 %LEL to 1.5 vol% and benzene from 0.5 ppm to 150 ppb, so the flags must change at
    // exactly this sample.
    const Expected cases[] = {
        {0, 3, false, 0.5f, false},
        {360, 95, false, 0.5f, false},
        {361, 1.5f, true, 150, true},
        {719, 12, false, 2.5f, false},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.sample);
        const qint16 flags = log->LoFlag(c.sample);
        expectReading(log->Value(kMethaneSlot, c.sample), (flags >> kMethaneSlot) & 1, c.methane,
                      c.methaneSecond);
        expectReading(log->Value(kBenzeneSlot, c.sample), (flags >> kBenzeneSlot) & 1, c.benzene,
                      c.benzeneSecond);
        // -10000 marks a slot without a reading. It is checked at each picked sample, while the
        // blank names are checked once per slot after the loop.
        for (int slot : kUnusedSlots)
            EXPECT_FLOAT_EQ(log->Value(slot, c.sample), -10000) << slot;
        EXPECT_FLOAT_EQ(log->Value(kTemperatureSlot, c.sample), 21.5f);
    }
    for (int slot : kUnusedSlots)
        EXPECT_TRUE(log->GasListInfo(slot, 0).toString().trimmed().isEmpty()) << slot;
}

namespace {

// One sample of the trends of equal numbers in two ranges: each channel's
// reading and whether it lies in the second range.
struct RangeSample {
    qint64 sample;
    // Each Reading is written as a number and a flag, {5, true} being 5 in the channel's second
    // range.
    GasValueFormat::Reading methane, ir, co;
};

// Takes the measured values as plain floats, so that interval and alarm trends, which return them
// in different ways, share one check. The trace adds the sample number to each failure.
void expectSample(const RangeSample &c, float methane, float ir, float co, qint16 flags)
{
    SCOPED_TRACE(c.sample);
    expectReading(methane, (flags >> kMethaneSlot) & 1, c.methane.value, c.methane.secondRange);
    expectReading(ir, (flags >> kIrSlot) & 1, c.ir.value, c.ir.secondRange);
    expectReading(co, (flags >> kCoSlot) & 1, c.co.value, c.co.secondRange);
}

} // namespace

// Covers channels that show the same number in both ranges, where nothing but the flag tells the
// readings apart, in one interval trend and two alarm trends.
TEST(ValueCaseReload, EqualNumbersInTwoRangesComeBackWithTheirRanges)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadRangeInterval();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->DataCount(), kRangeSamples);
    // The IR channel has its units the other way round from methane: vol% first, %LEL second. A
    // set flag therefore means vol% for methane but %LEL for IR.
    EXPECT_EQ(log->GasListInfo(kIrSlot, 4).toString(), "vol%");
    EXPECT_EQ(log->GasListInfo(kIrSlot, 22).toString(), "%LEL");
    EXPECT_EQ(log->GasListInfo(kCoSlot, 4).toString(), "ppm");
    EXPECT_TRUE(log->GasListInfo(kCoSlot, 22).toString().trimmed().isEmpty()); // unit code 5
    EXPECT_TRUE(GasValueFormat::channelOf(*log, kMethaneSlot).twoUnits());
    EXPECT_TRUE(GasValueFormat::channelOf(*log, kIrSlot).twoUnits());
    // CO has a second range but a blank second unit, so it does not count as a channel of two
    // units.
    EXPECT_FALSE(GasValueFormat::channelOf(*log, kCoSlot).twoUnits());

    // Between kMethaneLel and kMethaneVol methane stays at 5 and only its flag changes, from %LEL
    // to vol%. IR does the same between kIrLel and kIrVol, there with the flag set for %LEL. At
    // kCoSameSecond CO keeps its 25 while its range changes.
    const RangeSample cases[] = {
        {kMethaneLel, {5, false}, {2, false}, {25, false}},
        {kMethaneVol, {5, true}, {2, false}, {25, false}},
        {kMethaneLelAgain + 9, {5, false}, {2, false}, {25, false}},
        {kIrLel, {5, false}, {5, true}, {25, false}},
        {kIrVol, {5, false}, {5, false}, {25, false}},
        {kIrLelAgain, {5, false}, {5, true}, {25, false}},
        {kCoSameSecond, {5, false}, {5, true}, {25, true}},
        {kCoSecond, {5, false}, {5, true}, {30, true}},
        {kRangeSamples - 1, {5, false}, {5, true}, {30, true}},
    };
    for (const RangeSample &c : cases)
        expectSample(c, log->GasValue(kMethaneSlot, c.sample).toFloat(),
                     log->GasValue(kIrSlot, c.sample).toFloat(), log->GasValue(kCoSlot, c.sample).toFloat(),
                     log->LoFlag(c.sample));

    // The alarm trends: one interval after the alarm one channel or the other
    // reads above 100 %LEL, each in its own range's unit.
    const struct {
        int logNo;
        // The sample where the two logs differ. In the first IR reads 10 vol% in its first range;
        // in the second methane reads 6 vol% while IR is at 50 %LEL.
        RangeSample judged;
    } alarms[] = {
        {kRangeAlarmIrLogNo, {kRangeAlarmJudged, {1.5f, true}, {10, false}, {30, true}}},
        {kRangeAlarmMethaneLogNo, {kRangeAlarmJudged, {6, true}, {50, true}, {30, true}}},
    };
    for (const auto &a : alarms) {
        SCOPED_TRACE(a.logNo);
        const auto alarm = reloadRangeAlarm(a.logNo);
        ASSERT_TRUE(alarm);
        ASSERT_EQ(alarm->DataCount(), kAlarmSamples);
        // The samples around the judged one are the same for both logs. CO ends at 30 in its first
        // range after 30 in its second, again one number with two flags.
        const RangeSample samples[] = {
            {0, {3, false}, {1, false}, {25, false}},
            {360, {95, false}, {4, false}, {25, false}},
            a.judged,
            {719, {12, false}, {20, true}, {30, false}},
        };
        for (const RangeSample &c : samples)
            expectSample(c, alarm->Value(kMethaneSlot, c.sample), alarm->Value(kIrSlot, c.sample),
                         alarm->Value(kCoSlot, c.sample), alarm->LoFlag(c.sample));
    }
}

// Compares a condensed reload with a full reload of the same log, so each kept sample can be
// traced back to the one it came from.
TEST(ValueCaseReload, CondensedKeepsEveryChangeOfRangeAsAChange)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto full = reloadRangeInterval();
    ASSERT_TRUE(full);
    // The switch is global and acts during the reload. It is put back before the next assertion,
    // since a failed ASSERT would leave the test and keep the condensed view on for later ones.
    TrendViewFlags::CondensedView = true;
    const auto log = reloadRangeInterval();
    TrendViewFlags::CondensedView = false;
    ASSERT_TRUE(log);

    // The kept samples, with their readings: 5 %LEL, 5.0 vol% and 5 %LEL of
    // methane and of the IR channel each keep the first and last sample of
    // their run; CO's 25 ppm logged in the second range is the same reading
    // as in the first, so samples 59 and 60 are left out.
    const RangeSample kept[] = {
        {0, {5, false}, {2, false}, {25, false}},  {9, {5, false}, {2, false}, {25, false}},
        {10, {5, true}, {2, false}, {25, false}},  {19, {5, true}, {2, false}, {25, false}},
        {20, {5, false}, {2, false}, {25, false}}, {29, {5, false}, {2, false}, {25, false}},
        {30, {5, false}, {5, true}, {25, false}},  {39, {5, false}, {5, true}, {25, false}},
        {40, {5, false}, {5, false}, {25, false}}, {49, {5, false}, {5, false}, {25, false}},
        {50, {5, false}, {5, true}, {25, false}},  {69, {5, false}, {5, true}, {25, true}},
        {70, {5, false}, {5, true}, {30, true}},   {79, {5, false}, {5, true}, {30, true}},
    };
    // Both tables are indexed with the same k below, so a difference in length must stop the
    // build.
    static_assert(std::size(kept) == std::size(kRangeCondensed));
    ASSERT_EQ(log->DataCount(), qint64(std::size(kept)));
    // k counts the kept samples and c.sample is the place in the full log. Entry 2, for example,
    // is sample 10, the first one with methane in vol%.
    for (size_t k = 0; k < std::size(kept); ++k) {
        const RangeSample &c = kept[k];
        ASSERT_EQ(c.sample, kRangeCondensed[k]);
        const qint64 at = qint64(k);
        // Readings repeat within a run, so the time is what proves that the right sample of it was
        // kept.
        EXPECT_EQ(log->DateTimes(at), full->DateTimes(c.sample)) << c.sample; // which sample was kept
        expectSample(c, log->GasValue(kMethaneSlot, at).toFloat(), log->GasValue(kIrSlot, at).toFloat(),
                     log->GasValue(kCoSlot, at).toFloat(), log->LoFlag(at));
        // Compares the whole flag word, which also covers the slots expectSample() does not look
        // at. Samples 50 and 69 bound one run but differ in CO's flag, so each must keep its own
        // word.
        EXPECT_EQ(log->LoFlag(at), full->LoFlag(c.sample)) << c.sample;
    }
}

// Checks the exported text instead of the reloaded objects: each line must carry the flag word
// that gives its numbers their unit.
TEST(ValueCaseReload, RawDataCarriesTheRangeOfEverySample)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    // Each sample line: the time, the eight values, the range flag word.
    const auto linesOf = [&](auto reloadLog) {
        // The helper runs twice in one folder. Removing earlier exports first makes the count of
        // one file below mean the file of this reload.
        QDir dir(scope.path());
        for (const QString &old : dir.entryList({QStringLiteral("*.csv")}))
            dir.remove(old);
        // The export happens as a side effect of the reload, so the log itself is dropped and only
        // its success kept. The switch is cleared before anything is checked.
        TrendViewFlags::ExportRawData = true;
        const bool loaded = bool(reloadLog());
        TrendViewFlags::ExportRawData = false;
        EXPECT_TRUE(loaded);
        const QStringList files = dir.entryList({QStringLiteral("*.csv")});
        EXPECT_EQ(files.size(), 1);
        // value(0) gives an empty name when no file was written, so the open fails as a test
        // failure instead of an index running out of range.
        QFile csv(dir.filePath(files.value(0)));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        // Splitting at the line feed leaves a carriage return at the end of each line, which the
        // full-line comparison below includes and trimmed() removes elsewhere.
        return csv.readAll().split('\n');
    };
    // The first two entries have the same fields, "5,2,25", and differ in the flag word alone;
    // kIrLel and kIrVol do the same with "5,5,25".
    const struct {
        int sample;
        const char *fields; // slots 1 to 3 and the flag word
        int flags;
    } interval[] = {
        {kMethaneLel, "5,2,25", 0},
        {kMethaneVol, "5,2,25", 1 << kMethaneSlot},
        {kIrLel, "5,5,25", 1 << kIrSlot},
        {kIrVol, "5,5,25", 0},
        {kCoSameSecond, "5,5,25", 1 << kIrSlot | 1 << kCoSlot},
        {kCoSecond, "5,5,30", 1 << kIrSlot | 1 << kCoSlot},
    };
    const QList<QByteArray> lines = linesOf([] { return reloadRangeInterval(); });
    ASSERT_EQ(lines.size(), kRangeSamples + 1); // no events; the tail after the last CR LF
    // The one line compared in full fixes the layout: time, slots 0 to 7, flag word. Slot 1 holds
    // methane's 5, slot 6 the temperature 21.5, and the final 2 is bit 1, methane in its second
    // range.
    EXPECT_EQ(lines[kMethaneVol],
              QByteArray("2024/07/01 10:01:50,-10000,5,2,25,-10000,-10000,21.5,-10000,2\r"));
    for (const auto &c : interval) {
        SCOPED_TRACE(c.sample);
        const QList<QByteArray> f = lines[c.sample].trimmed().split(',');
        ASSERT_EQ(f.size(), 10);
        // The time takes field 0, so slot n is in field n + 1 and fields 2 to 4 are slots 1 to 3.
        EXPECT_EQ(f.mid(2, 3).join(','), QByteArray(c.fields));
        EXPECT_EQ(f[9].toInt(), c.flags);
    }

    // This second call deletes the interval export first. Its lines are indexed by sample number
    // directly, as there is no heading line.
    const QList<QByteArray> alarm = linesOf([] { return reloadRangeAlarm(kRangeAlarmMethaneLogNo); });
    ASSERT_EQ(alarm.size(), kAlarmSamples + 1);
    const QList<QByteArray> judged = alarm[kRangeAlarmJudged].trimmed().split(',');
    ASSERT_EQ(judged.size(), 10);
    EXPECT_EQ(judged.mid(2, 3).join(','), QByteArray("6,50,30"));
    // All three gases are in their second range here, so bits 1 to 3 give 2 + 4 + 8 = 14.
    EXPECT_EQ(judged[9].toInt(), 1 << kMethaneSlot | 1 << kIrSlot | 1 << kCoSlot);
    // At sample 0 all channels are in their first range. value(9) yields an empty text for a line
    // that is too short, which fails the comparison instead of reading past the end.
    EXPECT_EQ(alarm[0].trimmed().split(',').value(9), QByteArray("0"));
}
