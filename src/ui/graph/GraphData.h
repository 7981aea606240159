#pragma once
// What the trend graph holds, without any window: the shared time axis, the
// series with their samples, the event lists, the control-level event row and
// the window, zoom, layout and cursor state that the drawing reads and writes.
// The members follow the graph control's interface and its index rules; an
// index outside a rule throws GraphIndexError and changes nothing.
//
// Capacities are fixed: the axis and every series have their 16,361 sample
// places and every event list its 2,049 marks from the start, so a fill
// allocates nothing; only AddSample grows the series tables.

#include "shared/OaDate.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <bit>
#include <stdexcept>
#include <vector>

namespace qtzgraph {

inline constexpr int kMaxSamples = 16360; // highest sample index
inline constexpr int kSamplePlaces = kMaxSamples + 1;
inline constexpr int kMaxEvents = 2048; // highest mark number a list holds
inline constexpr int kEventPlaces = kMaxEvents + 1;
// A sample value of exactly this single has no data.
inline constexpr float kNoData = -0.01f;

// Compared bit for bit: only the very single -0.01 marks a gap.
inline bool IsNoData(float value)
{
    return std::bit_cast<quint32>(value) == std::bit_cast<quint32>(kNoData);
}

// Nearest whole number, halves to the even neighbour (the rounding of every
// count, step and index of the graph).
double RoundHalfEven(double value);

// An RGB colour as the graph's colour members hold it: red in the low byte,
// green in the middle byte, blue in the high byte.
using GraphColor = qint32;

struct GraphIndexError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

// How the cursor's readout names the reading of one point, where the owner
// gives it: a trend graph names each reading as its table lists it, which
// the plotted value alone cannot tell (25 ppm logged in whole ppm reads 25
// where the value formats would write 25.0; 40 ppb in a ppm view 0.040).
struct PointReadout {
    qint8 decimals = -1;  // -1: not given, the value formats decide
    bool ownUnit = false; // named with the series' otherUnit after the number
    // Where given, the whole text the reading is named with: a point drawn
    // on the top line stands for a reading the line cannot tell ("OVER",
    // or a reading of another unit at or beyond the full scale), so the
    // readout gives the table's text of the sample.
    QString text;
};

struct GraphSeries {
    QString name;
    QString unit;
    float digits = 0;
    GraphColor color = 0;
    qint16 highestWritten = 0;
    QString valueFormat;
    QString lowValueFormat;
    float lowFullScale = 0;
    float minY = 0;
    float maxY = 0; // 0 asks for automatic scaling
    float fullScale = 0;
    float stepY = 0;
    float scaleY = 0;
    bool visible = false;
    // The scale's labels and the width of the label column as the last
    // layout made them (twips; 0 before any layout), so a repaint formats
    // and measures each label once.
    QStringList labels;
    double labelColumn = 0;
    std::vector<float> samples = std::vector<float>(kSamplePlaces, 0.0f);
    // Per sample place once the owner gives a first one, else empty.
    std::vector<PointReadout> readouts;
    // The unit a reading that does not convert into the series' unit is
    // named with (the other range's of a gas with two units).
    QString otherUnit;
    // Per sample place once the owner breaks a first line, else empty: the
    // line from the sample before does not reach a sample marked here (a
    // value code lies between them that the owner's points do not hold).
    std::vector<bool> lineBreaks;
    bool breaksBefore(int sample) const
    {
        return size_t(sample) < lineBreaks.size() && lineBreaks[size_t(sample)];
    }
    PointReadout readout(int sample) const
    {
        return size_t(sample) < readouts.size() ? readouts[size_t(sample)] : PointReadout{};
    }
};

struct GraphEventList {
    bool visible = false;
    std::vector<double> markTime = std::vector<double>(kEventPlaces, 0.0);
    std::vector<qint32> markSeconds = std::vector<qint32>(kEventPlaces, 0);
    std::vector<QString> texts = std::vector<QString>(kEventPlaces);
    float rowPosition = 0; // twips, where the marks were last drawn
};

struct GraphControlRow {
    bool visible = false;
    std::vector<QString> texts = std::vector<QString>(kEventPlaces); // by sample index
    float rowPosition = 0;
};

struct GraphPlotArea {
    float left = 0, top = 0, width = 0, height = 0;
    float bottom() const { return top + height; }
    float right() const { return left + width; }
};

class GraphData {
public:
    GraphData();

