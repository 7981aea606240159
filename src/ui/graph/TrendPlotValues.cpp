#include "ui/graph/TrendPlotValues.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/TrendVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace TrendPlotValues {

namespace {

constexpr int kTextTitleTop = 5602;    // "Data Browse (~1)"
constexpr int kTextTitleBottom = 5603; // "Sampling Date/Time: ~1 to ~2"
constexpr int kTextAlarmTrend = 5625;

// A plot text read back as its number; a text that is no number has no data.
float numberOf(const QString &text)
{
    bool ok = false;
    const double v = modMain::ParseNumberText(text, &ok);
    return ok ? float(v) : qtzgraph::kNoData;
}

bool isNumber(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.typeId() != QMetaType::QString;
}

// The most decimals a plot value keeps ("#0.000").
constexpr int kMostDecimals = 3;

// A range's decimals as the readout writes them; a count no range has (a
// column left empty) leaves the reading to the series' value formats.
qint8 readoutDecimals(int decimals)
{
    return decimals >= 0 && decimals <= 9 ? qint8(decimals) : qint8(-1);
}

} // namespace

bool HasGas(const QString &name)
{
    const QString n = name.trimmed();
    return !n.isEmpty() && n != modGasCommon::kNoGasName;
}

namespace {
// The other range's step in the shown range's unit; none where that step
// has no value there (no step, or units that do not convert).
std::optional<double> otherStep(const Slot &slot, bool secondRange)
{
    const auto step = GasValueFormat::InUnit(secondRange ? slot.resolution : slot.resolutionLo,
                                             secondRange ? slot.unit : slot.unitLo, slot.lel100,
                                             secondRange ? slot.unitLo : slot.unit);
    if (!step || !(*step > 0))
        return std::nullopt;
    return step;
}

// The fewest decimals, from `least` on, that write a step whole (at most
// three); -1 when none up to three does.
int wholeStepDecimals(double step, int least)
{
    for (int d = std::max(least, 0); d <= kMostDecimals; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (scaled >= 1 && std::abs(scaled - std::nearbyint(scaled)) < 1e-3)
            return d;
    }
    return -1;
}
} // namespace

int DualRangeDecimals(const Slot &slot, bool secondRange)
{
    const int own = secondRange ? slot.decimalsLo : slot.decimals;
    const auto step = otherStep(slot, secondRange);
    if (!step)
        return own;
    const int d = wholeStepDecimals(*step, own);
    return d < 0 ? std::max(own, kMostDecimals) : d;
}

int LoggedStepDecimals(const Slot &slot, bool secondRange)
{
    const auto step = otherStep(slot, secondRange);
    if (!step)
        return DualRangeDecimals(slot, secondRange);
    const int whole = wholeStepDecimals(*step, 0);
    if (whole >= 0)
        return whole;
    // A step no short decimal writes whole (0.01 vol% is 0.227 %LEL at
    // 44,000 ppm): the decimals that tell one step from the next.
    return std::clamp(int(std::ceil(-std::log10(*step) - 1e-9)), 0, kMostDecimals);
}

SlotClass Slot::kind() const
{
    // A blank or Null second-range unit names no unit: one unit, whatever
    // range a sample was logged in.
    if (GasValueFormat::TwoUnits(unit, unitLo))
        return SlotClass::DualRange;
    if (lel100 > 0)
        return SlotClass::Cat;
    return SlotClass::Ordinary;
}

namespace {
bool isLelUnit(const QString &u)
{
    return u == QLatin1String("%LEL");
}
bool isVolUnit(const QString &u)
{
    return u == QLatin1String("vol%") || u == QLatin1String("%");
}
} // namespace

bool IrOptionSlot(const Slot &slot)
{
    return slot.kind() == SlotClass::DualRange &&
           (isLelUnit(slot.unit) || isLelUnit(slot.unitLo) || isVolUnit(slot.unit) || isVolUnit(slot.unitLo));
}

