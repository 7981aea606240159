// The progress window: its texts and size by the transfer state, Cancel (by
// click and by Esc, once only), the Canceled flag outliving the window.
#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "shared/modMain.h"
#include "support/LinkTestSupport.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/InfoColours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Info {
    QString text;
    qint32 colour;
};

struct UploadWindow : ::testing::Test {
    linktest::LogFolder folder;
    QWidget owner;
    uclZnif link;
    QList<Info> info;
    frmUpload window{&owner, &link, [this](const QString &t, qint32 c) { info << Info{t, c}; }};
    qint32 savedRunState = DownloadPanelState::RunState;

    void TearDown() override
    {
        window.Unload();
        DownloadPanelState::RunState = savedRunState;
    }
    int px(double twips) const { return modMain::TwipsToPixels(twips, &window); }
};

void pressEscape(QWidget &w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

QString uploadText(int n)
{
    return modMain::LoadResText(n);
}

} // namespace

TEST_F(UploadWindow, TextsButtonAndHeightFollowTheTransferStateAtLoad)
{
    struct Case {
        qint32 runState;
        int text;
        bool cancel;
    };
    const Case cases[] = {{0, 6004, false}, {1, 6001, true}, {3, 6002, false}, {4, 6003, false},
                          {5, 6004, true},  {6, 6004, true}, {8, 6058, false}, {9, 20300, false}};
    const double tpp = modMain::PixelsToTwips(1, &window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runState);
        DownloadPanelState::RunState = c.runState;
        window.Open();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), uploadText(c.text));
        EXPECT_EQ(window.Label(), uploadText(c.text));
        EXPECT_EQ(window.cmdUpload->isVisible(), c.cancel);
        if (c.cancel) {
            EXPECT_EQ(window.cmdUpload->text(), uploadText(6005));
        }
        // The label's design height sets the window's height, not its text.
        const double height = 64 * tpp + frmUpload::LabelHeight * (c.cancel ? 2.6 : 2.0);
        EXPECT_EQ(window.height(), px(height));
        EXPECT_EQ(window.width(), px(288 * tpp + 240));
        if (c.cancel) {
            EXPECT_GE(window.cmdUpload->y(), window.lblUpload->geometry().bottom());
        }
        window.Unload();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(UploadWindow, ReopeningAnOpenWindowKeepsWhatTheCallerSet)
{
    DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
    window.Open(QStringLiteral("Download"));
    window.setLabel(QStringLiteral("block 12"));
    DownloadPanelState::RunState = DownloadPanelState::RunIdle; // not read again while open
    window.Open(QStringLiteral("Download"));
    EXPECT_EQ(window.Label(), QStringLiteral("block 12"));
    EXPECT_TRUE(window.cmdUpload->isVisible());
    // A label for a closed window goes nowhere and loads nothing.
    window.Unload();
    window.setLabel(QStringLiteral("late"));
    EXPECT_FALSE(window.Loaded());
}

TEST_F(UploadWindow, CancelByClickOrEscapeWorksOnceAndOutlivesTheWindow)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "click");
        info.clear();
        link.setCancel(false);
        DownloadPanelState::RunState = DownloadPanelState::RunTransfer;
        window.Open();
        EXPECT_FALSE(window.Canceled());
        if (byEscape)
            pressEscape(window);
        else
            window.cmdUpload->click();
        EXPECT_EQ(window.Label(), uploadText(6006));
        EXPECT_TRUE(link.Cancel());
        EXPECT_TRUE(window.Canceled());
        EXPECT_FALSE(window.cmdUpload->isEnabled());
        ASSERT_EQ(info.size(), 1);
        EXPECT_EQ(info[0].text, uploadText(6059));
        EXPECT_EQ(info[0].colour, InfoColours::ColourCancelled);
        // A second press does nothing; the window never closes itself.
        pressEscape(window);
        window.cmdUpload->click();
        EXPECT_EQ(info.size(), 1);
        EXPECT_TRUE(window.isVisible());
        window.Unload();
        EXPECT_TRUE(window.Canceled()) << "the flag outlives the window";
        window.Open();
        EXPECT_FALSE(window.Canceled()) << "a new load clears it";
        EXPECT_TRUE(window.cmdUpload->isEnabled());
        window.Unload();
    }
    EXPECT_EQ(folder.lines().count(QStringLiteral("= User Cancel =")), 2);
}

TEST_F(UploadWindow, EscapeWithoutCancelButtonDoesNothing)
{
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    window.Open();
    pressEscape(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Canceled());
    EXPECT_FALSE(link.Cancel());
    EXPECT_TRUE(info.isEmpty());
}

// Modeless: it holds no one back (the callers lock the commands that could
// start a second operation), and the operator may look at the panels.
TEST_F(UploadWindow, ModelessAndShownWithoutWaiting)
{
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    window.Open(); // returns at once: the caller goes on with its work
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // The animation runs in its own area above the label.
    EXPECT_GT(window.amnUpload->height(), 0);
    EXPECT_LE(window.amnUpload->geometry().bottom(), window.lblUpload->y());
}

TEST(UploadLayout, TwipArithmetic)
{
    const UploadLayout with = ComputeUploadLayout(15, 15, true);
    EXPECT_DOUBLE_EQ(with.width, 288 * 15 + 240);
    EXPECT_DOUBLE_EQ(with.height, 960 + 612 * 2.6);
    EXPECT_DOUBLE_EQ(with.animation.top, 60);
    EXPECT_DOUBLE_EQ(with.animation.height, 960);
    EXPECT_DOUBLE_EQ(with.label.top, 1080);
    EXPECT_DOUBLE_EQ(with.label.width, with.width - 120);
    EXPECT_DOUBLE_EQ(with.cancel.top, 1080 + 612 + 60);
    // The button fills the rest less a 60-twip margin at the bottom.
    EXPECT_DOUBLE_EQ(with.cancel.top + with.cancel.height + 60, with.height);
    const UploadLayout without = ComputeUploadLayout(15, 15, false);
    EXPECT_DOUBLE_EQ(without.height, 960 + 612 * 2.0);
}
