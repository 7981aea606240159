// The main window at its first-start size with the Japanese texts at 12 pt,
// where the summary over the graph leaves the graph less than its titles and
// scales need and the window grows for it: hiding the summary gives the
// height back, and the settings file keeps the height the window had before;
// a height the user gave the window meanwhile stays.
#include "shared/modSettings.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char *kSummaryFontFamily = "Noto Sans CJK JP";

class SummaryHeight : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The family a Japanese desktop gives: taller than the one the tests'
        // own locale gives, it is what makes the window grow.
        ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(kSummaryFontFamily)));
        ASSERT_TRUE(
            mainwindowtest::WriteFontSetting(scope.dir, 12, true, QString::fromLatin1(kSummaryFontFamily)));
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_TRUE(
            storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), sixgas::image()));
        m.show();
        QApplication::processEvents();
        mainwindowtest::openFirstStoredLogOf(m, u'A');
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        m.browsePanel()->optBrowse[1]->click();
        QApplication::processEvents();
        ASSERT_TRUE(m.browsePanel()->vfgSummary->isHidden());
        before = m.height();
    }
    void summary()
    {
        m.browsePanel()->cmdBrowse[3]->click();
        QApplication::processEvents();
    }
    mainwindowtest::WindowScope scope{modMain::TextLanguage::Japanese};
    mainwindowtest::AnsweredBoxes boxes;
    frmMain m;
    int before = 0;
};

} // namespace

MORVEX_LOCALE_RUNS(SummaryHeight, Japanese);

TEST_F(SummaryHeight, HidingTheSummaryGivesTheGrownHeightBack)
{
    summary();
    ASSERT_FALSE(m.browsePanel()->vfgSummary->isHidden());
    const int grown = m.height();
    ASSERT_GT(grown, before) << "the summary over the graph no longer makes the window grow";
    summary();
    EXPECT_TRUE(m.browsePanel()->vfgSummary->isHidden());
    EXPECT_EQ(m.height(), before);
    // Shown again, it grows again; and again hidden, it is given back.
    summary();
    EXPECT_EQ(m.height(), grown);
    summary();
    EXPECT_EQ(m.height(), before);
    const int frameHeight = m.frameGeometry().height();
    m.Unload();
    EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(m.twips(frameHeight)));
}

TEST_F(SummaryHeight, AHeightTheUserGaveTheWindowStays)
{
    summary();
    const int grown = m.height();
    ASSERT_GT(grown, before);
    m.resize(m.width(), grown + 40);
    QApplication::processEvents();
    ASSERT_EQ(m.height(), grown + 40);
    summary();
    EXPECT_EQ(m.height(), grown + 40);
    m.Unload();
}
