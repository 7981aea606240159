// In the running main window, under both text tables, at the program's font
// and at 12 pt: a bar-hole log leaves the summary shown and the graph where
// it was, and the alarm trend opened after it shows its table's CAT frame
// under the table, over neither the summary nor the table's rows. Once at
// the size of a first start, where the graph was never placed, and once at
// 1600 x 1000 after the window was enlarged with other logs open, where the
// graph kept the place of the smaller window. With MORVEX_SHOTS set to a
// folder the window is saved there as a picture.
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/RecordSamples.h"
#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// The sample image's interval and alarm trends and one bar-hole log.
QByteArray barHoleImage()
{
    using namespace IntervalEncoder;
    storeimage::Counts c;
    c.intervals = 0;
    QByteArray bytes = storeimage::image(c);
    QList<QByteArray> words;
    for (int i = 0; i < 40; ++i)
        words << runWord(quint8(i % 2), quint16(0x00D0 + i % 5), 1);
    const QList<Log> logs{storeimage::intervalLog(0, 12),
                          recordsample::trendLog(recordsample::trendHeader(7, 9, true), words)};
    writeLogs(bytes, kRingBase, logs);
    return bytes;
}

// Language, the application font's size (0: the program's own), and whether
// the window is enlarged to 1600 x 1000 with other logs open.
class AlarmAfterBarHole : public ::testing::TestWithParam<std::tuple<modMain::TextLanguage, int, bool>> {
protected:
    void SetUp() override
    {
        if (points() > 0) {
            ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points()));
        }
    }
    modMain::TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    bool enlarged() const { return std::get<2>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(AlarmAfterBarHole, Japanese);

TEST_P(AlarmAfterBarHole, NoControlOverTheSummaryOrTheRows)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), barHoleImage()));
    m.show(); // no size in the settings file: the window's own first size
    QApplication::processEvents();
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();

    if (enlarged()) {
        // An interval trend places the graph for the first size.
        mainwindowtest::openFirstLogOf(m, u'I');
        ASSERT_EQ(m.State().SelectedLog.Types, 1);
        QApplication::processEvents();
    }
    mainwindowtest::openFirstLogOf(m, u'J');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 9);
    QApplication::processEvents();
    ASSERT_TRUE(browse.vfgSummary->isVisible());
    if (enlarged()) {
        m.resize(1600, 1000);
        QApplication::processEvents();
    }
    mainwindowtest::openFirstLogOf(m, u'A');
    ASSERT_EQ(m.State().SelectedLog.Types, 2);
    QApplication::processEvents();

    const std::string tag = std::string(language() == modMain::TextLanguage::Japanese ? "jp" : "en") +
                            (points() > 0 ? "-" + std::to_string(points()) + "pt" : std::string()) +
                            (enlarged() ? "-1600x1000" : "-first");
    ASSERT_TRUE(browse.vfgSummary->isVisible()) << tag;
    ASSERT_TRUE(browse.vfgBrowse->isVisible()) << tag;
    ASSERT_GT(browse.vfgBrowse->Rows(), 1) << tag;
    ASSERT_TRUE(browse.fraAlarmCAT->isVisible()) << tag;

    // Every control that shows stays off the summary and the table; the
    // table's CAT frame may touch the table's bottom border by the pixel
    // the layout's figures give it, never a row.
    const QRect summary = browse.vfgSummary->geometry(), table = browse.vfgBrowse->geometry();
    for (QWidget *w : browse.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w == browse.vfgSummary || w == browse.vfgBrowse)
            continue;
        const std::string name = w->objectName().toStdString();
        EXPECT_FALSE(w->geometry().intersects(summary)) << tag << ": " << name << " over the summary";
        EXPECT_LE(w->geometry().intersected(table).height(), 1) << tag << ": " << name << " over the table";
        EXPECT_TRUE(browse.rect().contains(w->geometry())) << tag << ": " << name << " leaves the panel";
    }
    const QRect cat = browse.fraAlarmCAT->geometry();
    EXPECT_GE(cat.top(), table.bottom()) << tag << ": the CAT frame stands under the table";
    EXPECT_LE(cat.left(), table.left() + 2) << tag;

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        m.grab().save(
            QDir(folder).filePath(QString::fromStdString(tag) + QStringLiteral("-alarm-after-bar-hole.png")));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, AlarmAfterBarHole,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(0, 12), ::testing::Bool()));

} // namespace
