#include "ui/shell/CheckWaitWindow.h"

#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/MsgBox.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace CheckWaitWindow {

namespace {

// The closing question and the Exit caption of the main window.
constexpr int kEndQuestionText = 5373;
constexpr int kExitCaptionText = 5007;
constexpr int kTitleText = 5001;

// The text of the wait, wrapped at the blanks and, where a word is wider
// than the window (a file's name, a path with no blank), inside the word:
// a label that wraps only at word boundaries lets such a word run out of
// the window and cuts it. Its height for a width is that of the very
// layout it paints, so a window sized by it shows the text whole.
class WaitText : public QLabel {
public:
    explicit WaitText(QWidget *parent) : QLabel(parent) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        QTextLayout layout;
        return textHeight(layout, width - m.left() - m.right()) + m.top() + m.bottom();
    }
    QSize sizeHint() const override { return QSize(minimumWidth(), heightForWidth(minimumWidth())); }
    // Any height: the window takes its height from heightForWidth.
    QSize minimumSizeHint() const override { return QSize(minimumWidth(), fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect r = contentsRect();
        QTextLayout layout;
        const int height = textHeight(layout, r.width());
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        // Centred in the height as the window's other labels are.
        layout.draw(&p, QPointF(r.left(), r.top() + std::max(0, (r.height() - height) / 2)));
    }

private:
    // Lays the text out at width into layout; its height in whole pixels.
    int textHeight(QTextLayout &layout, int width) const
    {
        // A line break in a text is kept as one.
        QString t = text();
        t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        t.replace(QLatin1Char('\r'), QChar::LineSeparator);
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(t);
        layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal leading = fontMetrics().leading();
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            if (y > 0)
                y += leading;
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return int(std::ceil(y));
    }
};

class WaitDialog : public QDialog {
public:
    WaitDialog(QWidget *parent, const QString &path, int textNo, CheckWaitHost &host)
        : QDialog(parent), m_path(path), m_textNo(textNo), m_host(host)
    {
        setObjectName(QString::fromLatin1(kObjectName));
        setWindowTitle(modMain::LoadResText(kTitleText));
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_label = new WaitText(this);
        m_label->setObjectName(QStringLiteral("lblCheckWait"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("barCheckWait"));
        m_bar->setRange(0, 100);
        m_exit = new QPushButton(modMain::LoadResText(kExitCaptionText), this);
        m_exit->setObjectName(QStringLiteral("cmdCheckWaitExit"));
        m_exit->setAutoDefault(false);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_exit);
        layout->addWidget(m_label);
        layout->addWidget(m_bar);
        layout->addLayout(buttons);
        connect(m_exit, &QPushButton::clicked, this, [this] { askExit(); });
        modMain::ApplyAppFont(this);
        // Sixty characters of the font the window shows: Latin ones, since
        // a Japanese font's average is that of its full-width characters,
        // twice as wide, and a text of them takes half as many.
        const QFontMetrics fm = m_label->fontMetrics();
        m_label->setMinimumWidth(std::min(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('x'))) *
                                 60);
    }

    void ShowProgress(const DatabaseCheckWait::State &state)
    {
        const QString words = DatabaseCheckWait::Words(m_textNo, state, m_path);
        if (words != m_label->text()) {
            m_label->setText(words);
            fitToText();
        }
        // Busy until the check knows its size, and while another program
        // holds the file.
        if (state.percent < 0 || state.heldElsewhere)
            m_bar->setRange(0, 0);
        else {
            m_bar->setRange(0, 100);
            m_bar->setValue(state.percent);
        }
    }

    bool ExitChosen() const { return m_exitChosen; }

protected:
    // The window's own close stands for Exit: the wait goes on unless the
    // program ends.
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        askExit();
    }
    void reject() override { askExit(); }

private:
    // The window's size for the text it shows now, at each change of it:
    // as wide as it stands (never narrower, so that it does not jump as the
    // percent changes), wider only where the work area is too low for the
    // text at that width, and as tall as the text then takes. Kept inside
    // the work area of its screen.
    void fitToText()
    {
        QLayout *l = layout();
        l->activate();
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
        // The frame the window manager gave the window (none known before
        // the window shows).
        const QRect outer = frameGeometry(), inner = geometry();
        const int frameWidth = outer.width() - inner.width(), frameHeight = outer.height() - inner.height();
        const int widest = std::max(l->totalMinimumSize().width(), area.width() - frameWidth);
        const int highest = area.height() - frameHeight;
        // Before its first size the window is as wide as its layout asks.
        const int from = m_fitted ? width() : l->totalSizeHint().width();
        m_fitted = true;
        int w = std::clamp(std::max(from, l->totalMinimumSize().width()), 1, widest);
        while (l->totalHeightForWidth(w) > highest && w < widest)
            w = std::min(widest, w + std::max(1, w / 4));
        const int h = std::max(l->totalHeightForWidth(w), l->totalMinimumSize().height());
        resize(w, h);
        if (!isVisible())
            return;
        // Grown downwards: moved up and left as far as it passes the work
        // area, never above or left of it.
        const QRect now(outer.topLeft(), QSize(w + frameWidth, h + frameHeight));
        const int x = std::max(area.left(), std::min(now.left(), area.right() + 1 - now.width()));
        const int y = std::max(area.top(), std::min(now.top(), area.bottom() + 1 - now.height()));
        if (x != now.left() || y != now.top())
            move(x, y);
    }

    void askExit()
    {
        if (m_exitChosen || m_asking)
            return;
        m_asking = true;
        const bool yes =
            MsgBox::Show(this, modMain::LoadResText(kEndQuestionText), QStringLiteral("MORVEX"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
        m_asking = false;
        if (!yes)
            return;
        m_exitChosen = true;
        // The operation that waits is running: the program ends once it has
        // unwound.
        m_host.EndProgramAsked();
    }

    QString m_path;
    int m_textNo;
    CheckWaitHost &m_host;
    WaitText *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_exit = nullptr;
    bool m_fitted = false;
    bool m_exitChosen = false;
    bool m_asking = false;
};

} // namespace

DatabaseCheckWait::Outcome Wait(QWidget *parent, CheckWaitHost &host, const QString &path, int textNo,
                                const std::function<void(const DatabaseCheckWait::State &)> &changed)
{
    if (path.isEmpty() || !LogDatabase::WritesHeld(path))
        return DatabaseCheckWait::Outcome::Free;
    QWidget *top = parent ? parent->window() : nullptr;
    QPointer<WaitDialog> window = new WaitDialog(top, path, textNo, host);
    DatabaseCheckWait::Watch watch;
    // The window and whatever else shows the wait (the information line)
    // take the same state at the same moment.
    watch.changed = [window, &changed](const DatabaseCheckWait::State &state) {
        if (changed)
            changed(state);
        if (!window)
            return;
        window->ShowProgress(state);
        if (!window->isVisible())
            window->show();
    };
    watch.ending = [window, &host] { return (window && window->ExitChosen()) || host.ProgramEnding(); };
    const DatabaseCheckWait::Outcome outcome = DatabaseCheckWait::Wait(path, watch);
    delete window.data();
    return outcome;
}

} // namespace CheckWaitWindow
