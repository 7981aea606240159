/*
 * Turns the samples held in GraphData into ranges, scales and windows, then uses these to convert
 * between data and plot positions and to answer cursor and event queries. AutoRangeY must run
 * before ScaleY, because the scale is derived from the range. ApplyZoom stores the factor that
 * ScrollWindow later divides by, and both write minX and maxX, which the X conversions,
 * SearchEvent and CursorIntoWindow read. All state lives in the GraphData passed in, so results
 * depend on what earlier calls left there.
 */
#include "ui/graph/GraphScale.h"

#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace qtzgraph {

namespace {

// A sample of the trend the graph holds: a window never ends past its last
// sample, where a slot holds no time of this trend (0, or a time of a longer
// trend shown before).
int trendSample(const GraphData &d, double k)
{
    // With no samples the count less one is -1, which the clamp lifts to slot 0.
    const int last = std::clamp(int(d.SampleCount()) - 1, 0, int(kMaxSamples));
    return int(std::clamp(k, 0.0, double(last)));
}

// The next multiple of the step beyond 1.2 x the extreme, rounded; a rounded
// value that is already a multiple still gets one step more.
float stepAbove(double extreme, int step)
{
    const qint64 r = qint64(RoundHalfEven(1.2 * extreme));
    // With step 10, an extreme of 45 gives 54 and then 60, while 50 gives 60 and then 70.
    return float((r / step + 1) * step);
}

} // namespace

void AutoRangeY(GraphData &d)
{
    const int count = d.UsedSamples();
    for (int s = 0; s < d.SeriesBound(); ++s) {
        GraphSeries &r = d.series(s);
        const int step = r.fullScale >= 10 ? 10 : 1;
        const float *v = r.samples.data();
        // A maxY of 0 means the range is unset; only then is the lower end sought. A range
        // completed here with a maxY above 0 is kept by later calls until maxY is set back to 0.
        if (r.maxY == 0) {
            float m = 1e11f;
            for (int k = 0; k < count; ++k)
                m = std::min(m, v[k]);
            if (m >= kNoData)
                r.minY = 0; // no negative values, or only no-data marks below 0
            else
                // Mirrors the top of the range: one step beyond 1.2 x the
                // lowest value, so a negative excursion keeps the same headroom
                // from the frame as the highest value has.
                r.minY = -stepAbove(-double(m), step);
        }
        // Runs after minY is settled, so a preset top that is not above the bottom is replaced
        // too. Without samples both ends become 0.
        if (r.maxY <= 0 || !(r.minY < r.maxY)) {
            float m = -1e11f;
            for (int k = 0; k < count; ++k)
                m = std::max(m, v[k]);
            r.maxY = m <= kNoData ? 0.0f : stepAbove(double(m), step);
        }
        r.stepY = (r.maxY - r.minY) / 10;
    }
}

void ScaleY(GraphData &d)
{
    for (int s = 0; s < d.SeriesBound(); ++s) {
        GraphSeries &r = d.series(s);
        // A flat range gets scale 0 instead of a division by zero; yData tests for that 0 before
        // dividing.
        r.scaleY = r.maxY != r.minY ? d.plot.height / (r.maxY - r.minY) : 0.0f;
    }
}

void AutoScaleY(GraphData &d)
{
    AutoRangeY(d);
    ScaleY(d);
}

std::optional<ScrollSettings> ApplyZoom(GraphData &d, int zoom)
{
    // Returns before the zoom is stored, so the previous factor and window stay as they were.
    if (d.SampleCount() < 2)
        return std::nullopt;
    // A factor of 0 would divide by zero below; the zoom list never offers it.
    const int z = std::max(zoom, 1);
    d.zoom = qint16(z);
    const double c = d.SampleCount();
    ScrollSettings s;
    s.visible = z > 1;
    // For 100 samples at zoom 4 the maximum is 100 - 25 - 1 = 74 and the large step 24.
    // ScrollWindow at position 74 then ends at 25 + 74 = 99, the last sample.
    s.maximum = std::max(0, int(RoundHalfEven(c - c / z - 1)));
    s.largeStep = std::max(0, int(RoundHalfEven(c / z - 1)));
    d.minX = 0;
    d.maxX = float(d.Seconds(trendSample(d, RoundHalfEven(c / z - 1))));
    return s;
}

