#include "ui/shell/CheckWaitWindow.h"

#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/MsgBox.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace CheckWaitWindow {

namespace {

// The closing question and the Exit caption of the main window.
constexpr int kEndQuestionText = 5373;
constexpr int kExitCaptionText = 5007;
constexpr int kTitleText = 5001;

class WaitDialog : public QDialog {
public:
    WaitDialog(QWidget *parent, const QString &path, int textNo, CheckWaitHost &host)
        : QDialog(parent), m_path(path), m_textNo(textNo), m_host(host)
    {
        setObjectName(QString::fromLatin1(kObjectName));
        setWindowTitle(modMain::LoadResText(kTitleText));
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("lblCheckWait"));
        m_label->setWordWrap(true);
        m_label->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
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
    }

    void ShowProgress(const DatabaseCheckWait::State &state)
    {
        m_label->setText(DatabaseCheckWait::Words(m_textNo, state, m_path));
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
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_exit = nullptr;
    bool m_exitChosen = false;
    bool m_asking = false;
};

// Puts the window below `other` (above it where the screen ends first),
// centred on it.
void placeBeside(QWidget *window, const QWidget *other)
{
    constexpr int kGap = 8;
    window->adjustSize();
    const QRect by = other->frameGeometry();
    const QSize size = window->frameGeometry().size();
    const QScreen *screen = other->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    int top = by.bottom() + 1 + kGap;
    if (room.isValid() && top + size.height() > room.bottom() + 1)
        top = qMax(room.top(), by.top() - kGap - size.height());
    int left = by.center().x() - size.width() / 2;
    if (room.isValid())
        left = qBound(room.left(), left, qMax(room.left(), room.right() + 1 - size.width()));
    window->move(left, top);
}

} // namespace

DatabaseCheckWait::Outcome Wait(QWidget *parent, CheckWaitHost &host, const QString &path, int textNo,
                                const std::function<void(const DatabaseCheckWait::State &)> &changed)
{
    if (path.isEmpty() || !LogDatabase::WritesHeld(path))
        return DatabaseCheckWait::Outcome::Free;
    QWidget *top = parent ? parent->window() : nullptr;
    QPointer<WaitDialog> window = new WaitDialog(top, path, textNo, host);
    // The window shuts out every window but its own children: the one the
    // operation keeps heard becomes one of them while the wait stands.
    QPointer<QWindow> heard, heardParent;
    DatabaseCheckWait::Watch watch;
    // The window and whatever else shows the wait (the information line)
    // take the same state at the same moment.
    watch.changed = [window, &changed, &host, &heard, &heardParent](const DatabaseCheckWait::State &state) {
        if (changed)
            changed(state);
        if (!window)
            return;
        window->ShowProgress(state);
        if (window->isVisible())
            return;
        QWidget *keep = host.HeardInWait();
        if (keep && !keep->isVisible())
            keep = nullptr;
        // Beside the window kept heard, never over it: both stay readable,
        // Exit and its Cancel both in sight.
        if (keep)
            placeBeside(window, keep);
        window->show();
        if (keep && keep->windowHandle() && window->windowHandle()) {
            heard = keep->windowHandle();
            heardParent = heard->transientParent();
            heard->setTransientParent(window->windowHandle());
        }
    };
    watch.ending = [window, &host] {
        return (window && window->ExitChosen()) || host.ProgramEnding() || host.OperationCancelled();
    };
    const DatabaseCheckWait::Outcome outcome = DatabaseCheckWait::Wait(path, watch);
    if (heard)
        heard->setTransientParent(heardParent);
    delete window.data();
    return outcome;
}

} // namespace CheckWaitWindow
