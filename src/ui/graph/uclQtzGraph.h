#pragma once
// The trend graph control: up to seven series of trend samples against one
// shared time axis, with axes, grid, titles, event marks, a control-level row
// of marks, a cursor with a value readout and an integer zoom with a scroll
// bar. It draws on its own picture, or on a painter its owner hands it as
// DrawObj (a printer page), inside the SetDraw frame. Owners drive it only
// through these members; it raises its mouse and key events back to them.
//
// Positions are twips of the picture (15 twips per pixel at 96 dots per
// inch). Indexes follow the graph's index rules: a call outside them throws
// qtzgraph::GraphIndexError and changes nothing.

#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QVariantMap>

class QLabel;
class QMenu;
class QAction;
class QPainter;
class QScrollBar;

namespace qtzgraph {
class GraphPicture;
class CursorLine;
} // namespace qtzgraph

class uclQtzGraph : public QFrame {
    Q_OBJECT
public:
    explicit uclQtzGraph(QWidget *parent = nullptr);
    ~uclQtzGraph() override;

    using GraphColor = qtzgraph::GraphColor;

    qint32 AddSample(const QString &name, GraphColor color = 0, const QString &unit = QString(),
                     float digits = 0, const QString &valueFormat = QString(), float fullScale = 10,
                     const QString &lowValueFormat = QString(), float lowFullScale = 0)
    {
        return m_data.AddSample(name, color, unit, digits, valueFormat, fullScale, lowValueFormat,
                                lowFullScale);
    }
    qint32 Appearance() const { return m_appearance; }
    void setAppearance(qint32 v);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool v) { m_autoRedraw = v; }
    GraphColor BackColor() const { return m_backColor; }
    void setBackColor(GraphColor v);
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 v);
    void Clear() { m_data.Clear(); }
    GraphColor CursorColor() const { return m_cursorColor; }
    void setCursorColor(GraphColor v);
    bool CursorVisible() const;
    void setCursorVisible(bool v);
    float DrawLineWidth() const { return m_drawLineWidth; }
    void setDrawLineWidth(float v) { m_drawLineWidth = v; }
    // The drawing surface: nullptr is the control's own picture. A painter
    // handed here must stay active until the owner sets DrawObj back.
    QPainter *DrawObj() const { return m_drawObj; }
    void setDrawObj(QPainter *painter, bool isPrinter = false);
    bool DrawObjIsPrinter() const { return m_drawObj && m_drawIsPrinter; }
    // Enabled is QWidget's; a change is announced through PropertyChanged.
    QString EventFlag(int s, int mark) const { return m_data.EventFlag(s, mark); }
    void setEventFlag(int s, int mark, const QString &text) { m_data.setEventFlag(s, mark, text); }
    static qint32 MaxSamples() { return qtzgraph::kMaxSamples; }
    static qint32 MaxEvents() { return qtzgraph::kMaxEvents; }
    bool EventVisible(int s) const { return m_data.EventVisible(s); }
    void setEventVisible(int s, bool v) { m_data.setEventVisible(s, v); }
    QString FormatX() const { return m_data.formatX; }
    void setFormatX(const QString &v) { m_data.formatX = v; }
    QString FormatY(int s = 0) const { return m_data.FormatY(s); }
    void setFormatY(int s, const QString &v) { m_data.setFormatY(s, v); }
    float MinX() const { return m_data.minX; }
    void setMinX(float v) { m_data.minX = v; }
    float MinY(int s = 0) const { return m_data.MinY(s); }
    void setMinY(int s, float v) { m_data.setMinY(s, v); }
    void setMinY(float v) { m_data.setMinY(0, v); }
    float MaxX() const { return m_data.maxX; }
    void setMaxX(float v) { m_data.maxX = v; }
    float MaxY(int s = 0) const { return m_data.MaxY(s); }
    void setMaxY(int s, float v) { m_data.setMaxY(s, v); }
    void setMaxY(float v) { m_data.setMaxY(0, v); }
    float ScaleLineWidth() const { return m_scaleLineWidth; }
    void setScaleLineWidth(float v) { m_scaleLineWidth = v; }
    float SetDrawHeight() const { return m_setDrawHeight; }
    void setSetDrawHeight(float v) { m_setDrawHeight = v; }
    float SetDrawWidth() const { return m_setDrawWidth; }
    void setSetDrawWidth(float v) { m_setDrawWidth = v; }
    float SetDrawLeft() const { return m_setDrawLeft; }
    void setSetDrawLeft(float v) { m_setDrawLeft = v; }
    float SetDrawTop() const { return m_setDrawTop; }
    void setSetDrawTop(float v) { m_setDrawTop = v; }
    // The control's own picture, for the clipboard or a bitmap file.
    QImage Picture() const;
    // Shows the menu at (x, y) twips of the picture, or at the mouse.
    void PopupMenu(QMenu *menu, int flags = 0, const QVariant &x = QVariant(), const QVariant &y = QVariant(),
                   QAction *defaultMenu = nullptr);
    qint32 SampleDataCount() const { return m_data.SeriesBound(); }
    void setSampleDataCount(qint32) {}
    bool SampleVisible(int s) const { return m_data.SampleVisible(s); }
    void setSampleVisible(int s, bool v) { m_data.setSampleVisible(s, v); }
    GraphColor ScaleColor() const { return m_scaleColor; }
    void setScaleColor(GraphColor v) { m_scaleColor = v; }
    bool TestDisp() const { return false; }
    void setTestDisp(bool) {}
    QString ValueName(qint32 s) const { return m_data.ValueName(s); }
    void setValueName(qint32 s, const QString &v) { m_data.setValueName(s, v); }
    GraphColor ValueColor(qint32 s) const { return m_data.ValueColor(s); }
    void setValueColor(qint32 s, GraphColor v) { m_data.setValueColor(s, v); }
    OaDate valueX(int sample) const { return m_data.valueX(sample); }
    void setValueX(int sample, OaDate t) { m_data.setValueX(sample, t); }
    OaDate DataX(int sample) const { return m_data.DataX(sample); }
    void setDataX(int sample, OaDate t) { m_data.setDataX(sample, t); }
    void SearchEvent(float x, qint32 y, OaDate &eventTime, QString &eventText) const;
    OaDate EventX(int s, int mark) const { return m_data.EventX(s, mark); }
    void setEventX(int s, int mark, OaDate t) { m_data.setEventX(s, mark, t); }
    float valueY(int s, int sample) const { return m_data.valueY(s, sample); }
    void setValueY(int s, int sample, float v) { m_data.setValueY(s, sample, v); }
    void setReadout(int s, int sample, qtzgraph::PointReadout form) { m_data.setReadout(s, sample, form); }
    void setOtherUnit(int s, const QString &unit) { m_data.setOtherUnit(s, unit); }
    void setLineBreak(int s, int sample, bool broken) { m_data.setLineBreak(s, sample, broken); }
    qint16 Zoom() const { return m_data.zoom; }
    void setZoom(qint16 z);
    float CurrentX() const { return m_currentX; }
    float CurrentY() const { return m_currentY; }
    // Font is the control's own QWidget font: what the picture and the
    // readout measure and draw with on screen (the picture's widget's font
    // plays no part). On a foreign surface the surface's font is used.
    void Refresh();
    void Cls();
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text) const;
    // The height (pixels) at which the names, titles, time labels and units
    // around the plot keep their places and the digits of a value scale's
    // labels (one at every tenth of the plot) stand apart in the font the
    // graph draws with: below it the labels run into each other. The room
    // around the plot depends on the width (a title that meets the names of
    // the label columns moves down a row), so it is asked for the width the
    // control has or is about to get: a layout asks before it sizes the
    // control, and the last drawing, made at the old width, does not answer.
    int ReadableHeight() const;
    int ReadableHeight(int controlWidth) const;
    float xPos(float seconds) const;
    float yPos(float value, int s = 0) const;
    QString TitleTop() const { return m_data.titleTop; }
    void setTitleTop(const QString &v) { m_data.titleTop = v; }
    QString TitleBottom() const { return m_data.titleBottom; }
    void setTitleBottom(const QString &v) { m_data.titleBottom = v; }
    float PosXStp() const { return m_data.posXStp; }
    void setPosXStp(float) {}
    float PosYStp(int s = 0) const { return m_data.PosYStp(s); }
    void setPosYStp(int, float) {}
    QString ScaleXFormat() const { return m_data.formatX; }
    void setScaleXFormat(const QString &v) { m_data.formatX = v; }
    qint16 SampleCount() const { return m_data.SampleCount(); }
    void setSampleCount(qint16 n) { m_data.setSampleCount(n); }
    qint16 EventCount(int s) const { return m_data.EventCount(s); }
    void setEventCount(int s, qint16 n) { m_data.setEventCount(s, n); }
    float xData(float x) const;
    float yData(float y, int s = 0) const;
    // 0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size all, 6 to 9 the
    // sizing arrows, 10 up arrow, 11 busy, 12 no drop, 13 arrow and busy,
    // 14 arrow and question mark, 99 the MouseIcon picture.
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 v);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &v);

    // The three properties that a form keeps for the control: "Enabled",
    // "Appearance" and "BorderStyle", with their defaults when absent.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // The state behind the members, for the owners' tests.
    const qtzgraph::GraphData &data() const { return m_data; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int &shift);
    void MouseDown(int &button, int &shift, float &x, float &y);
    void MouseMove(int &button, int &shift, float &x, float &y);
    void MouseUp(int &button, int &shift, float &x, float &y);
    // A property that the form keeps has changed.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawingSequence();
    // The pixels of the picture's height that the names, titles, time
    // labels and units take around the plot, on a picture of that width,
    // and the pixels between two levels of the plot at which every label
    // column shows all its labels.
    struct PlotRoom {
        double around = 0, level = 0;
    };
    PlotRoom roomAroundPlot(int pictureWidth) const;
    void sizePicture();
    void placeScrollBar();
    void drawCursor();
    void onScroll(int position);
    void applyFrameStyle();
    double twipsX() const;
    double twipsY() const;

    qtzgraph::GraphData m_data;
    qtzgraph::GraphPicture *picGraph = nullptr;
    QScrollBar *hslWidth = nullptr;
    qtzgraph::CursorLine *linCursor = nullptr;
    QLabel *lblMsg = nullptr;
    qtzgraph::MarkSpriteCache m_sprites;

    QPainter *m_drawObj = nullptr;
    bool m_drawIsPrinter = false;
    float m_setDrawLeft = 0, m_setDrawTop = 0, m_setDrawWidth = 1000, m_setDrawHeight = 1000;
    float m_drawLineWidth = 1, m_scaleLineWidth = 1;
    bool m_autoRedraw = true;
    bool m_refreshing = false;
    GraphColor m_scaleColor = 0;
    GraphColor m_backColor = 0xFFFFFF; // white
    GraphColor m_cursorColor = 0x0000FF;
    qint32 m_appearance = 1;
    qint32 m_borderStyle = 1;
    qint16 m_mousePointer = 0;
    QPixmap m_mouseIcon;
    float m_currentX = 0, m_currentY = 0;
    bool m_afterDoubleClick = false;
};
