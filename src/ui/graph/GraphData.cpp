/*
 * Stores the trend graph's axis times, series samples and event marks, and turns times into whole
 * seconds from axis sample 0 for the drawing to place. The series tables keep one spare record
 * past the last series, and AddSample fills it and appends a new one. Most setters ignore a series
 * index at or past that spare, while a negative index throws. Sample 0 of the axis has to be set
 * before other samples and marks, because their seconds are counted when they are stored and not
 * recounted when sample 0 changes.
 */
#include "ui/graph/GraphData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qtzgraph {

// For example 2.5 gives 2, while 3.5 gives 4.
double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is to nearest-even.
    return std::nearbyint(value);
}

GraphData::GraphData() : m_axisTime(kSamplePlaces, 0.0), m_axisSeconds(kSamplePlaces, 0)
{
    resetTables();
}

void GraphData::resetTables()
{
    // Two records make SeriesBound 1: record 0 for the first series and record 1 as the spare. The
    // three tables are indexed alike and must keep the same length.
    m_series.assign(2, GraphSeries());
    m_events.assign(2, GraphEventList());
    m_eventCounts.assign(2, 0);
    m_seriesAdded = false;
}

int GraphData::checkSeries(int s) const
{
    // The bound itself passes, so getters without a check of their own read the spare record there
    // instead of throwing.
    if (s < 0 || s > SeriesBound())
        throw GraphIndexError("graph series index out of range");
    return s;
}

int GraphData::checkSample(int k)
{
    if (k < 0 || k > kMaxSamples)
        throw GraphIndexError("graph sample index out of range");
    return k;
}

int GraphData::checkMark(int mark)
{
    if (mark < 0 || mark > kMaxEvents)
        throw GraphIndexError("graph mark number out of range");
    return mark;
}

qint32 GraphData::AddSample(const QString &name, GraphColor color, const QString &unit, float digits,
                            const QString &valueFormat, float fullScale, const QString &lowValueFormat,
                            float lowFullScale)
{
    int i = 0;
    // Record 0 is free only until the first series: a first series without a
    // name must not be overwritten by the next one, or every later series
    // would take the index of the one before it.
    if (m_seriesAdded || !m_series[0].name.isEmpty()) {
        // The spare becomes the new series and a fresh spare follows it: with one series the bound
        // is 1, so the second series takes record 1 and the bound becomes 2.
        i = SeriesBound();
        m_series.emplace_back();
        m_events.emplace_back();
        m_eventCounts.push_back(0);
    }
    // Taken only after the tables have grown, since emplace_back may move the records. For the
    // same reason a reference got from series() or events() must not be kept across AddSample.
    GraphSeries &rec = m_series[i];
    rec.name = name;
    rec.unit = unit;
    rec.digits = digits;
    rec.color = color;
    rec.fullScale = fullScale;
    rec.lowFullScale = lowFullScale;
    rec.readouts.clear();
    rec.lineBreaks.clear();
    rec.otherUnit.clear();
    // An empty format leaves the record's own in place, so one that setFormatY put on the spare
    // beforehand carries over to the series.
    if (!valueFormat.isEmpty())
        rec.valueFormat = valueFormat;
    if (!lowValueFormat.isEmpty())
        rec.lowValueFormat = lowValueFormat;
    rec.visible = true;
    m_events[i].visible = false;
    m_seriesAdded = true;
    return i;
}

// The axis times, the window and the control row's visible flag stay as they are; with the count
// at 0, scans bounded by UsedSamples look at no sample.
void GraphData::Clear()
{
    resetTables();
    m_sampleCount = 0;
    cursorIndex = 0;
    readoutOffset = 0;
    for (QString &t : m_controlRow.texts)
        t.clear();
}

QString GraphData::ValueName(int s) const
{
    if (s >= SeriesBound())
        return QString();
    return m_series[checkSeries(s)].name;
}

void GraphData::setValueName(int s, const QString &name)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].name = name;
}

GraphColor GraphData::ValueColor(int s) const
{
    if (s >= SeriesBound())
        return 0;
    return m_series[checkSeries(s)].color;
}

void GraphData::setValueColor(int s, GraphColor color)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].color = color;
}

bool GraphData::SampleVisible(int s) const
{
    return m_series[checkSeries(s)].visible;
}

void GraphData::setSampleVisible(int s, bool visible)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].visible = visible;
}

float GraphData::MinY(int s) const
{
    return m_series[checkSeries(s)].minY;
}

void GraphData::setMinY(int s, float v)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].minY = v;
}

float GraphData::MaxY(int s) const
{
    return m_series[checkSeries(s)].maxY;
}

void GraphData::setMaxY(int s, float v)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].maxY = v;
}

QString GraphData::FormatY(int s) const
{
    return m_series[checkSeries(s)].valueFormat;
}

void GraphData::setFormatY(int s, const QString &format)
{
    m_series[checkSeries(s)].valueFormat = format;
}

float GraphData::PosYStp(int s) const
{
    return m_series[checkSeries(s)].stepY;
}

float GraphData::valueY(int s, int sample) const
{
    return m_series[checkSeries(s)].samples[checkSample(sample)];
}

void GraphData::setValueY(int s, int sample, float v)
{
    if (s >= SeriesBound())
        return;
    GraphSeries &rec = m_series[checkSeries(s)];
    rec.samples[checkSample(sample)] = v;
    // Only ever rises, and only after the index check has passed. DrawSeriesLines ends the line at
    // this sample, so overwriting a lower one does not shorten it.
    rec.highestWritten = qint16(std::max<int>(rec.highestWritten, sample));
}