bool ShowsSecondRange(const Slot &slot, qint16 unitIr)
{
    if (!IrOptionSlot(slot))
        return false;
    const bool lel = unitIr == kRangeLel;
    const bool wantedFirst = lel ? isLelUnit(slot.unit) : isVolUnit(slot.unit);
    const bool wantedSecond = lel ? isLelUnit(slot.unitLo) : isVolUnit(slot.unitLo);
    if (wantedSecond != wantedFirst)
        return wantedSecond;
    // Neither range in the option's unit (or both, "vol%" and "%"): the one
    // the other option does not show.
    return lel ? !isVolUnit(slot.unitLo) : !isLelUnit(slot.unitLo);
}

Series SeriesOf(const Slot &slot, int slotIndex, qint16 unitCat, qint16 unitIr, qint32 colour)
{
    Series s;
    s.name = slotIndex == kTemperatureSlot ? QStringLiteral("Temp.") : slot.name;
    s.colour = colour;
    s.unit = slot.unit;
    s.resolution = slot.resolution;
    s.format = modGasCommon::NumberFormat(slot.decimals);
    s.fullScale = slot.fullScale;
    // Below the second range's full scale a reading is plotted with that
    // range's decimals (PlotValue), and the readout writes it so: 25.5 ppm
    // logged in a second range of 0.1 steps reads 25.5, not 26.
    s.lowFormat = modGasCommon::NumberFormat(slot.decimalsLo);
    s.lowFullScale = slot.fullScaleLo;
    if (slotIndex == kTemperatureSlot)
        return s;
    switch (slot.kind()) {
    case SlotClass::DualRange: {
        s.eightArguments = false;
        s.lowFormat.clear();
        s.lowFullScale = 0;
        const bool second = ShowsSecondRange(slot, unitIr);
        if (second) {
            s.unit = slot.unitLo;
            s.fullScale = slot.fullScaleLo;
            s.resolution = slot.resolutionLo;
        }
        // Labels with the decimals of the range that holds the shown unit;
        // a reading that does not convert into it is named with its own.
        s.format = modGasCommon::NumberFormat(second ? slot.decimalsLo : slot.decimals);
        s.otherUnit = modGasCommon::StoredUnit(second ? slot.unit : slot.unitLo);
        break;
    }
    case SlotClass::Cat:
        s.lowFormat = s.format;
        if (unitCat == kRangeLel) {
            s.unit = QStringLiteral("%LEL");
            s.fullScale = 100;
        } else if (unitCat == kRangeVol) {
            s.unit = QStringLiteral("vol%");
            s.fullScale = float(double(slot.lel100) / 10000.0);
            s.resolution = 0.01f;
            s.format = s.lowFormat = modGasCommon::NumberFormat(2);
        } else {
            s.unit = QStringLiteral("ppm");
            s.fullScale = slot.lel100;
        }
        break;
    case SlotClass::Ordinary:
        break;
    }
    return s;
}

void AddSeries(uclQtzGraph &graph, const Series &s)
{
    const qint32 index = s.eightArguments
                             ? graph.AddSample(s.name, s.colour, s.unit, s.resolution, s.format, s.fullScale,
                                               s.lowFormat, s.lowFullScale)
                             : graph.AddSample(s.name, s.colour, s.unit, s.resolution, s.format, s.fullScale);
    graph.setOtherUnit(index, s.otherUnit);
}

void AddSlotSeries(uclQtzGraph &graph, const Slot &slot, int slotIndex, qint16 unitCat, qint16 unitIr)
{
    AddSeries(graph, SeriesOf(slot, slotIndex, unitCat, unitIr, modSettings::GraphColors[size_t(slotIndex)]));
    if (!slot.hasGas)
        graph.setSampleVisible(slotIndex, false);
}

