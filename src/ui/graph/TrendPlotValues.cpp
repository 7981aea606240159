#include "ui/graph/TrendPlotValues.h"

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

float fullScaleOf(const Slot &s, SlotClass k, float v, qint16 unitCat, qint16 unitIr)
{
    if (v <= kNoValue)
        return s.fullScale;
    switch (k) {
    case SlotClass::DualRange:
        return unitIr == kRangeLel ? s.fullScaleLo : s.fullScale;
    case SlotClass::Cat:
        return unitCat == kRangeLel   ? 100.0f
               : unitCat == kRangeVol ? float(double(s.lel100) / 10000.0)
                                      : s.lel100;
    case SlotClass::Ordinary:
        break;
    }
    return s.fullScale;
}

} // namespace

SlotClass Slot::kind() const
{
    if (unitLo != unit)
        return SlotClass::DualRange;
    if (lel100 > 0)
        return SlotClass::Cat;
    return SlotClass::Ordinary;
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
    s.lowFormat = s.format;
    s.lowFullScale = slot.fullScaleLo;
    if (slotIndex == kTemperatureSlot) {
        s.lowFormat = modGasCommon::NumberFormat(slot.decimalsLo);
        return s;
    }
    switch (slot.kind()) {
    case SlotClass::DualRange:
        s.eightArguments = false;
        s.lowFormat.clear();
        s.lowFullScale = 0;
        if (unitIr == kRangeLel) {
            s.unit = slot.unitLo;
            s.fullScale = slot.fullScaleLo;
            s.resolution = slot.resolutionLo;
            s.format = modGasCommon::NumberFormat(slot.decimalsLo);
        }
        break;
    case SlotClass::Cat:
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

float PlotValue(const Slot &slot, float raw, TrendKind kind, qint16 unitCat, qint16 unitIr, bool rangeGas)
{
    if (kind == TrendKind::Interval && !slot.enabled)
        return qtzgraph::kNoData;
    const SlotClass k = slot.kind();
    double v = raw;
    const float fs = fullScaleOf(slot, k, raw, unitCat, unitIr);
    if (raw > kNoValue) {
        if (k == SlotClass::DualRange && unitIr != kRangeLel) {
            v = v / 100.0 * double(slot.lel100) / 10000.0;
            // Whole resolution steps, halves to the even step.
            if (slot.resolution > 0)
                v = std::nearbyint(v / double(slot.resolution)) * double(slot.resolution);
        } else if (k == SlotClass::Cat) {
            const QVariant t =
                modGasCommon::CombustibleDisplayValue(unitCat, double(raw), slot.lel100, false);
            if (isNumber(t))
                v = t.toDouble();
        }
    }
    if (v >= double(fs))
        return fs;
    if (v <= double(kNoValue))
        return qtzgraph::kNoData;

    int d = slot.decimals;
    if (k == SlotClass::DualRange)
        d = unitIr == kRangeLel ? slot.decimalsLo : slot.decimals;
    else if (k == SlotClass::Cat)
        d = unitCat == kRangeVol ? 2 : slot.decimals;
    else if (v < double(slot.fullScaleLo))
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
        if (!s.enabled || s.kind() != SlotClass::DualRange)
            continue;
        const float v = log.Value(g, kIrJudgeSample);
        if (v > kNoValue && v > s.fullScale)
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
    // The locale's medium date: day, abbreviated month and year.
    auto text = [](OaDate d) {
        const QDateTime t = d.toDateTime();
        return QLocale().toString(t.date(), QStringLiteral("dd-MMM-yy")) +
               t.toString(QStringLiteral(" hh:mm:ss"));
    };
    return modMain::LoadResText(kTextTitleBottom, QVariantList{text(first), text(last)});
}

void FillAlarmTrend(uclQtzGraph &graph, const clsAlarm &log, qint16 unitCat, qint16 unitIr)
{
    constexpr int kSeries = 7;
    std::array<Slot, kSeries> slotInfo;
    for (int c = 0; c < kSeries; ++c) {
        slotInfo[size_t(c)] = slotOf(log, c);
        AddSeries(graph,
                  SeriesOf(slotInfo[size_t(c)], c, unitCat, unitIr, modSettings::GraphColors[size_t(c)]));
    }
    graph.setTitleTop(TitleTop(RecordVariant::toText(log.GasBaseInfo(0)), kTextAlarmTrend));
    const qint64 n = std::min<qint64>(log.DataCount(), qtzgraph::kSamplePlaces);
    graph.setTitleBottom(TitleBottom(log.DateTimes(0), log.DateTimes(std::max<qint64>(n - 1, 0))));
    graph.setFormatX(QStringLiteral("hh:nn:ss"));
    for (int i = 0; i < int(n); ++i) {
        graph.setValueX(i, log.DateTimes(i));
        for (int c = 0; c < kSeries; ++c)
            graph.setValueY(
                c, i, PlotValue(slotInfo[size_t(c)], log.Value(c, i), TrendKind::Alarm, unitCat, unitIr));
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
