#include "ui/graph/uclQtzGraph.h"

#include "shared/modSettings.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace qtzgraph {

// The picture box: keeps its picture between repaints and shows it.
class GraphPicture : public QWidget {
public:
    explicit GraphPicture(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QImage picture;
    QColor back = Qt::white;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), back);
        p.drawImage(0, 0, picture);
    }
};

// The cursor: a vertical line, dotted while the picture has no focus.
class CursorLine : public QWidget {
public:
    explicit CursorLine(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QColor color = Qt::red;
    bool solid = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(color, 0, solid ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(0, 0, 0, height() - 1);
    }
};

namespace {

// The key codes the owners see, as the window system numbers them.
int keyCodeOf(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// Bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Bit 0 left, bit 1 right, bit 2 middle.
int buttonOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

QString labelText(QString caption)
{
    caption.remove(QLatin1Char('\r'));
    return caption;
}

// Sizes the label to its text. The label's own size counts whole pixels,
// while its lines are drawn at their exact advance: a bold line may be a
// fraction of a pixel wider than that and would then reach past a label
// placed against the plot's edge. The label takes the whole pixel more.
void fitLabel(QLabel *label)
{
    label->adjustSize();
    const QFontMetricsF metrics(label->font(), label);
    double widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins m = label->contentsMargins();
    const int need = int(std::ceil(widest)) + m.left() + m.right() + 2 * label->margin();
    if (label->width() < need)
        label->resize(need, label->height());
}

} // namespace
} // namespace qtzgraph

using namespace qtzgraph;

uclQtzGraph::uclQtzGraph(QWidget *parent) : QFrame(parent)
{
    picGraph = new GraphPicture(this);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->installEventFilter(this);
    picGraph->setMouseTracking(true);
    setFocusProxy(picGraph);

    hslWidth = new QScrollBar(Qt::Horizontal, this);
    hslWidth->setObjectName(QStringLiteral("hslWidth"));
    hslWidth->hide();
    connect(hslWidth, &QScrollBar::valueChanged, this, &uclQtzGraph::onScroll);

    linCursor = new CursorLine(picGraph);
    linCursor->setObjectName(QStringLiteral("linCursor"));
    linCursor->color = ToQColor(m_cursorColor);

    lblMsg = new QLabel(QStringLiteral("ALARM"), picGraph);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMsg->setAutoFillBackground(false);
    lblMsg->adjustSize();

    applyFrameStyle();
    sizePicture();
}

uclQtzGraph::~uclQtzGraph() = default;

double uclQtzGraph::twipsX() const
{
    return 1440.0 / logicalDpiX();
}
double uclQtzGraph::twipsY() const
{
    return 1440.0 / logicalDpiY();
}

void uclQtzGraph::applyFrameStyle()
{
    if (m_borderStyle == 0)
        setFrameStyle(QFrame::NoFrame);
    else if (m_appearance == 0)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void uclQtzGraph::setAppearance(qint32 v)
{
    m_appearance = v;
    applyFrameStyle();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void uclQtzGraph::setBorderStyle(qint32 v)
{
    m_borderStyle = v;
    applyFrameStyle();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void uclQtzGraph::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        emit PropertyChanged(QStringLiteral("Enabled"));
    QFrame::changeEvent(event);
}

void uclQtzGraph::ReadProperties(const QVariantMap &bag)
{
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    m_appearance = bag.value(QStringLiteral("Appearance"), 1).toInt();
    m_borderStyle = bag.value(QStringLiteral("BorderStyle"), 1).toInt();
    applyFrameStyle();
}

QVariantMap uclQtzGraph::WriteProperties() const
{
    return {{QStringLiteral("Enabled"), isEnabled()},
            {QStringLiteral("Appearance"), m_appearance},
            {QStringLiteral("BorderStyle"), m_borderStyle}};
}

void uclQtzGraph::setBackColor(GraphColor v)
{
    m_backColor = v;
    picGraph->back = ToQColor(v);
    picGraph->update();
}

void uclQtzGraph::setCursorColor(GraphColor v)
{
    m_cursorColor = v;
    linCursor->color = ToQColor(v);
    linCursor->update();
}

bool uclQtzGraph::CursorVisible() const
{
    return !linCursor->isHidden();
}

void uclQtzGraph::setCursorVisible(bool v)
{
    linCursor->setVisible(v);
    lblMsg->setVisible(v);
}

void uclQtzGraph::setDrawObj(QPainter *painter, bool isPrinter)
{
    m_drawObj = painter;
    m_drawIsPrinter = painter && isPrinter;
}

QImage uclQtzGraph::Picture() const
{
    return picGraph->picture;
}

void uclQtzGraph::PopupMenu(QMenu *menu, int flags, const QVariant &x, const QVariant &y,
                            QAction *defaultMenu)
{
    Q_UNUSED(flags);
    if (!menu)
        return;
    if (defaultMenu)
        menu->setDefaultAction(defaultMenu);
    QPoint at = QCursor::pos();
    if (x.isValid() && y.isValid())
        at = picGraph->mapToGlobal(
            QPoint(int(std::lround(x.toDouble() / twipsX())), int(std::lround(y.toDouble() / twipsY()))));
    menu->exec(at);
}

void uclQtzGraph::SearchEvent(float x, qint32 y, OaDate &eventTime, QString &eventText) const
{
    const FoundEvent found = qtzgraph::SearchEvent(m_data, x, y);
    eventTime = found.time;
    eventText = found.text;
}

void uclQtzGraph::setZoom(qint16 z)
{
    const auto scroll = ApplyZoom(m_data, z);
    if (!scroll)
        return;
    const float firstMin = m_data.minX, firstMax = m_data.maxX;
    hslWidth->setVisible(scroll->visible);
    hslWidth->setRange(scroll->minimum, scroll->maximum);
    hslWidth->setPageStep(scroll->largeStep);
    hslWidth->setSingleStep(scroll->smallStep);
    // Moving the bar back to 0 scrolls (and redraws) when it stood elsewhere;
    // the first window of the zoom is set again afterwards, without a redraw.
    hslWidth->setValue(0);
    m_data.minX = firstMin;
    m_data.maxX = firstMax;
}

void uclQtzGraph::onScroll(int position)
{
    ScrollWindow(m_data, position);
    Refresh();
}

void uclQtzGraph::Refresh()
{
    m_refreshing = true;
    drawingSequence();
    m_refreshing = false;
}

void uclQtzGraph::Cls()
{
    const QSize size = picGraph->size();
    if (picGraph->picture.size() != size) {
        picGraph->picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // Text on the picture has the size it has on the screen.
        picGraph->picture.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        picGraph->picture.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    picGraph->picture.fill(ToQColor(m_backColor));
    picGraph->update();
}

float uclQtzGraph::TextWidth(const QString &text) const
{
    if (m_drawObj && m_drawObj->isActive())
        return float(QFontMetricsF(m_drawObj->font(), m_drawObj->device()).horizontalAdvance(text) * 1440.0 /
                     m_drawObj->device()->logicalDpiX());
    return float(QFontMetricsF(font(), picGraph).horizontalAdvance(text) * twipsX());
}

float uclQtzGraph::TextHeight(const QString &) const
{
    if (m_drawObj && m_drawObj->isActive())
        return float(QFontMetricsF(m_drawObj->font(), m_drawObj->device()).height() * 1440.0 /
                     m_drawObj->device()->logicalDpiY());
    return float(QFontMetricsF(font(), picGraph).height() * twipsY());
}

int uclQtzGraph::ReadableHeight() const
{
    return ReadableHeight(width());
}

int uclQtzGraph::ReadableHeight(int controlWidth) const
{
    const QFontMetricsF metrics(font(), picGraph);
    // In the plot a value label stands at every tenth.
    constexpr int kTenths = 10;
    // What the control keeps off the picture: its frame and, zoomed, the
    // scroll bar under the picture (sizePicture).
    const QRect inner = contentsRect();
    const int sides = width() - inner.width();
    int chrome = height() - inner.height();
    if (m_data.zoom > 1)
        chrome += hslWidth->sizeHint().height() + int(std::lround(60 / twipsY()));
    // Around the plot: the room the drawing's layout gives the names,
    // titles, time labels and units at that width (they depend on the width
    // and the texts, not on the height), and between its levels the room at
    // which the drawing shows every label of every column; with nothing to
    // draw, the gap and seven lines (two rows of names, the top title, the
    // time labels, the units and the bottom title a line lower) and, with
    // no column shown, the digits' ink with a pixel either side.
    const double digits = metrics.tightBoundingRect(QStringLiteral("0123456789.-")).height() + 2;
    if (m_data.SampleCount() <= 0)
        return int(std::ceil(kTopGap / twipsY() + 7 * metrics.height() + chrome + kTenths * digits));
    const PlotRoom room = roomAroundPlot(std::max(controlWidth - sides, 1));
    return int(std::ceil(chrome + room.around + kTenths * (room.level > 0 ? room.level : digits)));
}

uclQtzGraph::PlotRoom uclQtzGraph::roomAroundPlot(int pictureWidth) const
{
    // The drawing's own layout of the plot, on a copy of the graph's state
    // and a surface of the picture's width and resolution, for a picture
    // tall enough that nothing is cut: what it leaves off the plot's height
    // is what any height leaves.
    const double tx = twipsX(), ty = twipsY();
    QImage surface(pictureWidth, 1, QImage::Format_ARGB32_Premultiplied);
    surface.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    surface.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter p(&surface);
    p.setFont(font());
    PainterCanvas canvas(p, false, m_backColor);
    GraphData laidOut = m_data;
    constexpr double kTall = 1.0e6; // twips
    LayoutPlotArea(laidOut, GraphFrame{0, 0, pictureWidth * tx, kTall}, canvas, ScreenPixel{tx, ty});
    PlotRoom room{(kTall - laidOut.plot.height) / ty, 0};
    for (int s = 0; s < laidOut.SeriesBound(); ++s)
        if (laidOut.series(s).visible)
            room.level = std::max(room.level, LabelLevelNeed(canvas, laidOut.series(s).labels) / ty);
    return room;
}

float uclQtzGraph::xPos(float seconds) const
{
    return qtzgraph::xPos(m_data, seconds);
}
float uclQtzGraph::yPos(float value, int s) const
{
    return qtzgraph::yPos(m_data, value, s);
}
float uclQtzGraph::xData(float x) const
{
    return qtzgraph::xData(m_data, x);
}
float uclQtzGraph::yData(float y, int s) const
{
    return qtzgraph::yData(m_data, y, s);
}

void uclQtzGraph::setMousePointer(qint16 v)
{
    m_mousePointer = v;
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    if (v == 99 && !m_mouseIcon.isNull())
        picGraph->setCursor(QCursor(m_mouseIcon));
    else if (v > 0 && v < int(std::size(shapes)))
        picGraph->setCursor(shapes[v]);
    else
        picGraph->unsetCursor();
}

void uclQtzGraph::setMouseIcon(const QPixmap &v)
{
    m_mouseIcon = v;
    if (m_mousePointer == 99)
        setMousePointer(99);
}

void uclQtzGraph::sizePicture()
{
    const QRect inner = contentsRect();
    int height = inner.height();
    if (m_data.zoom > 1)
        height -= hslWidth->sizeHint().height() + int(std::lround(60 / twipsY()));
    picGraph->setGeometry(inner.left(), inner.top(), inner.width(), std::max(height, 0));
}

void uclQtzGraph::placeScrollBar()
{
    if (hslWidth->isHidden())
        return;
    const QRect inner = contentsRect();
    const int h = hslWidth->sizeHint().height();
    hslWidth->setGeometry(inner.left(), inner.top() + inner.height() - h - int(std::lround(60 / twipsY())),
                          inner.width(), h);
}

void uclQtzGraph::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The picture always fills the control, also before there is anything
    // to draw, so no bare control shows beside an old picture.
    sizePicture();
    placeScrollBar();
    drawingSequence();
}

void uclQtzGraph::drawingSequence()
{
    if (!m_autoRedraw && !m_refreshing)
        return;
    if (m_drawObj && !m_drawObj->isActive())
        m_drawObj = nullptr;
    const double tx = twipsX(), ty = twipsY();
    if (m_setDrawWidth == 0)
        m_setDrawWidth = float(picGraph->width() * tx);
    if (m_setDrawHeight == 0)
        m_setDrawHeight = float(picGraph->height() * ty);
    if (m_data.SampleCount() <= 0)
        return;
    if (!m_drawObj)
        sizePicture();
    Cls();

    const GraphStyle style{m_scaleColor, int(std::lround(m_scaleLineWidth)),
                           int(std::lround(m_drawLineWidth))};
    const ScreenPixel px{tx, ty};
    bool drawn = false;
    if (!m_drawObj) {
        QPainter p(&picGraph->picture);
        // The control's font, as its owner set it (bold for a trend): the
        // picture's own widget keeps whatever font the window gave its
        // children and is never asked.
        p.setFont(font());
        PainterCanvas canvas(p, false, m_backColor, &m_sprites);
        const GraphFrame frame{0, 0, picGraph->width() * tx, picGraph->height() * ty};
        drawn = DrawGraph(m_data, canvas, frame, px, style);
        m_currentX = float(canvas.CurrentX());
        m_currentY = float(canvas.CurrentY());
    } else {
        QPainter &p = *m_drawObj;
        p.save();
        PainterCanvas canvas(p, m_drawIsPrinter, FromQColor(p.background().color()), &m_sprites);
        if (m_setDrawWidth == 0)
            m_setDrawWidth = float(contentsRect().width() * tx);
        if (m_setDrawHeight == 0)
            m_setDrawHeight = float(contentsRect().height() * ty);
        const GraphFrame frame{m_setDrawLeft, m_setDrawTop, m_setDrawWidth, m_setDrawHeight};
        drawn = DrawGraph(m_data, canvas, frame, px, style);
        m_currentX = float(canvas.CurrentX());
        m_currentY = float(canvas.CurrentY());
        p.restore();
    }
    placeScrollBar();
    if (drawn)
        drawCursor();
    picGraph->update();
}

void uclQtzGraph::drawCursor()
{
    const double tx = twipsX(), ty = twipsY();
    auto labelSize = [&](const QString &caption) {
        lblMsg->setText(labelText(caption));
        // A readout larger than the plot itself (seven lines of a large font
        // on a short graph) cannot stand inside it: it is set in a smaller
        // size, a point at a time, until it fits, but never below the smallest
        // size the font choice offers. The control's font is taken afresh
        // each time, so a font changed since stands here at once.
        QFont readoutFont = font();
        lblMsg->setFont(readoutFont);
        fitLabel(lblMsg);
        const double roomWidth = (m_data.plot.width - tx) / tx;
        const double roomHeight = (m_data.plot.height - ty) / ty;
        while ((lblMsg->width() > roomWidth || lblMsg->height() > roomHeight) &&
               readoutFont.pointSizeF() - 1 >= modSettings::kSmallestFontSize) {
            readoutFont.setPointSizeF(readoutFont.pointSizeF() - 1);
            lblMsg->setFont(readoutFont);
            fitLabel(lblMsg);
        }
        return QSizeF(lblMsg->width() * tx, lblMsg->height() * ty);
    };
    const CursorPlacement c = PlaceCursor(m_data, ScreenPixel{tx, ty}, labelSize);
    const int top = int(std::lround(c.top / ty));
    const int bottom = int(std::lround(c.bottom / ty));
    linCursor->setGeometry(int(std::lround(c.x / tx)), top, 1, std::max(bottom - top + 1, 1));
    lblMsg->move(int(std::lround(c.labelLeft / tx)), int(std::lround(c.labelTop / ty)));
}

bool uclQtzGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picGraph)
        return QFrame::eventFilter(watched, event);
    const double tx = twipsX(), ty = twipsY();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        int button = buttonOf(event->type() == QEvent::MouseMove ? e->buttons() : e->button());
        int shift = shiftOf(e->modifiers());
        float x = float(e->position().x() * tx);
        float y = float(e->position().y() * ty);
        if (event->type() == QEvent::MouseButtonPress) {
            m_afterDoubleClick = false;
            emit MouseDown(button, shift, x, y);
            // Without samples there is no sample to put the cursor on.
            if (m_data.SampleCount() > 0) {
                m_data.cursorIndex = float(FindSampleIndex(m_data, qtzgraph::xData(m_data, x)));
                drawCursor();
            }
        } else if (event->type() == QEvent::MouseMove) {
            emit MouseMove(button, shift, x, y);
        } else {
            emit MouseUp(button, shift, x, y);
            if (!m_afterDoubleClick)
                emit Click();
            m_afterDoubleClick = false;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        m_afterDoubleClick = true;
        emit DblClick();
        return false;
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        int code = keyCodeOf(e);
        int shift = shiftOf(e->modifiers());
        emit KeyDown(code, shift);
        bool handled = false;
        if (code >= kKeyLeft && code <= kKeyDown) {
            handled = true; // arrows move the cursor, never the focus
            if (m_data.SampleCount() > 0 &&
                ArrowKey(m_data, code, shift, int(std::lround(picGraph->height()))))
                drawCursor();
        }
        const QString text = e->text();
        if (!text.isEmpty() && text.at(0).unicode() < 0x7F) {
            int ascii = text.at(0).unicode();
            emit KeyPress(ascii);
        }
        return handled;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        int code = keyCodeOf(e);
        int shift = shiftOf(e->modifiers());
        emit KeyUp(code, shift);
        return false;
    }
    case QEvent::FocusIn:
        linCursor->solid = true;
        linCursor->update();
        return false;
    case QEvent::FocusOut:
        linCursor->solid = false;
        linCursor->update();
        return false;
    default:
        return false;
    }
}
