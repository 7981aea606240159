#pragma once
// What a trend graph shows of a stored trend, shared by every window that
// draws one (the trend search window on screen, the printed trend graph):
// the class of each gas slot, the series each slot becomes, the value each
// sample is plotted at in the chosen ranges, the two title lines, and the
// whole filling of an alarm trend. Windows add their own on-screen extras
// (check boxes, range frames, marks) around it.

#include "records/RecordVariant.h"
#include "shared/OaDate.h"
#include "ui/graph/GraphData.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <vector>

class clsAlarm;
class clsInterval;
class uclQtzGraph;

namespace TrendPlotValues {

// Range codes of the graph: the combustible gas in %LEL, ppm or vol%, and a
// dual-range gas in its range whose unit is %LEL, or, for any other code, in
// its range whose unit is vol% (see ShowsSecondRange).
inline constexpr qint16 kRangeLel = -10131;
inline constexpr qint16 kRangePpm = -10132;
inline constexpr qint16 kRangeVol = -10133;

// The alarm moment is sample 360 of an alarm trend; sample 361 is the one
// interval after it that the IR range is judged by.
inline constexpr int kAlarmSample = 360;
inline constexpr int kIrJudgeSample = 361;

enum class SlotClass {
    DualRange, // two units of its own: each value in the unit of the range it was logged in
    Cat,       // a real 100 %LEL concentration: values in ppm
    Ordinary,  // the rest, the temperature among them
};

// The fields of one slot (GasListInfo kinds 0, 1, 2, 3, 4, 10, 18 to 22).
struct Slot {
    QString name;
    float fullScale = 0, resolution = 0;
    int decimals = 0;
    QString unit;
    // A slot without a gas (no name) is never plotted, and never enabled.
    bool hasGas = false;
    bool enabled = false;
    float lel100 = 0;
    float fullScaleLo = 0, resolutionLo = 0;
    int decimalsLo = 0;
    QString unitLo;
    float lowerLimit = 0; // kind 26: a reading below minus this is under range