QString ListedText(const Slot &slot, float v, bool secondRange, int tableUnit)
{
    GasValueFormat::Channel c;
    c.fullScale = slot.fullScale;
    c.decimals = slot.decimals;
    c.unit = slot.unit;
    c.fullScaleLo = slot.fullScaleLo;
    c.decimalsLo = slot.decimalsLo;
    c.unitLo = slot.unitLo;
    c.lel100 = slot.lel100;
    c.lowerLimit = slot.lowerLimit;
    return GasValueFormat::SampleText(c, v, secondRange, tableUnit);
}

bool IsListedWord(const QString &text)
{
    if (text.isEmpty())
        return false;
    bool number = false;
    modMain::ParseNumberText(text.section(QLatin1Char(' '), 0, 0), &number);
    return !number;
}

int TableRange::unitOf(int c) const
{
    return c == channel ? unitCode : GasValueFormat::kOwnUnit;
}

std::vector<TableRange> IntervalTableRanges(const clsInterval &log, const std::vector<qint64> &samples)
{
    // The table walks samples and events in time order, an event before a
    // sample of a later second only (clsInterval::getOrder); a range change
    // names the last of channels 0 to 5 whose code it carries.
    std::vector<TableRange> ranges;
    ranges.reserve(samples.size());
    TableRange now;
    qint64 e = 0;
    const qint64 events = log.EventCount();
    for (qint64 i : samples) {
        const qint64 at = TrendVariant::wholeSeconds(log.sample(i).DateTimes);
        for (; e < events && TrendVariant::wholeSeconds(log.event(e).DateTimes) < at; ++e) {
            const auto &codes = log.event(e).Codes;
            for (int c = 0; c < 6; ++c) {
                const float code = codes[size_t(c)];
                if (code == float(kRangeLel) || code == float(kRangePpm) || code == float(kRangeVol))
                    now = {c, int(code)};
            }
        }
        ranges.push_back(now);
    }
    return ranges;
}

