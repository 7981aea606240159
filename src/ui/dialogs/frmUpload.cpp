/*
 * Shows the state of a running transfer in a small modeless window and passes the operator's
 * Cancel on. Load picks text and button from DownloadPanelState::RunState, starts the animation
 * timer and sets m_loaded; the Open calls run it only while that flag is down, and Unload stops
 * the timer and lowers it again. LayoutWindow turns the twips of ComputeUploadLayout into pixels,
 * on load and on a resize. Cancel only leaves a request on the link and in m_canceled: the window
 * stays until its owner calls Unload, since reject and closeEvent hold back other ways out.
 */
#include "ui/dialogs/frmUpload.h"

#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "shared/modMain.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/InfoColours.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int TextDownloading = 6004;
constexpr int TextUploading = 6001;
constexpr int TextZero = 6002;
constexpr int TextSpan = 6003;
constexpr int TextWriting = 6058;
constexpr int TextPrinting = 20300; // "Now Printing"
constexpr int TextCancel = 6005;
constexpr int TextCancelling = 6006;
constexpr int TextCanceled = 6059;
constexpr int AnimationStepMs = 100;
constexpr int AnimationSteps = 20;

// Text and Cancel button of the window by the transfer state at load time.
struct LoadTexts {
    int text;
    bool cancel;
};
LoadTexts textsFor(qint32 runState)
{
    using namespace DownloadPanelState;
    switch (runState) {
    case RunTransfer:
        return {TextUploading, true};
    case RunZeroCalibration:
        return {TextZero, false};
    case RunSpanCalibration:
        return {TextSpan, false};
    case RunCompleteDownload:
    case RunAutomatic:
        return {TextDownloading, true};
    case RunWritingFile:
        return {TextWriting, false};
    case RunPrinting:
        return {TextPrinting, false};
    // Any other state still gets a line of text, but no Cancel button.
    default:
        return {TextDownloading, false};
    }
}

// A sheet travelling from one folder to the other, over and over: the
// program draws its own animation, so no clip file has to lie beside it.
class UploadAnimation : public QWidget {
public:
    using QWidget::QWidget;
    void step()
    {
        m_phase = (m_phase + 1) % AnimationSteps;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const double h = r.height() * 0.6, w = h * 1.2, top = (r.height() - h) / 2;
        const QRectF from(r.width() * 0.08, top, w, h), to(r.width() * 0.92 - w, top, w, h);
        p.setPen(QColor(128, 96, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(from);
        p.drawRect(to);
        // Dividing by 19 rather than 20 lets the last phase reach t = 1, the centre of the right
        // folder; the next tick wraps to phase 0 at the left one. A round takes 20 ticks of 100
        // ms, 2 seconds.
        const double t = double(m_phase) / (AnimationSteps - 1);
        const double x = from.center().x() + t * (to.center().x() - from.center().x());
        // 4t(1 - t) is 0 at both ends and at most 1 between them, so the hop never exceeds top,
        // the free strip above the folders, and the sheet stays inside the widget.
        const double arc = 4 * t * (1 - t) * top; // a hop between the folders
        const QRectF sheet(x - w * 0.25, top - arc + h * 0.1, w * 0.5, h * 0.6);
        p.setPen(Qt::darkGray);
        p.setBrush(Qt::white);
        p.drawRect(sheet);
    }

private:
    int m_phase = 0;
};

} // namespace

UploadLayout ComputeUploadLayout(double tppX, double tppY, bool cancelVisible)
{
    UploadLayout l;
    l.width = 288 * tppX + 240;
    // At 15 twips per pixel the width is 4560 twips (304 pixels); the height is 960 + 1591.2 =
    // 2551.2 twips with Cancel and 960 + 1224 = 2184 without.
    l.height = 64 * tppY + frmUpload::LabelHeight * (cancelVisible ? 2.6 : 2.0);
    l.animation = {60, 60, l.width - 120, 64 * tppY};
    l.label = {60, l.animation.top + l.animation.height + 60, l.width - 120, frmUpload::LabelHeight};
    const double cancelTop = l.label.top + l.label.height + 60;
    // Cancel takes what is left below the label less two gaps of 60: 2551.2 - 1080 - 612 - 120 =
    // 739.2 twips at 15 twips per pixel.
    l.cancel = {60, cancelTop, l.width - 120, l.height - l.label.top - l.label.height - 120};
    return l;
}

frmUpload::frmUpload(QWidget *parent, uclZnif *link, std::function<void(const QString &, qint32)> info)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_link(link),
      m_info(std::move(info))
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Now Upload"));
    setWindowModality(Qt::NonModal);
    auto *animation = new UploadAnimation(this);
    amnUpload = animation;
    amnUpload->setObjectName(QStringLiteral("amnUpload"));
    lblUpload = new QLabel(QStringLiteral("Now Uploading."), this);
    lblUpload->setObjectName(QStringLiteral("lblUpload"));
    lblUpload->setAlignment(Qt::AlignCenter);
    lblUpload->setWordWrap(true);
    QFont f = lblUpload->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSizeF(10.5);
    lblUpload->setFont(f);
    cmdUpload = new QPushButton(QStringLiteral("Now Download"), this);
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    // Enter must not cancel a transfer: only a click or Esc does.
    cmdUpload->setAutoDefault(false);
    cmdUpload->setDefault(false);
    connect(cmdUpload, &QPushButton::clicked, this, &frmUpload::cmdUpload_Click);
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(AnimationStepMs);
    connect(m_animationTimer, &QTimer::timeout, animation, &UploadAnimation::step);
}

