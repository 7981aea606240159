// The graph's records and their index rules: what each member reads and
// writes for indexes at the series bound, beyond it and outside the tables.
#include "ui/graph/GraphData.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qtzgraph;

namespace {

// Checks the graph's data records by plain calls, with nothing drawn. Most of the index rules sit
// in one table of calls: each runs on its own container from threeSeries(), and fingerprint()
// taken before and after shows whether an ignored or refused call left a trace. The remaining
// tests follow longer sequences where earlier calls matter: clearing, adding series, measuring
// seconds from sample 0 and raising the counts. This moment is the time given to sample 0, from
// which the seconds are measured.
const OaDate kDataStart = OaDate::fromParts(2026, 5, 4, 10, 0, 0);

// Everything a member could change, as one text: an ignored or failing call
// leaves it as it was.
QString fingerprint(const GraphData &d)
{
    // The long tables are sampled, not copied whole: first and last sample, first and last mark
    // text, last mark time. These are cells that the ignored and refused writes in the table aim
    // at. A new case that aims at another cell needs that cell added here, or the comparison
    // cannot see a write to it.
    QStringList parts;
    // The loop includes the bound itself, because a spare record lies there behind the last
    // series. With three series it covers records 0 to 3, so a write that slips into record 3
    // shows up.
    for (int s = 0; s <= d.SeriesBound(); ++s) {
        const GraphSeries &r = d.series(s);
        parts << r.name << QString::number(r.color) << QString::number(r.visible) << QString::number(r.minY)
              << QString::number(r.maxY) << r.valueFormat << QString::number(r.highestWritten)
              << QString::number(r.samples[0]) << QString::number(r.samples[kMaxSamples])
              << QString::number(d.EventCount(s)) << QString::number(d.events(s).visible)
              << d.events(s).texts[0] << d.events(s).texts[kMaxEvents]
              << QString::number(d.events(s).markTime[kMaxEvents]);
    }
    // The control-level row is kept apart from the series, and event flags at or above the bound
    // land in it. Text 360 is the cell the table writes through indexes 3 and 1000.
    parts << QString::number(d.controlRow().visible) << d.controlRow().texts[360]
          << d.controlRow().texts[kMaxEvents] << QString::number(d.SampleCount())
          << QString::number(d.valueX(kMaxSamples).days());
    return parts.join(QLatin1Char('|'));
}

// The table's indexes rest on this layout: 0 to 2 are series, 3 is the bound with its spare
// record, and 4 and up lie beyond it. Another series here would shift the meaning of nearly every
// case. Sample 0 gets a time so that later times have an origin: sample 16360 set a minute later
// reads as second 60.
GraphData threeSeries()
{
    GraphData d;
    EXPECT_EQ(d.AddSample(QStringLiteral("A")), 0);
    EXPECT_EQ(d.AddSample(QStringLiteral("B")), 1);
    EXPECT_EQ(d.AddSample(QStringLiteral("C")), 2);
    d.setValueX(0, kDataStart);
    return d;
}

} // namespace

TEST(GraphData, NewAndClearedControlHoldTwoBlankRecords)
{
    GraphData d;
    // The first round sees a new container, the second the same one after Clear(), and both must
    // pass the same checks. What the first round leaves behind on purpose, such as the row's
    // visible flag, must therefore not disturb the second.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(d.SeriesBound(), 1);
        EXPECT_EQ(d.ValueName(0), QString());
        EXPECT_EQ(d.ValueName(1), QString());
        EXPECT_EQ(d.ValueColor(1), 0);
        // Index 1 lies at the bound: the control-level row.
        d.setEventFlag(1, 5, QStringLiteral("X"));
        EXPECT_EQ(d.controlRow().texts[5], QStringLiteral("X"));
        d.setEventVisible(1, true);
        EXPECT_TRUE(d.controlRow().visible);
        EXPECT_TRUE(d.EventVisible(1));
        // From here the state is filled with values other than the defaults, so that the checks
        // after Clear() can tell a reset from a value that was never set.
        d.AddSample(QStringLiteral("A"));
        d.setValueY(0, 3, 4.5f);
        d.setValueX(5, kDataStart);
        d.setSampleCount(9);
        d.cursorIndex = 7;
        d.readoutOffset = -3;
        d.Clear();
        // Clear drops series and row texts, keeps the time axis and the row's flag.
        EXPECT_EQ(d.SampleCount(), 0);
        EXPECT_EQ(d.cursorIndex, 0);
        EXPECT_EQ(d.readoutOffset, 0);
        EXPECT_EQ(d.valueX(5), kDataStart);
        EXPECT_EQ(d.controlRow().texts[5], QString());
        EXPECT_TRUE(d.controlRow().visible);
        // Record 0 can still be read after Clear(), but as a blank one: the 4.5 written above is
        // gone.
        EXPECT_EQ(d.valueY(0, 3), 0.0f);
    }
}

