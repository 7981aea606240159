/*
 * Builds a frameless start-up card and holds the caller until its time is up. The constructor
 * creates the labels and the drawn picture, then LayoutCard sizes the card from their finished
 * sizes, so it has to run last. ShowAndWait starts the tick timer and spins a local event loop,
 * which ends once enough ticks have passed and no pause is on. The event filter sets that pause
 * through m_paused, which the loop's check reads.
 */
#include "ui/shell/frmOpen.h"

#include "shared/modMain.h"
#include "ui/shell/MsgBox.h"

#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {
constexpr int SplashTickMs = 500;
constexpr int SplashTicks = 5;

// Sizes the label to its text at once, because LayoutCard reads widths and heights before anything
// is shown. An invalid colour, the default, leaves the palette's text colour.
QLabel *label(QWidget *parent, const QString &text, double points, bool bold, QColor colour = {})
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    if (colour.isValid())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    l->adjustSize();
    return l;
}

// The product picture: a stylised detector drawn once.
QPixmap productPicture(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(w * 0.3, h * 0.05, w * 0.4, h * 0.9);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(body, w * 0.05, w * 0.05);
    p.setBrush(QColor(192, 0, 0));
    // Pulling the bottom edge up by 75% leaves the red on the top quarter of the body.
    p.drawRoundedRect(body.adjusted(0, 0, 0, -body.height() * 0.75), w * 0.05, w * 0.05);
    p.setBrush(QColor(170, 210, 170));
    p.drawRect(body.adjusted(body.width() * 0.15, body.height() * 0.35, -body.width() * 0.15,
                             -body.height() * 0.35));
    return pm;
}
} // namespace

frmOpen::frmOpen(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("Multi Data Logger"));
    fraOpen = new QFrame(this);
    fraOpen->setFrameShape(QFrame::Box);
    fraOpen->installEventFilter(this);
    const QColor red(192, 0, 0);
    lblTitle = label(fraOpen, QStringLiteral("MORVEX Data Logger"), 16.5, true, red);
    lblTM = label(fraOpen, QStringLiteral("TM"), 10.5, true, red);
    imgMirovant = new QLabel(fraOpen);
    imgMirovant->resize(px(2550), px(1740));
    imgMirovant->setPixmap(productPicture(imgMirovant->width(), imgMirovant->height()));
    for (int i = 0; i < 2; ++i) {
        lblBorder[i] = new QLabel(fraOpen);
        lblBorder[i]->setAutoFillBackground(true);
        lblBorder[i]->setStyleSheet(i == 0 ? QStringLiteral("background: white;")
                                           : QStringLiteral("background: black;"));
    }
    lblPCs = label(fraOpen, QStringLiteral("for Linux"), 13.5, true);
    lblVersion = label(fraOpen, QStringLiteral("P.No.03217"), 13.5, true);
    // The language decides the company line's text and so, through LayoutCard, the width of the
    // card.
    const bool english = modMain::LoadResText(101) == QLatin1String("EN");
    lblCompany = label(
        fraOpen, english ? QStringLiteral("QTX Instruments, Inc.") : QStringLiteral("SOVAR MELTO CO.,LTD."),
        13.5, true);
    lblCopyright = label(fraOpen, QStringLiteral("Gas detector data logger management"), 9, true);
    tmrTimer = new QTimer(this);
    connect(tmrTimer, &QTimer::timeout, this, [this] { ++m_ticks; });
    LayoutCard();
}

// Converts twips, 1440 to the inch, to whole pixels at the widget's logical DPI: at 96 DPI, 2550
// twips become 170 pixels.
int frmOpen::px(double twips) const
{
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

void frmOpen::LayoutCard()
{
    // The company line is set first, so the card's width follows its length.
    const int w = lblCompany->width() + imgMirovant->width() + px(360);
    const int h = lblTitle->height() + imgMirovant->height() + px(450);
    resize(w, h);
    fraOpen->setGeometry(px(60), 0, w - px(120), h - px(120));
    const int fw = fraOpen->width(), fh = fraOpen->height();
    lblTitle->move(px(240), px(240));
    lblTM->move(lblTitle->x() + lblTitle->width() + px(120), px(240));
    lblBorder[0]->setGeometry(px(120), lblTitle->y() + lblTitle->height() + px(60), fw - px(240), 1);
    lblBorder[1]->setGeometry(px(120), lblBorder[0]->y() + 1, fw - px(240), 1);
    imgMirovant->move(px(240), lblBorder[1]->y() + px(120));
    lblPCs->move(fw - px(120) - lblPCs->width(), lblBorder[0]->y());
    lblVersion->move(fw - px(120) - lblVersion->width(), lblPCs->y() + lblPCs->height() + px(120));
    lblCopyright->move(fw - px(120) - lblCopyright->width(), fh - px(120) - lblCopyright->height());
    lblCompany->move(fw - px(120) - lblCompany->width(), lblCopyright->y() - px(120) - lblCompany->height());
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        // The screen's own origin is added because it need not be 0,0. On a 1920 pixel wide screen
        // at x 0, a 400 pixel card lands at x 760.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void frmOpen::ShowAndWait()
{
    show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_ticks = 0;
    tmrTimer->start(SplashTickMs);
    QEventLoop loop;
    QTimer check;
    // Polling every 50 ms, apart from the ticks, lets the wait end soon after a pause closes.
    // Ticks keep counting during a pause, so one that outlasts the fifth tick adds no further full
    // wait.
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (m_ticks >= SplashTicks && !m_paused)
            loop.quit();
    });
    check.start(50);
    loop.exec();
}

bool frmOpen::eventFilter(QObject *o, QEvent *e)
{
    if (o == fraOpen && e->type() == QEvent::MouseButtonDblClick) {
        // Set before the box opens, so that checks firing while it is up cannot end the wait.
        m_paused = true;
        MsgBox::Show(this, QStringLiteral("Pause!!"), QStringLiteral("Pause"), QMessageBox::Ok,
                     QMessageBox::Information);
        m_paused = false;
        return true;
    }
    return QWidget::eventFilter(o, e);
}
