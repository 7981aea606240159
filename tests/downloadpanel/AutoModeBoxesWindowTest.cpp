// The automatic mode frame of the running main window with the hidden
// switch, at the design font and at the largest size offered, in both
// languages: the three boxes stand one under the other, each caption whole
// and apart from the others, all inside their frame, and their check
// squares in one column at one pitch. CTest runs this suite again under a
// Japanese and an English locale (tests/TestSuites.cmake), whose fonts
// differ. With MORVEX_SHOTS set to a folder the panel is saved there as a
// picture.

#include "shared/AppGlobals.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using Language = modMain::TextLanguage;

struct AutoBoxesCase {
    Language language;
    int pointSize;
};

// Where a check box's caption puts ink, in its frame's coordinates: the
// caption's line centred in the box's contents, the glyphs' own bounds on
// its base line (a line's box may reach past a one-line box; its glyphs not).
QRect captionInk(const QCheckBox &box)
{
    QStyleOptionButton opt;
    opt.initFrom(&box);
    opt.text = box.text();
    const QRect contents = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, &box);
    const QFontMetrics fm(box.font());
    const int baseline = contents.top() + (contents.height() - fm.height()) / 2 + fm.ascent();
    return fm.tightBoundingRect(box.text()).translated(contents.left(), baseline).translated(box.pos());
}

// Where a check box draws its check square, in its frame's coordinates.
QRect checkSquare(const QCheckBox &box)
{
    QStyleOptionButton opt;
    opt.initFrom(&box);
    opt.text = box.text();
    return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box).translated(box.pos());
}

class AutoModeBoxes : public ::testing::TestWithParam<AutoBoxesCase> {};

MORVEX_LOCALE_RUNS(AutoModeBoxes, Japanese);

TEST_P(AutoModeBoxes, StandApartWithTheHiddenSwitch)
{
    mainwindowtest::WindowScope scope{GetParam().language};
    const mainwindowtest::AnsweredBoxes boxes;
    if (GetParam().pointSize != 9) {
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, GetParam().pointSize));
    }
    const bool hidden = AppGlobals::HiddenMode;
    AppGlobals::HiddenMode = true;
    {
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        m.show();
        QApplication::processEvents();
        m.SelectMenuPanel(0);
        QApplication::processEvents();
        DownloadPanel &panel = *m.downloadPanel();
        ASSERT_TRUE(panel.chkAutoLoad[2]->isVisible());
        const QRect frame = panel.fraDown[1]->rect();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QCheckBox &box = *panel.chkAutoLoad[i];
            const QRect caption = captionInk(box);
            EXPECT_TRUE(frame.contains(box.geometry()));
            // Whole along its line (a glyph of a fallback family may reach a
            // pixel past a one-line box's height; the window check looks at that).
            EXPECT_LE(caption.right(), box.geometry().right()) << "the caption is cut";
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_FALSE(caption.intersects(captionInk(*panel.chkAutoLoad[j]))) << "over box " << j;
                // One under the other (a pixel's edge shared by rounding).
                EXPECT_GE(panel.chkAutoLoad[j]->geometry().top(), box.geometry().bottom()) << j;
            }
        }
        // The check squares in one column, the second as far under the
        // first as the third under the second, and apart.
        const QRect squares[3] = {checkSquare(*panel.chkAutoLoad[0]), checkSquare(*panel.chkAutoLoad[1]),
                                  checkSquare(*panel.chkAutoLoad[2])};
        const int pitch = squares[1].top() - squares[0].top();
        EXPECT_EQ(squares[2].top() - squares[1].top(), pitch)
            << "squares at " << squares[0].top() << ", " << squares[1].top() << ", " << squares[2].top();
        EXPECT_GT(pitch, squares[0].height());
        for (const QRect &square : squares) {
            EXPECT_EQ(square.left(), squares[0].left());
            EXPECT_EQ(square.size(), squares[0].size());
            EXPECT_TRUE(frame.contains(square));
        }
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            m.grab().save(
                QDir(shots).filePath(QStringLiteral("download-hidden-%1-%2pt.png")
                                         .arg(GetParam().language == Language::Japanese ? "jp" : "en")
                                         .arg(GetParam().pointSize)));
        m.Unload();
    }
    AppGlobals::HiddenMode = hidden;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, AutoModeBoxes,
                         ::testing::Values(AutoBoxesCase{Language::English, 9},
                                           AutoBoxesCase{Language::Japanese, 9},
                                           AutoBoxesCase{Language::English, 12},
                                           AutoBoxesCase{Language::Japanese, 12}),
                         [](const ::testing::TestParamInfo<AutoBoxesCase> &info) {
                             return std::string(info.param.language == Language::Japanese ? "JP" : "EN") +
                                    std::to_string(info.param.pointSize) + "pt";
                         });

} // namespace
