#pragma once
// What the browse panel's trend graph draws of a loaded interval or alarm
// trend, without any window: one series per channel (six gases and the
// temperature) with its class, unit, formats and full scale, the points on the
// shared time axis with their plotted values, the event marks, the titles and
// the zoom choices. The panel hands the result to the graph control. Slot
// classes, series and plot values are those every trend graph shares.

#include "shared/OaDate.h"
#include "ui/graph/DrawnSamples.h"
#include "ui/graph/TrendPlotValues.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

class clsAlarm;
class clsInterval;

namespace BrowseGraphPlot {

inline constexpr int kSeries = 7; // six gases and the temperature
inline constexpr int kGasChannels = 6;
inline constexpr int kTemperature = 6;
// Points the graph holds: sample places 0..16360.
inline constexpr int kPointCapacity = DrawnTrend::kPointCapacity;
// The graph's value of a point without data.
inline constexpr float kNoData = -0.01f;
// Index of the alarm moment in an alarm trend, and the sample one step after
// it that decides the IR range.
inline constexpr int kAlarmPoint = 360;
inline constexpr int kIrProbeSample = 361;

using Slot = TrendPlotValues::Slot;
using SlotClass = TrendPlotValues::SlotClass;

// The value a stored sample of a channel is drawn at (the rules every trend
// graph shares, the range-event channel taking no rule of its own here);
// secondRange is the sample's range flag of the channel.
float PlotValue(const Slot &slot, float stored, bool secondRange, TrendPlotValues::TrendKind kind,
                qint16 catUnit, qint16 irUnit);

// The zoom factors offered for a number of drawn points.
QStringList ZoomEntries(int points);

// The largest count, among the enabled gas channels, of samples with a value
// (a reading at least 0, or the over-range code; a value code is no
// reading, modGasCommon::IsNoReading); 0 when no channel is enabled.
qint64 CountPlotSamples(const clsInterval &log);

// The CAT unit an interval trend opens with: the first range event in
// channel order, then event order; ppm without one.
qint16 DefaultCatUnit(const clsInterval &log);
// The IR unit an alarm trend opens with: vol% when an enabled combustible IR
// channel reads above the full scale of its %LEL range one step after the
// alarm moment, else %LEL (TrendPlotValues::AlarmIrRange).
qint16 DefaultIrUnit(const clsAlarm &log);

// The samples of an interval trend that are drawn (the reduction every trend
// graph shares).
using DrawnTrend::DrawnSamples;

struct Mark {
    OaDate time;
    QString text;
};

struct TrendPlot {
    std::array<TrendPlotValues::Series, kSeries> series;
    std::array<SlotClass, kSeries> classes{};
    // The dual-range channels that the IR range options govern (their
    // channel mark lit, the IR frame shown).
    std::array<bool, kSeries> irOption{};
    std::array<bool, kSeries> enabled{}; // the log's channel switches
    std::vector<OaDate> x;               // the drawn points' times
    // Plotted values per series and point; a series without values (a
    // switched-off channel of an interval trend) is left empty.
    std::array<std::vector<float>, kSeries> y;
    // How the readout names each point's reading, beside y.
    std::array<std::vector<qtzgraph::PointReadout>, kSeries> readouts;
    // Per series, the points its line does not reach from the point before
    // (a value code lies between them that no point holds).
    std::array<std::vector<int>, kSeries> breaks;
    std::array<std::vector<Mark>, kGasChannels> marks;
    bool alarmMark = false; // "Alarm" at the alarm moment on the control row
    QString titleTop, titleBottom;
    // The log's sample count when its runs were more than the graph holds
    // and were reduced to fit it; 0 normally.
    qint64 reducedFrom = 0;
};

// The whole graph of an interval trend or an alarm trend in the given units.
TrendPlot PlotInterval(const clsInterval &log, qint16 catUnit, qint16 irUnit);
TrendPlot PlotAlarm(const clsAlarm &log, qint16 catUnit, qint16 irUnit);

} // namespace BrowseGraphPlot