    // ---- series table ----
    // Upper bound of the series tables: the number of series, 1 without any.
    int SeriesBound() const { return int(m_series.size()) - 1; }
    // Adds a series and returns its index: the first series since the control
    // was made or cleared fills record 0, every later one the next record,
    // whatever the names (a series without a name keeps its own index).
    qint32 AddSample(const QString &name, GraphColor color = 0, const QString &unit = QString(),
                     float digits = 0, const QString &valueFormat = QString(), float fullScale = 10,
                     const QString &lowValueFormat = QString(), float lowFullScale = 0);
    void Clear();

    QString ValueName(int s) const;
    void setValueName(int s, const QString &name);
    GraphColor ValueColor(int s) const;
    void setValueColor(int s, GraphColor color);
    bool SampleVisible(int s) const;
    void setSampleVisible(int s, bool visible);
    float MinY(int s = 0) const;
    void setMinY(int s, float v);
    float MaxY(int s = 0) const;
    void setMaxY(int s, float v);
    QString FormatY(int s = 0) const;
    void setFormatY(int s, const QString &format);
    float PosYStp(int s = 0) const;
    float valueY(int s, int sample) const;
    void setValueY(int s, int sample, float v);
    // How the readout names the reading of a point (PointReadout).
    void setReadout(int s, int sample, PointReadout form);
    void setOtherUnit(int s, const QString &unit);
    // Whether the series' line stops short of the sample and starts again
    // at it: a value code lies between it and the sample before, which the
    // owner's points left out.
    bool LineBreak(int s, int sample) const;
    void setLineBreak(int s, int sample, bool broken);

    // ---- time axis ----
    OaDate valueX(int sample) const;
    void setValueX(int sample, OaDate t);
    OaDate DataX(int sample) const { return valueX(sample); }
    void setDataX(int sample, OaDate t);
    qint32 Seconds(int sample) const { return m_axisSeconds[checkSample(sample)]; }
    qint16 SampleCount() const { return m_sampleCount; }
    void setSampleCount(qint16 n) { m_sampleCount = n; }
    // SampleCount bounded by the table: the samples any scan may look at.
    int UsedSamples() const;

    // ---- event marks ----
    QString EventFlag(int s, int mark) const;
    void setEventFlag(int s, int mark, const QString &text);
    bool EventVisible(int s) const;
    void setEventVisible(int s, bool visible);
    OaDate EventX(int s, int mark) const;
    void setEventX(int s, int mark, OaDate t);
    qint16 EventCount(int s) const;
    void setEventCount(int s, qint16 n);

    // ---- records, for the drawing and its tests ----
    const GraphSeries &series(int s) const { return m_series[checkSeries(s)]; }
    GraphSeries &series(int s) { return m_series[checkSeries(s)]; }
    const GraphEventList &events(int s) const { return m_events[checkSeries(s)]; }
    GraphEventList &events(int s) { return m_events[checkSeries(s)]; }
    const GraphControlRow &controlRow() const { return m_controlRow; }
    GraphControlRow &controlRow() { return m_controlRow; }
    const qint32 *secondsData() const { return m_axisSeconds.data(); }

    // ---- window, layout and cursor state ----
    float minX = 0, maxX = 0;
    qint16 zoom = 1;
    GraphPlotArea plot;
    float posXStp = 0;
    float scaleX = 0;
    QString formatX;
    QString titleTop, titleBottom;
    float cursorIndex = 0;   // sample under the cursor
    float readoutOffset = 0; // screen pixels

    // Whole seconds from sample 0 of a time, as samples and marks keep them.
    qint32 SecondsFrom0(OaDate t) const;

private:
    int checkSeries(int s) const;   // 0..n, else throws
    static int checkSample(int k);  // 0..16360, else throws
    static int checkMark(int mark); // 0..2048, else throws
    void resetTables();

    std::vector<double> m_axisTime;
    std::vector<qint32> m_axisSeconds;
    std::vector<GraphSeries> m_series;
    std::vector<GraphEventList> m_events;
    std::vector<qint16> m_eventCounts;
    GraphControlRow m_controlRow;
    qint16 m_sampleCount = 0;
    bool m_seriesAdded = false; // AddSample ran since the tables were reset
};

} // namespace qtzgraph