namespace {
// Whether the table may list a word for the sample rather than a number:
// false only where it surely lists a number (a reading at or above 0, a
// step clear of its range's top or of the 100 %LEL concentration), so that
// a long trend formats only the few samples near an edge.
bool mayListWord(const Slot &slot, float v, bool secondRange, int tableUnit)
{
    if (modGasCommon::IsNoReading(v) || !(v >= 0))
        return true;
    const bool combustible = slot.kind() == SlotClass::Cat && tableUnit != GasValueFormat::kOwnUnit;
    const double top = combustible ? slot.lel100 : secondRange ? slot.fullScaleLo : slot.fullScale;
    return !(double(v) < top - 1.0);
}

PlotPoint plotReading(const Slot &slot, float raw, bool secondRange, TrendKind kind, qint16 unitCat,
                      qint16 unitIr, bool rangeGas, int listedUnit)
{
    const SlotClass k = slot.kind();
    double v = raw;
    float fs = slot.fullScale;
    bool hasTop = true;
    int d = slot.decimals;
    // The readout names the reading with the decimals of the range it was
    // logged in, as the table lists it (CO logged as 25 reads 25).
    qtzgraph::PointReadout readout{readoutDecimals(secondRange ? slot.decimalsLo : slot.decimals), false, {}};
    switch (k) {
    case SlotClass::DualRange: {
        // The reading as logged, brought into the shown range's unit without
        // rounding. Where the two units do not convert (%LEL without a real
        // 100 %LEL concentration) it is drawn by its bare number, with its
        // own range's decimals, and the readout names its unit.
        const bool second = ShowsSecondRange(slot, unitIr);
        fs = second ? slot.fullScaleLo : slot.fullScale;
        const auto shown = GasValueFormat::InUnit(raw, secondRange ? slot.unitLo : slot.unit, slot.lel100,
                                                  second ? slot.unitLo : slot.unit);
        if (!shown) {
            // Its own range's full scale is the only one that tells its
            // reading's top: the shown range's is of another unit.
            d = secondRange ? slot.decimalsLo : slot.decimals;
            fs = secondRange ? slot.fullScaleLo : slot.fullScale;
            readout.ownUnit = true;
            // A range without a full scale of its own caps nothing.
            hasTop = fs > 0;
            break;
        }
        v = *shown;
        d = DualRangeDecimals(slot, second);
        // A reading of the shown range keeps that range's decimals; one of
        // the other range its logged step in the shown unit (40 ppb reads
        // 0.040 ppm, 5 %LEL of methane 0.25 vol%).
        const int shownDecimals = second ? slot.decimalsLo : slot.decimals;
        readout.decimals =
            readoutDecimals(secondRange == second ? shownDecimals : LoggedStepDecimals(slot, second));
        break;
    }
    case SlotClass::Cat: {
        fs = unitCat == kRangeLel   ? 100.0f
             : unitCat == kRangeVol ? float(double(slot.lel100) / 10000.0)
                                    : slot.lel100;
        const QVariant t = modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
        if (isNumber(t))
            v = t.toDouble();
        d = unitCat == kRangeVol ? 2 : slot.decimals;
        // The table lists a combustible reading in whole %LEL or ppm, or in
        // hundredths of vol%.
        readout.decimals = readoutDecimals(unitCat == kRangeVol ? 2 : 0);
        break;
    }
    case SlotClass::Ordinary:
        // Below the second range's full scale a reading is placed with that
        // range's decimals; a reading logged in the second range always is.
        if (secondRange || v < double(slot.fullScaleLo))
            d = slot.decimalsLo;
        break;
    }
    // On the top line the drawn point no longer tells the reading: the
    // readout gives the sample as the table lists it.
    const auto onTopLine = [&] {
        readout.text = ListedText(slot, raw, secondRange, listedUnit);
        return PlotPoint{fs, readout};
    };
    if (hasTop && v >= double(fs))
        return onTopLine();

    if (kind == TrendKind::Interval) {
        if (rangeGas) {
            const QVariant t =
                modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
            if (!isNumber(t))
                return onTopLine();
            return {numberOf(modGasCommon::StatusText(t.toFloat(), d)), readout};
        }
        return {numberOf(modGasCommon::StatusText(float(v), d)), readout};
    }
    if (k == SlotClass::Cat) {
        const QVariant t = modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
        return {numberOf(isNumber(t) ? modGasCommon::StatusText(t.toFloat(), d) : t.toString()), readout};
    }
    return {numberOf(modGasCommon::StatusText(float(v), d)), readout};
}
} // namespace

PlotPoint PlotReading(const Slot &slot, float raw, bool secondRange, TrendKind kind, qint16 unitCat,
                      qint16 unitIr, bool rangeGas, std::optional<int> tableUnit)
{
    if (!slot.hasGas || (kind == TrendKind::Interval && !slot.enabled))
        return {qtzgraph::kNoData, {}};
    const int listedUnit = tableUnit.value_or(int(unitCat));
    // Where the table lists a word for the sample, the readout gives it: the
    // drawn point cannot tell "OVER" from a reading (120 %LEL drawn at 6.00
    // vol%), nor "-OVER" from a reading below 0.
    QString word;
    if (mayListWord(slot, raw, secondRange, listedUnit)) {
        QString listed = ListedText(slot, raw, secondRange, listedUnit);
        if (IsListedWord(listed))
            word = std::move(listed);
    }
    // A value code is no reading: never a value and never the full scale,
    // whatever full scale the slot has (a slot without a gas has none).
    if (modGasCommon::IsNoReading(raw))
        return {qtzgraph::kNoData, {-1, false, word}};
    PlotPoint p = plotReading(slot, raw, secondRange, kind, unitCat, unitIr, rangeGas, listedUnit);
    if (!word.isEmpty())
        p.readout.text = word;
    return p;
}