    SlotClass kind() const;
};

// A dual-range slot that the IR range options govern: one of its two ranges
// is in %LEL or in vol%. Any other dual-range slot (benzene in ppm and ppb)
// is drawn in one fixed unit, its first range's, whichever option is chosen,
// and takes no IR channel mark: an option captioned %LEL or vol% cannot name
// a range of it.
bool IrOptionSlot(const Slot &slot);

// The range of a dual-range slot that the graph shows with the IR option
// `unitIr` (-10131 captioned %LEL, any other code captioned vol%): the range
// whose unit text is the option's unit, whichever of the two that is; where
// neither range is in the option's unit, the range that is not in the other
// option's unit. A slot the options do not govern shows its first range.
bool ShowsSecondRange(const Slot &slot, qint16 unitIr);

// A slot's name names a gas: neither blank nor the name of a slot without gas.
bool HasGas(const QString &name);

template <class TrendLog>
Slot slotOf(const TrendLog &log, int slot)
{
    Slot s;
    s.name = log.GasListInfo(slot, 0).toString();
    s.fullScale = log.GasListInfo(slot, 1).toFloat();
    s.resolution = log.GasListInfo(slot, 2).toFloat();
    s.decimals = log.GasListInfo(slot, 3).toInt();
    s.unit = log.GasListInfo(slot, 4).toString();
    s.hasGas = HasGas(s.name);
    s.enabled = s.hasGas && RecordVariant::toYesNo(log.GasListInfo(slot, 10)).value_or(false);
    s.lel100 = log.GasListInfo(slot, 18).toFloat();
    s.fullScaleLo = log.GasListInfo(slot, 19).toFloat();
    s.resolutionLo = log.GasListInfo(slot, 20).toFloat();
    s.decimalsLo = log.GasListInfo(slot, 21).toInt();
    s.unitLo = log.GasListInfo(slot, 22).toString();
    s.lowerLimit = log.GasListInfo(slot, 26).toFloat();
    return s;
}

// The arguments of one AddSample call. A dual-range gas passes six of them
// (no low-range format and full scale), every other slot all eight.
struct Series {
    QString name;
    qint32 colour = 0;
    QString unit;
    float resolution = 0;
    QString format;
    float fullScale = 0;
    bool eightArguments = true;
    QString lowFormat;
    float lowFullScale = 0;
    // A gas with two units: the unit of the range not shown, which names a
    // reading that does not convert into the shown one.
    QString otherUnit;
};

// Slot 6 is the temperature, named "Temp." on the graph.
inline constexpr int kTemperatureSlot = 6;
Series SeriesOf(const Slot &slot, int slotIndex, qint16 unitCat, qint16 unitIr, qint32 colour);
void AddSeries(uclQtzGraph &graph, const Series &series);
// Series `slotIndex` of a slot in the program's graph colours. A slot without
// a gas keeps its series, so every series index stays its slot's, but it is
// not drawn.
void AddSlotSeries(uclQtzGraph &graph, const Slot &slot, int slotIndex, qint16 unitCat, qint16 unitIr);

enum class TrendKind { Interval, Alarm };

// The decimals a dual-range gas's points are placed with in its second range
// (or its first): the range's own, or more where a reading logged in the
// other range needs them to be drawn where it was logged (1 %LEL steps are
// 0.05 vol% at 50,000 ppm). Its labels keep the range's own.
int DualRangeDecimals(const Slot &slot, bool secondRange);
// The decimals a reading logged in the other range is named with in the
// readout when the slot shows its second range (or its first): its logged
// step in the shown unit (1 ppb is 0.001 ppm, 1 %LEL of methane 0.05 vol%).
int LoggedStepDecimals(const Slot &slot, bool secondRange);

// The text the tables list a sample of the slot with (GasValueFormat::
// SampleText): a combustible reading in the unit code `tableUnit`
// (GasValueFormat::kOwnUnit: as logged), any other as logged, in the unit of
// the range it was logged in, "OVER" ("over" in the second range) above that
// range, "-OVER" under it, and the marks of the value codes.
QString ListedText(const Slot &slot, float v, bool secondRange, int tableUnit);
// Whether a listed text is a word ("OVER", "over", "-OVER", "-----",
// "*****") rather than a number, with or without its unit.
bool IsListedWord(const QString &text);

// The range channel of an interval trend's table at a sample: the channel
// whose combustible readings the table lists in a unit code, the code of the
// latest range change before the sample (channel 0 in ppm before the first);
// the other channels are listed as logged.
struct TableRange {
    int channel = 0;
    int unitCode = kRangePpm;
    // The unit code the table lists channel `c`'s readings in.
    int unitOf(int c) const;
};
// The table's range channel at each of the given samples (in time order),
// as the table's walk of samples and events meets the range changes.
std::vector<TableRange> IntervalTableRanges(const clsInterval &log, const std::vector<qint64> &samples);

// A sample as a trend graph draws it: its plotted value and how the
// cursor's readout names it.
struct PlotPoint {
    float y = 0;
    qtzgraph::PointReadout readout;
};

// The value a sample v of the slot is plotted at: -0.01 for no data (no
// reading, modGasCommon::IsNoReading; a slot without a gas), the full scale
// for a reading at or above it, otherwise the reading in the chosen range
// with the range's decimals. A reading of a gas with two units that do not
// convert (no real 100 %LEL concentration) is drawn by its bare number,
// capped at the full scale of the range it was logged in, never at the
// shown range's (40 %LEL beside a 5.00 vol% range is drawn at 40).
// The readout names the reading as the table lists it: with the decimals
// of the range it was logged in, a reading converted from the other range
// with its logged step in the shown unit, one that does not convert with
// its own unit; a point drawn at a full scale with the table's whole text
// (ListedText: "OVER", or the logged reading with its unit), since the top
// line tells neither; and wherever the table lists a word for the sample
// ("OVER", "over", "-OVER", "*****"), that word, however the point is drawn.
// secondRange: the sample's range flag of the slot, the range whose unit v
// is logged in. rangeGas: an interval trend's slot that the latest range
// change named. tableUnit: the unit code the table lists a combustible
// reading of the sample in (TableRange::unitOf); none: the CAT unit shown.
PlotPoint PlotReading(const Slot &slot, float v, bool secondRange, TrendKind kind, qint16 unitCat,
                      qint16 unitIr, bool rangeGas = false, std::optional<int> tableUnit = std::nullopt);
float PlotValue(const Slot &slot, float v, bool secondRange, TrendKind kind, qint16 unitCat, qint16 unitIr,
                bool rangeGas = false);
// Writes a point of a series: its value and its readout.
void SetPoint(uclQtzGraph &graph, int series, int point, const PlotPoint &p);

// The IR range an alarm trend opens in: vol% when an enabled combustible
// dual-range gas with a %LEL range (and a real 100 %LEL concentration) reads,
// taken into %LEL, above the full scale of its %LEL range one interval after
// the alarm, so that its %LEL display would show nothing but its top line;
// else the range given.
qint16 AlarmIrRange(const clsAlarm &log, qint16 unitIr);

// "Data Browse (name) - kind" and "Sampling Date/Time: first to last".
QString TitleTop(const QString &logName, int kindText);
QString TitleBottom(OaDate first, OaDate last);

// The alarm trend onto a graph without series: the seven series in the given
// ranges, the titles, every sample at its own point and the sample count.
// Colours come from the program's graph colours.
void FillAlarmTrend(uclQtzGraph &graph, const clsAlarm &log, qint16 unitCat, qint16 unitIr);

// Zoom 1, the whole time range, automatic Y scaling, then a redraw.
void CloseView(uclQtzGraph &graph);

} // namespace TrendPlotValues