TEST(GraphData, EverySeriesKeepsTheIndexItWasAddedAt)
{
    GraphData d;
    // A first series without a name still takes record 0 for itself: the
    // next series is 1, so a trend whose slot 0 has no gas keeps every other
    // series under its own slot.
    EXPECT_EQ(d.AddSample(QString()), 0);
    // The bound stays at 1 because an empty container already has records 0 and 1, and the first
    // series only takes over record 0. Each later series raises the bound by one.
    EXPECT_EQ(d.SeriesBound(), 1);
    EXPECT_EQ(d.AddSample(QStringLiteral("A"), 0xFF, QStringLiteral("ppm"), 0.1f, QStringLiteral("#0.0")), 1);
    EXPECT_EQ(d.SeriesBound(), 2);
    EXPECT_EQ(d.ValueName(0), QString());
    EXPECT_EQ(d.AddSample(QStringLiteral("B")), 2);
    EXPECT_EQ(d.SeriesBound(), 3);

    // The call for this series stopped at the value format, so the full scale, the low-range
    // fields and both visible flags show what a new series gets by default: the series is shown,
    // its events are not.
    const GraphSeries &a = d.series(1);
    EXPECT_EQ(a.unit, QStringLiteral("ppm"));
    EXPECT_EQ(a.color, 0xFF);
    EXPECT_EQ(a.fullScale, 10.0f); // the default full scale
    EXPECT_EQ(a.lowValueFormat, QString());
    EXPECT_EQ(a.lowFullScale, 0.0f);
    EXPECT_TRUE(a.visible);
    EXPECT_FALSE(d.events(1).visible);

    // A record that already holds values keeps them, and an empty format
    // leaves the record's format as it is.
    d.setFormatY(3, QStringLiteral("#0.00"));
    d.setEventCount(3, 4);
    d.setMinY(2, 3); // series 2 exists
    // Series 0 to 2 exist, so record 3 was the spare one when its format and event count were set.
    // The new series moves into that record and takes over both, as it brings no format of its
    // own.
    EXPECT_EQ(d.AddSample(QStringLiteral("C")), 3);
    EXPECT_EQ(d.FormatY(3), QStringLiteral("#0.00"));
    EXPECT_EQ(d.EventCount(3), 4);
    // A repeated name is not merged with the earlier series: the second C gets record 4.
    EXPECT_EQ(d.AddSample(QStringLiteral("C"), 0, {}, 0, QStringLiteral("#0")), 4);

    // Cleared, the control starts again at record 0.
    d.Clear();
    EXPECT_EQ(d.AddSample(QString()), 0);
    EXPECT_EQ(d.AddSample(QStringLiteral("D")), 1);
}

