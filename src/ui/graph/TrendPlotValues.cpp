#include "ui/graph/TrendPlotValues.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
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

namespace TrendPlotValues {

namespace {

constexpr float kNoValue = -10000.0f;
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

} // namespace

bool HasGas(const QString &name)
{
    const QString n = name.trimmed();
    return !n.isEmpty() && n != modGasCommon::kNoGasName;
}

int DualRangeDecimals(const Slot &slot, bool secondRange)
{
    int d = secondRange ? slot.decimalsLo : slot.decimals;
    // The other range's step in the shown unit: the fewest decimals that
    // write it whole.
    const auto step = GasValueFormat::InUnit(secondRange ? slot.resolution : slot.resolutionLo,
                                             secondRange ? slot.unit : slot.unitLo, slot.lel100,
                                             secondRange ? slot.unitLo : slot.unit);
    if (!step || !(*step > 0))
        return d;
    for (d = std::max(d, 0); d < kMostDecimals; ++d) {
        const double scaled = *step * std::pow(10.0, d);
        if (scaled >= 1 && std::abs(scaled - std::nearbyint(scaled)) < 1e-3)
            break;
    }
    return d;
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
        // Labels and readout with the decimals of the range that holds the
        // shown unit: 5 %LEL reads 5 as the table writes it.
        s.format = modGasCommon::NumberFormat(second ? slot.decimalsLo : slot.decimals);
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
    if (s.eightArguments)
        graph.AddSample(s.name, s.colour, s.unit, s.resolution, s.format, s.fullScale, s.lowFormat,
                        s.lowFullScale);
    else
        graph.AddSample(s.name, s.colour, s.unit, s.resolution, s.format, s.fullScale);
}

void AddSlotSeries(uclQtzGraph &graph, const Slot &slot, int slotIndex, qint16 unitCat, qint16 unitIr)
{
    AddSeries(graph, SeriesOf(slot, slotIndex, unitCat, unitIr, modSettings::GraphColors[size_t(slotIndex)]));
    if (!slot.hasGas)
        graph.setSampleVisible(slotIndex, false);
}

float PlotValue(const Slot &slot, float raw, bool secondRange, TrendKind kind, qint16 unitCat, qint16 unitIr,
                bool rangeGas)
{
    // A value code is no reading: never a value and never the full scale,
    // whatever full scale the slot has (a slot without a gas has none).
    if (!slot.hasGas || (kind == TrendKind::Interval && !slot.enabled) || raw <= kNoValue ||
        modGasCommon::IsValueCode(raw))
        return qtzgraph::kNoData;
    const SlotClass k = slot.kind();
    double v = raw;
    float fs = slot.fullScale;
    int d = slot.decimals;
    switch (k) {
    case SlotClass::DualRange: {
        // The reading as logged, brought into the shown range's unit without
        // rounding; one that cannot be is not drawn at all.
        const bool second = ShowsSecondRange(slot, unitIr);
        const auto shown = GasValueFormat::InUnit(raw, secondRange ? slot.unitLo : slot.unit, slot.lel100,
                                                  second ? slot.unitLo : slot.unit);
        if (!shown)
            return qtzgraph::kNoData;
        v = *shown;
        fs = second ? slot.fullScaleLo : slot.fullScale;
        d = DualRangeDecimals(slot, second);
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
        break;
    }
    case SlotClass::Ordinary:
        break;
    }
    if (v >= double(fs))
        return fs;
    if (k == SlotClass::Ordinary && v < double(slot.fullScaleLo))
        d = slot.decimalsLo;

    if (kind == TrendKind::Interval) {
        if (rangeGas) {
            const QVariant t =
                modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
            if (!isNumber(t))
                return fs;
            return numberOf(modGasCommon::StatusText(t.toFloat(), d));
        }
        return numberOf(modGasCommon::StatusText(float(v), d));
    }
    if (k == SlotClass::Cat) {
        const QVariant t = modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
        return numberOf(isNumber(t) ? modGasCommon::StatusText(t.toFloat(), d) : t.toString());
    }
    return numberOf(modGasCommon::StatusText(float(v), d));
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
            graph.setValueY(c, i,
                            PlotValue(slotInfo[size_t(c)], log.Value(c, i), (flags >> c) & 1,
                                      TrendKind::Alarm, unitCat, unitIr));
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