void frmUpload::Load()
{
    modMain::ApplyAppFont(this);
    cmdUpload->setVisible(true); // the design state, for the size below
    LayoutWindow();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Centred with the Cancel button counted in; the second LayoutWindow below may shrink the
        // window, which then keeps this upper left corner.
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    const LoadTexts t = textsFor(DownloadPanelState::RunState);
    const QString text = modMain::LoadResText(t.text);
    setWindowTitle(text);
    lblUpload->setText(text);
    cmdUpload->setText(modMain::LoadResText(TextCancel));
    cmdUpload->setVisible(t.cancel);
    cmdUpload->setEnabled(true);
    m_canceled = false;
    m_animationTimer->start();
    modMain::ApplyAppFont(this);
    // The button's final visibility is known only now, and the height depends on it.
    LayoutWindow();
    m_loaded = true;
}

void frmUpload::Open()
{
    if (!m_loaded)
        Load();
    show();
}

void frmUpload::Open(const QString &caption)
{
    if (!m_loaded)
        Load();
    // After Load, which would overwrite the caption with its own text.
    setWindowTitle(caption);
    show();
}

void frmUpload::Unload()
{
    if (!m_loaded)
        return;
    m_animationTimer->stop();
    // closeEvent accepts a close only while this is set.
    m_unloading = true;
    hide();
    m_unloading = false;
    m_loaded = false;
}

void frmUpload::setLabel(const QString &text)
{
    if (!m_loaded)
        return;
    lblUpload->setText(text);
    // repaint() draws at once instead of waiting for the event loop, so the line changes even
    // while the caller keeps this thread busy.
    lblUpload->repaint();
}

QString frmUpload::Label() const
{
    return lblUpload->text();
}

void frmUpload::cmdUpload_Click()
{
    if (!m_loaded || !cmdUpload->isEnabled())
        return;
    lblUpload->setText(modMain::LoadResText(TextCancelling));
    // Both the link and the info callback may be missing; m_canceled is set either way.
    if (m_link) {
        m_link->setCancel(true);
        m_link->AddLog(QStringLiteral("= User Cancel ="));
    }
    if (m_info)
        m_info(modMain::LoadResText(TextCanceled), InfoColours::ColourCancelled);
    m_canceled = true;
    // One press is all an operation gets.
    cmdUpload->setEnabled(false);
}

void frmUpload::reject()
{
    // Esc presses Cancel while it is offered; the window never closes itself.
    if (cmdUpload->isVisible() && cmdUpload->isEnabled())
        cmdUpload->click();
}

void frmUpload::closeEvent(QCloseEvent *e)
{
    if (m_unloading)
        e->accept();
    else
        e->ignore();
}

void frmUpload::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    LayoutWindow();
}

void frmUpload::LayoutWindow()
{
    const double tpp = modMain::PixelsToTwips(1, this);
    // isHidden() gives the button's own state; isVisible() would also be false while the window
    // itself is not yet shown, as during Load.
    const UploadLayout l = ComputeUploadLayout(tpp, tpp, !cmdUpload->isHidden());
    auto px = [this](double twips) { return modMain::TwipsToPixels(twips, this); };
    auto place = [&](QWidget *w, const UploadLayout::Rect &r) {
        w->setGeometry(px(r.left), px(r.top), std::max(px(r.width), 0), std::max(px(r.height), 0));
    };
    const QSize size(px(l.width), px(l.height));
    if (this->size() != size)
        setFixedSize(size); // resizes, and comes back here once
    place(amnUpload, l.animation);
    place(lblUpload, l.label);
    if (!cmdUpload->isHidden())
        place(cmdUpload, l.cancel);
}