void GraphData::setReadout(int s, int sample, PointReadout form)
{
    if (s >= SeriesBound())
        return;
    GraphSeries &rec = m_series[checkSeries(s)];
    // Checked before the table is made, so a bad index throws without allocating all the places.
    checkSample(sample);
    if (rec.readouts.empty())
        rec.readouts.resize(kSamplePlaces);
    rec.readouts[size_t(sample)] = form;
}

bool GraphData::LineBreak(int s, int sample) const
{
    return m_series[checkSeries(s)].breaksBefore(checkSample(sample));
}

void GraphData::setLineBreak(int s, int sample, bool broken)
{
    if (s >= SeriesBound())
        return;
    GraphSeries &rec = m_series[checkSeries(s)];
    checkSample(sample);
    if (rec.lineBreaks.empty()) {
        // Removing a break from a series that has none keeps the table empty, which lets the
        // drawing skip the lookup.
        if (!broken)
            return;
        rec.lineBreaks.resize(kSamplePlaces);
    }
    rec.lineBreaks[size_t(sample)] = broken;
}

void GraphData::setOtherUnit(int s, const QString &unit)
{
    if (s >= SeriesBound())
        return;
    m_series[checkSeries(s)].otherUnit = unit;
}

qint32 GraphData::SecondsFrom0(OaDate t) const
{
    // Days over the length of one second as a date value, to the nearest second.
    // A time set before the axis start (or far from it) would not fit the
    // 32-bit count: it is held at the count's limit rather than wrapped.
    const double seconds = RoundHalfEven((t.days() - m_axisTime[0]) / (1.0 / 86400.0));
    // Half a day gives 43200. The upper limit is reached a little past 24855 days, so a time 30000
    // days after sample 0 is held at 2147483647.
    constexpr double kLow = std::numeric_limits<qint32>::min();
    constexpr double kHigh = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(seconds, kLow, kHigh));
}

OaDate GraphData::valueX(int sample) const
{
    return OaDate(m_axisTime[checkSample(sample)]);
}

void GraphData::setValueX(int sample, OaDate t)
{
    checkSample(sample);
    m_axisTime[sample] = t.days();
    m_axisSeconds[sample] = sample == 0 ? 0 : SecondsFrom0(t);
}

void GraphData::setDataX(int sample, OaDate t)
{
    if (sample >= kMaxSamples)
        return;
    setValueX(sample, t);
    // The count follows the highest index set, not the number of places filled: setting samples 0
    // to 9 leaves it at 9.
    m_sampleCount = qint16(std::max<int>(m_sampleCount, sample));
}

int GraphData::UsedSamples() const
{
    // setSampleCount takes any 16-bit number, so a negative count becomes 0 here and 20000 becomes
    // 16361.
    return std::clamp<int>(m_sampleCount, 0, kSamplePlaces);
}

QString GraphData::EventFlag(int s, int mark) const
{
    if (s < 0)
        checkSeries(s);
    checkMark(mark);
    // Any index from the bound up means the control row, whose texts go by sample index rather
    // than by mark number.
    if (s >= SeriesBound())
        return m_controlRow.texts[mark];
    return m_events[s].texts[mark];
}

void GraphData::setEventFlag(int s, int mark, const QString &text)
{
    if (s < 0)
        checkSeries(s);
    if (mark < 0)
        checkMark(mark);
    // Mark 2048 can be read but not set: the write is dropped silently, while a negative mark
    // throws.
    if (mark >= kMaxEvents)
        return;
    if (s >= SeriesBound())
        m_controlRow.texts[mark] = text;
    else
        m_events[s].texts[mark] = text;
}

bool GraphData::EventVisible(int s) const
{
    if (s < 0)
        checkSeries(s);
    return s >= SeriesBound() ? m_controlRow.visible : m_events[s].visible;
}

void GraphData::setEventVisible(int s, bool visible)
{
    if (s < 0)
        checkSeries(s);
    if (s >= SeriesBound())
        m_controlRow.visible = visible;
    else
        m_events[s].visible = visible;
}

OaDate GraphData::EventX(int s, int mark) const
{
    return OaDate(m_events[checkSeries(s)].markTime[checkMark(mark)]);
}

void GraphData::setEventX(int s, int mark, OaDate t)
{
    checkSeries(s);
    if (mark < 0)
        checkMark(mark);
    if (mark >= kMaxEvents)
        return;
    GraphEventList &list = m_events[s];
    list.markTime[mark] = t.days();
    // Sample 0 at date value 0 counts as unset, as does anything up to half a day from it. The
    // mark then keeps its time, but the event count is not raised.
    if (RoundHalfEven(m_axisTime[0]) == 0) {
        // No time axis yet: nothing to measure the mark against.
        list.markSeconds[mark] = 0;
        return;
    }
    list.markSeconds[mark] = SecondsFrom0(t);
    m_eventCounts[s] = qint16(std::max<int>(m_eventCounts[s], mark));
}

qint16 GraphData::EventCount(int s) const
{
    return m_eventCounts[checkSeries(s)];
}

void GraphData::setEventCount(int s, qint16 n)
{
    // Stored unchecked; DrawEventMarks clamps it to the places of a list before it reads any mark.
    m_eventCounts[checkSeries(s)] = n;
}

} // namespace qtzgraph