void ScrollWindow(GraphData &d, int position)
{
    const double c = d.SampleCount();
    // Keeps the division below defined while the stored zoom is still 0.
    const int z = std::max<int>(d.zoom, 1);
    d.minX = float(d.Seconds(trendSample(d, position)));
    d.maxX = float(d.Seconds(trendSample(d, RoundHalfEven(c / z + position))));
}

float xPos(const GraphData &d, float seconds)
{
    return (seconds - d.minX) * d.scaleX + d.plot.left;
}

float yPos(const GraphData &d, float value, int s)
{
    const GraphSeries &r = d.series(s);
    // Device y grows downwards, so minY lies on the plot's bottom edge and larger values move up
    // from it.
    return d.plot.top + d.plot.height - (value - r.minY) * r.scaleY;
}

float xData(const GraphData &d, float x)
{
    // A scale of 0 has no inverse, so every x reads as the window's left edge.
    if (d.scaleX == 0)
        return d.minX;
    return (x - d.plot.left) / d.scaleX + d.minX;
}

float yData(const GraphData &d, float y, int s)
{
    const GraphSeries &r = d.series(s);
    if (r.scaleY == 0)
        return r.minY;
    return (d.plot.top + d.plot.height - y) / r.scaleY + r.minY;
}

int FindSampleIndex(const GraphData &d, float seconds)
{
    const qint32 *sec = d.secondsData();
    if (!(seconds > float(sec[0])))
        return 0;
    const int count = d.UsedSamples();
    // The comparison is strict: with samples at 0, 10 and 20 seconds, a time of 10 gives index 2,
    // not 1.
    for (int k = 0; k < count; ++k) {
        if (float(sec[k]) > seconds)
            return k;
    }
    // Without samples there is no last one: sample 0 keeps every caller in the table.
    return std::max(count - 1, 0);
}

FoundEvent SearchEvent(const GraphData &d, float seconds, qint32 y)
{
    float bestDistance = 99999999.0f;
    float bestRow = 99999999.0f;
    FoundEvent best;
    if (d.minX <= seconds && seconds <= d.maxX) {
        for (int s = 0; s < d.SeriesBound(); ++s) {
            const GraphEventList &list = d.events(s);
            const int count = std::clamp<int>(d.EventCount(s), 0, kEventPlaces);
            const float rowDistance = std::fabs(list.rowPosition - float(y));
            for (int j = 0; j < count; ++j) {
                if (list.texts[j].isEmpty())
                    continue;
                const float distance = std::fabs(float(list.markSeconds[j]) - seconds);
                const bool nearer = distance < bestDistance;
                // An equally distant mark wins only by a nearer row; on a full tie the earlier one
                // found stays.
                if (!nearer && !(distance == bestDistance && rowDistance < bestRow))
                    continue;
                best = {OaDate(list.markTime[j]), list.texts[j]};
                if (nearer)
                    bestDistance = float(RoundHalfEven(distance));
                bestRow = float(RoundHalfEven(rowDistance));
            }
        }
    }
    // A mark must lie within a fortieth of the window: under 10 seconds for a window of 400. When
    // no mark was found, the starting distance is meant to fail this test.
    if ((d.maxX - d.minX) / 40 > bestDistance && bestRow < 180)
        return best;
    return {};
}

GraphColor BlendColor(GraphColor first, GraphColor second, double weight)
{
    GraphColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (first >> shift) & 0xFF;
        const int b = (second >> shift) & 0xFF;
        const int channel = int(RoundHalfEven((a - b) * weight + b));
        // A weight outside 0 to 1 can push a channel out of its byte; the clamp keeps it from
        // spilling into the neighbouring channel.
        result |= GraphColor(std::clamp(channel, 0, 255)) << shift;
    }
    return result;
}

int SplitIndex(int seriesBound)
{
    return int(RoundHalfEven(seriesBound / 2.0));
}

