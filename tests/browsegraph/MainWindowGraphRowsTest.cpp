// The data view panel's graph in the running main window at the size of a
// first start, under both text tables, on an alarm trend of six gases with
// long captions and both range frames: no two of the series boxes, the zoom
// caption and list and the range frames cover each other or the graph, each
// box is at least as wide as its caption, and all stay inside the panel; a
// second click on Graph keeps the graph. At a 12 pt application font too,
// where the range frames grow with their options' captions.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/RangeFrameCheck.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>

namespace {

// The text table, and the application font's size (0: the program's own).
class MainWindowGraphRows : public ::testing::TestWithParam<std::tuple<modMain::TextLanguage, int>> {
protected:
    void SetUp() override
    {
        // The settings file names the font, as the operator's choice leaves it.
        if (points() > 0) {
            ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points()));
        }
    }
    modMain::TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(MainWindowGraphRows, Japanese);

TEST_P(MainWindowGraphRows, SixLongCaptionsAndBothRangeFramesAtTheFirstStartSize)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), sixgas::image()));
    m.show(); // no settings file: the window's own first size
    QApplication::processEvents();
    mainwindowtest::openFirstStoredLogOf(m, u'A');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 2);

    BrowsePanel &browse = *m.browsePanel();
    ASSERT_TRUE(browse.optBrowse[1]->isEnabled());
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.qtzGraph->isVisible());
    ASSERT_TRUE(browse.fraUnit->isVisible());
    ASSERT_TRUE(browse.fraIr->isVisible());

    const std::string lang = std::string(language() == modMain::TextLanguage::Japanese ? "jp" : "en") +
                             (points() > 0 ? "-" + std::to_string(points()) + "pt" : std::string());
    if (points() > 0) {
        ASSERT_EQ(browse.fraUnit->font().pointSize(), points());
    }
    // A click on Graph, the option already chosen, changes nothing: the range
    // options in the same panel never clear it.
    mainwindowtest::click(browse.optBrowse[1], QPoint(6, browse.optBrowse[1]->height() / 2)); // on its mark
    QApplication::processEvents();
    EXPECT_TRUE(browse.optBrowse[1]->isChecked()) << lang;
    EXPECT_TRUE(browse.qtzGraph->isVisible()) << lang;
    EXPECT_TRUE(browse.fraUnit->isVisible()) << lang;
    EXPECT_TRUE(browse.fraIr->isVisible()) << lang;
    EXPECT_FALSE(browse.fraAlarmCAT->isVisible()) << lang;
    for (QGroupBox *f : {browse.fraUnit, browse.fraIr})
        rangeframe::ExpectWhole(*f, lang);
    std::vector<QWidget *> shown{browse.qtzGraph, browse.lblTitle, browse.cmbBrowse, browse.fraUnit,
                                 browse.fraIr};
    for (QCheckBox *b : browse.chkBrowse) {
        ASSERT_TRUE(b->isVisible()) << lang << " " << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width())
            << lang << ": " << b->objectName().toStdString() << " cuts \"" << b->text().toStdString() << "\"";
        shown.push_back(b);
    }
    const QRect panel = browse.rect();
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect a = shown[i]->geometry();
        EXPECT_TRUE(panel.contains(a))
            << lang << ": " << shown[i]->objectName().toStdString() << " leaves the panel";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a.intersects(shown[j]->geometry()))
                << lang << ": " << shown[i]->objectName().toStdString() << " covers "
                << shown[j]->objectName().toStdString();
    }

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        browse.qtzGraph->Refresh();
        m.grab().save(
            QDir(folder).filePath(QString::fromStdString(lang) + QStringLiteral("-browse-six-gases.png")));
    }
    // The table's range frame too.
    browse.optBrowse[0]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.fraAlarmCAT->isVisible()) << lang;
    rangeframe::ExpectWhole(*browse.fraAlarmCAT, lang);
    m.Unload();
}

// An instrument with an IR gas and no CAT gas: the graph shows the IR range
// frame alone, whole inside the panel with the margin the rows keep above
// its bottom edge, under the graph and clear of the boxes, at the first-start
// size and at 1600 x 1000 (there beside the boxes).
TEST_P(MainWindowGraphRows, TheIrFrameAloneStaysInThePanel)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), sixgas::image(false)));
    m.show();
    QApplication::processEvents();
    mainwindowtest::openFirstStoredLogOf(m, u'A');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.qtzGraph->isVisible());
    const std::string lang = std::string(language() == modMain::TextLanguage::Japanese ? "jp" : "en") +
                             (points() > 0 ? "-" + std::to_string(points()) + "pt" : std::string());
    // The rows under the graph end this far above the panel's bottom edge.
    const int margin = modMain::TwipsToPixels(120, &browse);
    for (const QSize size : {m.size(), QSize(1600, 1000)}) {
        m.resize(size);
        QApplication::processEvents();
        const std::string what = lang + " " + std::to_string(m.width()) + "x" + std::to_string(m.height());
        ASSERT_TRUE(browse.fraIr->isVisible()) << what;
        EXPECT_FALSE(browse.fraUnit->isVisible()) << what;
        rangeframe::ExpectWhole(*browse.fraIr, what);
        const QRect frame = browse.fraIr->geometry();
        const QRect room = browse.rect().adjusted(0, 0, 0, -margin);
        EXPECT_TRUE(room.contains(frame))
            << what << ": the IR frame (" << frame.x() << ", " << frame.y() << ", " << frame.width() << " x "
            << frame.height() << ") leaves the panel (" << browse.width() << " x " << browse.height()
            << ", less " << margin << " at the bottom)";
        EXPECT_GE(frame.top(), browse.qtzGraph->geometry().bottom()) << what;
        for (QWidget *w : std::initializer_list<QWidget *>{browse.lblTitle, browse.cmbBrowse})
            EXPECT_FALSE(frame.intersects(w->geometry()))
                << what << ": covers " << w->objectName().toStdString();
        for (QCheckBox *b : browse.chkBrowse)
            if (b->isVisible()) {
                EXPECT_FALSE(frame.intersects(b->geometry()))
                    << what << ": covers " << b->objectName().toStdString();
            }
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            browse.qtzGraph->Refresh();
            m.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2x%3-browse-ir-alone.png")
                                                    .arg(QString::fromStdString(lang))
                                                    .arg(m.width())
                                                    .arg(m.height())));
        }
    }
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, MainWindowGraphRows,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(0, 12)));

} // namespace