TEST(GraphData, IndexRulesCaseByCase)
{
    // Ok means the call does not throw and its effect, if given, holds. Ignored means it returns
    // normally and the fingerprint is unchanged. Error means it throws GraphIndexError, again with
    // the fingerprint unchanged.
    enum Outcome { Ok, Ignored, Error };
    struct Case {
        const char *what;
        std::function<void(GraphData &)> call;
        Outcome outcome;
        std::function<bool(const GraphData &)> effect; // for Ok
    };
    const QString x = QStringLiteral("X");
    // With the bound at 3, negative indexes throw for reads and writes alike. At 3 the format,
    // event count and mark times go into the spare record, while colour, name, visibility, limits
    // and samples are dropped. At 4 the first group throws. The series index is judged before the
    // second one: valueY(3, 99999) is ignored although sample 16361 of a real series throws. Mark
    // 2048 can be read, but a write to it is ignored.
    const std::vector<Case> cases = {
        // reading
        {"EventFlag(3, 360) reads the row", [](GraphData &d) { d.EventFlag(3, 360); }, Ok, {}},
        {"EventFlag(0, 2048) reads", [](GraphData &d) { d.EventFlag(0, 2048); }, Ok, {}},
        {"EventFlag(0, 2049) read", [](GraphData &d) { d.EventFlag(0, 2049); }, Error, {}},
        {"EventFlag(1000, 2049) read", [](GraphData &d) { d.EventFlag(1000, 2049); }, Error, {}},
        {"EventFlag(-1, 0) read", [](GraphData &d) { d.EventFlag(-1, 0); }, Error, {}},
        {"ValueName(-1) read", [](GraphData &d) { d.ValueName(-1); }, Error, {}},
        {"SampleVisible(3) read", [](GraphData &d) { d.SampleVisible(3); }, Ok, {}},
        {"SampleVisible(4) read", [](GraphData &d) { d.SampleVisible(4); }, Error, {}},
        {"MinY(5) read", [](GraphData &d) { d.MinY(5); }, Error, {}},
        {"MaxY(3) read", [](GraphData &d) { d.MaxY(3); }, Ok, {}},
        {"FormatY(4) read", [](GraphData &d) { d.FormatY(4); }, Error, {}},
        {"EventCount(4) read", [](GraphData &d) { d.EventCount(4); }, Error, {}},
        {"PosYStp(3) read", [](GraphData &d) { d.PosYStp(3); }, Ok, {}},
        {"PosYStp(4) read", [](GraphData &d) { d.PosYStp(4); }, Error, {}},
        {"valueY(3, 16360) read", [](GraphData &d) { d.valueY(3, 16360); }, Ok, {}},
        {"valueY(4, 0) read", [](GraphData &d) { d.valueY(4, 0); }, Error, {}},
        {"valueY(0, 16361) read", [](GraphData &d) { d.valueY(0, 16361); }, Error, {}},
        {"EventX(3, 2048) read", [](GraphData &d) { d.EventX(3, 2048); }, Ok, {}},
        {"EventX(0, 2049) read", [](GraphData &d) { d.EventX(0, 2049); }, Error, {}},
        {"EventX(4, 0) read", [](GraphData &d) { d.EventX(4, 0); }, Error, {}},
        {"valueX(16361) read", [](GraphData &d) { d.valueX(16361); }, Error, {}},
        {"DataX(-1) read", [](GraphData &d) { d.DataX(-1); }, Error, {}},
        // writing
        {"EventFlag(3, 360) = X", [=](GraphData &d) { d.setEventFlag(3, 360, x); }, Ok,
         [](const GraphData &d) { return d.controlRow().texts[360] == QLatin1String("X"); }},
        {"EventFlag(1000, 360) = X", [=](GraphData &d) { d.setEventFlag(1000, 360, x); }, Ok,
         [](const GraphData &d) { return d.controlRow().texts[360] == QLatin1String("X"); }},
        {"EventFlag(1, 7) = X", [=](GraphData &d) { d.setEventFlag(1, 7, x); }, Ok,
         [](const GraphData &d) { return d.EventFlag(1, 7) == QLatin1String("X"); }},
        {"EventFlag(0, 2048) = X", [=](GraphData &d) { d.setEventFlag(0, 2048, x); }, Ignored, {}},
        {"EventFlag(1000, 5000) = X", [=](GraphData &d) { d.setEventFlag(1000, 5000, x); }, Ignored, {}},
        {"EventFlag(-1, 0) = X", [=](GraphData &d) { d.setEventFlag(-1, 0, x); }, Error, {}},
        {"EventFlag(0, -1) = X", [=](GraphData &d) { d.setEventFlag(0, -1, x); }, Error, {}},
        {"EventVisible(1000) = True", [](GraphData &d) { d.setEventVisible(1000, true); }, Ok,
         [](const GraphData &d) { return d.controlRow().visible && d.EventVisible(3); }},
        {"ValueColor(3) = 255", [](GraphData &d) { d.setValueColor(3, 255); }, Ignored, {}},
        {"ValueName(3) = X", [=](GraphData &d) { d.setValueName(3, x); }, Ignored, {}},
        {"SampleVisible(3) = True", [](GraphData &d) { d.setSampleVisible(3, true); }, Ignored, {}},
        {"MinY(5) = 10", [](GraphData &d) { d.setMinY(5, 10); }, Ignored, {}},
        {"MaxY(3) = 10", [](GraphData &d) { d.setMaxY(3, 10); }, Ignored, {}},
        {"MinY(-1) = 10", [](GraphData &d) { d.setMinY(-1, 10); }, Error, {}},
        {"FormatY(3) = #0 (the spare record)", [](GraphData &d) { d.setFormatY(3, QStringLiteral("#0")); },
         Ok, [](const GraphData &d) { return d.FormatY(3) == QLatin1String("#0"); }},
        {"FormatY(4) = #0", [](GraphData &d) { d.setFormatY(4, QStringLiteral("#0")); }, Error, {}},
        {"EventCount(3) = 2", [](GraphData &d) { d.setEventCount(3, 2); }, Ok,
         [](const GraphData &d) { return d.EventCount(3) == 2; }},
        {"EventCount(4) = 2", [](GraphData &d) { d.setEventCount(4, 2); }, Error, {}},
        {"valueY(3, 0) = 1", [](GraphData &d) { d.setValueY(3, 0, 1); }, Ignored, {}},
        {"valueY(3, 99999) = 1", [](GraphData &d) { d.setValueY(3, 99999, 1); }, Ignored, {}},
        {"valueY(0, 16361) = 1", [](GraphData &d) { d.setValueY(0, 16361, 1); }, Error, {}},
        {"valueY(0, 16360) = 1", [](GraphData &d) { d.setValueY(0, 16360, 1); }, Ok,
         [](const GraphData &d) { return d.valueY(0, 16360) == 1 && d.series(0).highestWritten == 16360; }},
        {"EventX(0, 2048) = t", [](GraphData &d) { d.setEventX(0, 2048, kDataStart); }, Ignored, {}},
        {"EventX(4, 0) = t", [](GraphData &d) { d.setEventX(4, 0, kDataStart); }, Error, {}},
        {"EventX(4, 5000) = t (series first)", [](GraphData &d) { d.setEventX(4, 5000, kDataStart); }, Error, {}},
        {"EventX(3, 0) = t (the spare record)", [](GraphData &d) { d.setEventX(3, 0, kDataStart); }, Ok,
         [](const GraphData &d) { return d.EventX(3, 0) == kDataStart; }},
        {"valueX(16361) = t", [](GraphData &d) { d.setValueX(16361, kDataStart); }, Error, {}},
        {"valueX(16360) = t", [](GraphData &d) { d.setValueX(16360, kDataStart.addSeconds(60)); }, Ok,
         [](const GraphData &d) { return d.Seconds(16360) == 60; }},
        {"DataX(16360) = t", [](GraphData &d) { d.setDataX(16360, kDataStart); }, Ignored, {}},
        {"DataX(-1) = t", [](GraphData &d) { d.setDataX(-1, kDataStart); }, Error, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh container for each case keeps the effect of one call from hiding or causing that
        // of the next.
        GraphData d = threeSeries();
        const QString before = fingerprint(d);
        if (c.outcome == Error) {
            EXPECT_THROW(c.call(d), GraphIndexError);
            // A refused call must check its indexes before it stores anything; a half-done write
            // would show here.
            EXPECT_EQ(fingerprint(d), before);
            continue;
        }
        EXPECT_NO_THROW(c.call(d));
        if (c.outcome == Ignored) {
            // Reading d again after the call also catches a write that went to a neighbouring
            // place, such as the control-level row.
            EXPECT_EQ(fingerprint(d), before);
        } else if (c.effect) {
            // Most reading cases give no effect, and calling an empty std::function would throw,
            // hence the test before it. For those cases it is enough that the read does not throw.
            EXPECT_TRUE(c.effect(d));
        }
    }
}

TEST(GraphData, ReadsBeyondTheLastSeries)
{
    GraphData d = threeSeries();
    d.setValueColor(3, 255);
    EXPECT_EQ(d.ValueColor(3), 0);
    EXPECT_EQ(d.ValueName(3), QString());
    // The dropped colour must not have created a fourth series.
    EXPECT_EQ(d.SeriesBound(), 3);
    d.setEventFlag(1, 2048, QStringLiteral("X"));
    // Mark 2048 of a real series reads as empty after the write, so the text was dropped without
    // an error.
    EXPECT_EQ(d.EventFlag(1, 2048), QString());
}

TEST(GraphData, WholeSecondsFromSampleZero)
{
    GraphData d;
    d.setValueX(0, kDataStart);
    const struct {
        double after;
        qint32 seconds;
    } cases[] = {{30, 30}, {29.6, 30}, {29.4, 29}, {0, 0}, {-12.6, -13}, {86400 * 2 + 1, 172801}};
    // Times round to the nearest whole second, before sample 0 too: -12.6 gives -13. Two days and
    // a second give 172801, so the count neither starts again at midnight nor fits in 16 bits.
    for (const auto &c : cases) {
        d.setValueX(1, kDataStart.addSeconds(c.after));
        EXPECT_EQ(d.Seconds(1), c.seconds) << c.after;
    }
    // Sample 0 has second 0 wherever it lies.
    d.setValueX(0, kDataStart.addSeconds(1000));
    EXPECT_EQ(d.Seconds(0), 0);
}

TEST(GraphData, DataXRaisesTheSampleCountOnly)
{
    GraphData d;
    d.setValueX(0, kDataStart);
    d.setSampleCount(3);
    d.setDataX(5, kDataStart.addSeconds(50));
    // The count rises from 3 to the index written, 5, and not to one above it.
    EXPECT_EQ(d.SampleCount(), 5);
    d.setDataX(4, kDataStart.addSeconds(40));
    EXPECT_EQ(d.SampleCount(), 5);
    // The lower index left the count alone, yet its time was stored.
    EXPECT_EQ(d.Seconds(4), 40);
    d.setValueX(9, kDataStart.addSeconds(90)); // valueX leaves the count alone
    EXPECT_EQ(d.SampleCount(), 5);
}

TEST(GraphData, EventMarksMeasureAgainstSampleZero)
{
    GraphData d;
    d.AddSample(QStringLiteral("A"));
    // Before the axis has a time: second 0 and no change of the count.
    d.setEventX(0, 3, kDataStart.addSeconds(20));
    EXPECT_EQ(d.events(0).markSeconds[3], 0);
    EXPECT_EQ(d.EventCount(0), 0);

    // Sample 0 needs its time before marks are set. The same write as above now gives second 20
    // and raises the count.
    d.setValueX(0, kDataStart);
    d.setEventX(0, 3, kDataStart.addSeconds(20));
    EXPECT_EQ(d.events(0).markSeconds[3], 20);
    EXPECT_EQ(d.EventCount(0), 3); // raised to the mark number, not one above
    d.setEventX(0, 1, kDataStart.addSeconds(10));
    EXPECT_EQ(d.EventCount(0), 3);
}

TEST(GraphData, HighestWrittenIndexOnlyGrows)
{
    GraphData d;
    d.AddSample(QStringLiteral("A"));
    d.setValueY(0, 10, 1);
    d.setValueY(0, 4, 1);
    // Samples may be written in any order: index 4 after index 10 leaves the mark at 10.
    EXPECT_EQ(d.series(0).highestWritten, 10);
}

// The marker for a missing value is compared without tolerance. The nearest single-precision
// numbers on either side of -0.01 count as readings, and so does zero.
TEST(GraphData, NoDataIsTheExactSingle)
{
    EXPECT_TRUE(IsNoData(-0.01f));
    EXPECT_FALSE(IsNoData(std::nextafter(-0.01f, 0.0f)));
    EXPECT_FALSE(IsNoData(std::nextafter(-0.01f, -1.0f)));
    EXPECT_FALSE(IsNoData(0.0f));
}