float PlotValue(const Slot &slot, float raw, bool secondRange, TrendKind kind, qint16 unitCat, qint16 unitIr,
                bool rangeGas)
{
    return PlotReading(slot, raw, secondRange, kind, unitCat, unitIr, rangeGas).y;
}

void SetPoint(uclQtzGraph &graph, int series, int point, const PlotPoint &p)
{
    graph.setValueY(series, point, p.y);
    graph.setReadout(series, point, p.readout);
}

qint16 AlarmIrRange(const clsAlarm &log, qint16 unitIr)
{
    for (int g = 0; g < 6; ++g) {
        const Slot s = slotOf(log, g);
        // Only a combustible gas with a %LEL range has an IR range to open
        // in: a two-unit gas without a 100 %LEL concentration (benzene in ppm
        // and ppb) opens as any other.
        if (!s.enabled || !IrOptionSlot(s) || !(s.lel100 > 0))
            continue;
        const bool lelSecond = isLelUnit(s.unitLo);
        if (!lelSecond && !isLelUnit(s.unit))
            continue;
        const float v = log.Value(g, kIrJudgeSample);
        const bool second = (log.LoFlag(kIrJudgeSample) >> g) & 1;
        // The reading as logged, in %LEL exactly, against the %LEL range's
        // full scale: above it the %LEL graph would only show its top line.
        const auto lel =
            GasValueFormat::InUnit(v, second ? s.unitLo : s.unit, s.lel100, QStringLiteral("%LEL"));
        if (lel && *lel > double(lelSecond ? s.fullScaleLo : s.fullScale))
            return kRangeVol;
    }
    return unitIr;
}

QString TitleTop(const QString &logName, int kindText)
{
    return modMain::LoadResText(kTextTitleTop, QVariantList{logName}) + QStringLiteral(" - ") +
           modMain::LoadResText(kindText);
}

QString TitleBottom(OaDate first, OaDate last)
{
    // The date in the reader's medium form, whose whole year no reader
    // takes for the day, then the time.
    auto text = [](OaDate d) {
        return modMain::MediumDateText(d) + d.toDateTime().toString(QStringLiteral(" hh:mm:ss"));
    };
    return modMain::LoadResText(kTextTitleBottom, QVariantList{text(first), text(last)});
}

void FillAlarmTrend(uclQtzGraph &graph, const clsAlarm &log, qint16 unitCat, qint16 unitIr)
{
    constexpr int kSeries = 7;
    std::array<Slot, kSeries> slotInfo;
    for (int c = 0; c < kSeries; ++c) {
        slotInfo[size_t(c)] = slotOf(log, c);
        AddSlotSeries(graph, slotInfo[size_t(c)], c, unitCat, unitIr);
    }
    graph.setTitleTop(TitleTop(RecordVariant::toText(log.GasBaseInfo(0)), kTextAlarmTrend));
    const qint64 n = std::min<qint64>(log.DataCount(), qtzgraph::kSamplePlaces);
    graph.setTitleBottom(TitleBottom(log.DateTimes(0), log.DateTimes(std::max<qint64>(n - 1, 0))));
    graph.setFormatX(QStringLiteral("hh:nn:ss"));
    for (int i = 0; i < int(n); ++i) {
        graph.setValueX(i, log.DateTimes(i));
        const qint16 flags = log.LoFlag(i);
        for (int c = 0; c < kSeries; ++c)
            SetPoint(graph, c, i,
                     PlotReading(slotInfo[size_t(c)], log.Value(c, i), (flags >> c) & 1, TrendKind::Alarm,
                                 unitCat, unitIr));
    }
    graph.setSampleCount(qint16(n));
}

void CloseView(uclQtzGraph &graph)
{
    graph.setZoom(1);
    graph.setMinX(0);
    graph.setMaxX(0);
    graph.setMinY(0.0f);
    graph.setMaxY(0.0f);
    graph.Refresh();
}

} // namespace TrendPlotValues
