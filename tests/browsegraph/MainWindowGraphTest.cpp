// In the running main window, under both text tables: an interval trend
// picked in the data panel opens with Detail, Graph draws it, and a press on
// an alarm mark opens the trend search window on the alarm trend recorded
// around that alarm. The graph is also saved as a picture for looking at.
#include "browse/BrowseRecords.h"
#include "records/LogNodeKey.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseEventSearch.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A picture of the widget for looking at, when MORVEX_SHOT_DIR names a folder.
void saveGraphShot(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w.grab().save(QDir(folder).filePath(name));
}

class MainWindowGraph : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    mainwindowtest::WindowScope scope{GetParam()};
};

} // namespace

MORVEX_LOCALE_RUNS(MainWindowGraph, Japanese);

TEST_P(MainWindowGraph, AlarmMarkOpensTheTrendSearchWindow)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();
    mainwindowtest::openFirstLogOf(m, u'I');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 1);

    ASSERT_TRUE(browse.optBrowse[1]->isEnabled());
    browse.optBrowse[1]->click();
    browse.chkBrowse[7]->click();
    uclQtzGraph &g = *browse.qtzGraph;
    ASSERT_TRUE(g.isVisible());
    EXPECT_FALSE(browse.vfgBrowse->isVisible());
    EXPECT_EQ(g.SampleDataCount(), 7);
    g.Refresh();
    QApplication::processEvents();

    const QString lang =
        GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("JP") : QStringLiteral("EN");
    saveGraphShot(browse, QStringLiteral("graph-%1.png").arg(lang));

    int ch = 0, mark = -1;
    for (; ch < 6 && mark < 0; ++ch)
        for (int k = 0; k < g.EventCount(ch); ++k)
            if (BrowseEventSearch::IsSearchableMark(g.EventFlag(ch, k))) {
                mark = k;
                break;
            }
    ASSERT_GE(mark, 0);
    --ch;
    const OaDate event = g.EventX(ch, mark);

    // The alarm trend of the same instrument, recorded 10 seconds after it.
    qint64 alarm = 0;
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QVariant v;
        ASSERT_TRUE(db.scalar(QStringLiteral("SELECT MIN(SeqNo) FROM Log_head WHERE Types = 2"), {}, v));
        alarm = v.toLongLong();
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Log_head SET Dates = ?, SerialNo = ? WHERE SeqNo = ?"),
                            {DbValue::date(event.addSeconds(10)),
                             m.State().SelectedLog.Interval->GasBaseInfo(8).toString(), alarm}));
    }

    // The window is modal: look at it once it is up, then close it.
    QString shown;
    int alarmRows = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            shown = w->objectName();
            if (auto *summary = w->findChild<VsGrid *>(QStringLiteral("vfgBrowse")))
                alarmRows = summary->Rows();
            saveGraphShot(*w, QStringLiteral("search-%1.png").arg(lang));
            w->close();
        }
    });
    QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
    ASSERT_NE(picture, nullptr);
    const double tx = 1440.0 / g.logicalDpiX(), ty = 1440.0 / g.logicalDpiY();
    const QPoint at(int(std::lround(g.xPos(float(g.data().events(ch).markSeconds[size_t(mark)])) / tx)),
                    int(std::lround(g.data().events(ch).rowPosition / ty)));
    mainwindowtest::click(picture, at);
    EXPECT_FALSE(shown.isEmpty()) << "no trend search window opened";
    EXPECT_GT(alarmRows, 1);
    EXPECT_EQ(g.MousePointer(), 0);
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowGraph,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