int CursorIntoWindow(const GraphData &d, int cursor)
{
    const int count = d.UsedSamples();
    if (count == 0)
        return 0;
    const qint32 *sec = d.secondsData();
    // This bounds only the table access; the slot may lie past the last sample, and the final
    // clamp brings the result back among the samples.
    int c = std::clamp(cursor, 0, kMaxSamples);
    // The sample at the edge, or the last one before it when the edge falls
    // between two samples.
    auto land = [&](float edge) {
        int k = count - 1;
        for (int i = 0; i < count; ++i) {
            if (float(sec[i]) > edge) {
                k = i;
                break;
            }
        }
        if (edge > float(sec[k]) && k < kMaxSamples)
            ++k;
        // Steps back from the first later sample: with samples at 0, 10 and 20, an edge of 15
        // finds index 2 and lands on 1. An edge before sample 0 gives -1, which the final clamp
        // lifts to 0.
        if (edge < float(sec[k]))
            --k;
        return k;
    };
    if (float(sec[c]) < d.minX)
        c = land(d.minX);
    else if (float(sec[c]) > d.maxX)
        c = land(d.maxX);
    return std::clamp(c, 0, count - 1);
}

QString FormatValue(float value, const QString &format)
{
    if (format.isEmpty())
        return modGasCommon::FormatNumber(value, -1);
    const int point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    // Only zeros before the point demand digits: "##0.0" asks for one integer digit and one
    // decimal.
    const int intDigits = int(format.left(point < 0 ? format.size() : point).count(QLatin1Char('0')));
    QString text = modMain::FormatFixed(value, decimals);
    // Leading zeros up to the pattern's required integer digits.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int start = negative ? 1 : 0;
    int have = 0;
    while (start + have < text.size() && text.at(start + have).isDigit())
        ++have;
    // The zeros go in after the sign, so -7.5 in "000.0" becomes -007.5.
    if (have < intDigits)
        text.insert(start, QString(intDigits - have, QLatin1Char('0')));
    return text;
}

QString CursorReadout(GraphData &d, int cursor)
{
    // In Qt's notation MM is the month and mm the minutes, so the case matters.
    static const QString qtFormat = QStringLiteral("MM/dd hh:mm:ss");
    static const QString crlf = QStringLiteral("\r\n");
    QString text = QLatin1Char('[') + QLocale().toString(d.valueX(cursor).toDateTime(), qtFormat) +
                   QLatin1Char(']') + crlf;
    for (int s = 0; s < d.SeriesBound(); ++s) {
        GraphSeries &r = d.series(s);
        if (!r.visible)
            continue;
        if (r.valueFormat.isEmpty())
            r.valueFormat = QStringLiteral("##0.0");
        // The cursor is used as an index without a check, so callers must pass one inside the
        // sample table.
        const float v = r.samples[cursor];
        const PointReadout form = r.readout(cursor);
        QString value;
        // A point without data may still have the table's word ("*****").
        if (!form.text.isEmpty())
            value = form.text;
        else if (IsNoData(v))
            value = QStringLiteral("-----");
        else if (form.decimals >= 0)
            value = modMain::FormatFixed(v, int(form.decimals));
        else
            value = FormatValue(v, v < r.lowFullScale ? r.lowValueFormat : r.valueFormat);
        // The unit follows numbers only; a table's word or the dashes stand alone.
        if (form.ownUnit && form.text.isEmpty() && !IsNoData(v))
            value += QLatin1Char(' ') + r.otherUnit;
        text += r.name + QStringLiteral(" : ") + value + crlf;
    }
    return text;
}

bool ArrowKey(GraphData &d, int keyCode, int shift, int innerHeight)
{
    const bool shifted = (shift & kShiftMask) != 0;
    const int step = shifted ? 10 : 1;
    const int count = d.SampleCount();
    switch (keyCode) {
    case kKeyLeft:
        if (shifted ? d.cursorIndex >= 10 : d.cursorIndex > 0) {
            d.cursorIndex -= step;
            return true;
        }
        return false;
    case kKeyRight:
        // With 100 samples a shifted step is taken up to cursor 88, landing on 98; from 89 on the
        // cursor stays.
        if (shifted ? d.cursorIndex < count - 11 : d.cursorIndex < count - 1) {
            d.cursorIndex += step;
            return true;
        }
        return false;
    case kKeyUp:
        // The limit is tested before the step, so a shifted step can carry the offset past it by
        // less than 10.
        if (d.readoutOffset > -innerHeight) {
            d.readoutOffset -= step;
            return true;
        }
        return false;
    case kKeyDown:
        if (d.readoutOffset < innerHeight) {
            d.readoutOffset += step;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace qtzgraph
