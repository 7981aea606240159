// An alarm logged 27 seconds after a warning on the running main window's
// graph: the interval trend of one hour on six gases whose CO row holds a
// warning, an alarm with its STEL alarm at one second, an over-range and the
// return to normal, and whose CH4 row holds an alarm, in the Graph view with
// the events shown, at the first-start size and at 1600 x 1000, in English
// and in Japanese at 9 and 12 pt. The graph's picture (the one the window
// shows and the bitmap export saves) is drawn again from the graph's data,
// recording each mark, and judged by the ink its captions draw
// (CaptionInkJudge.h); the CO alarm is captioned. With MORVEX_SHOTS set to a
// folder the graph's picture is saved there.
#include "IntervalEncoder.h"
#include "graph/CaptionInkJudge.h"
#include "graph/RedrawnGraph.h"
#include "support/AlarmEpisodeTrend.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class AlarmEpisodeInWindow : public mainwindowtest::LanguageSizeWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }
};

MORVEX_LOCALE_RUNS(AlarmEpisodeInWindow, JapaneseAndSecondFont);

TEST_P(AlarmEpisodeInWindow, TheCoAlarmIsCaptioned)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    storeimage::Counts counts;
    counts.intervals = 0;
    QByteArray bytes = storeimage::image(counts);
    IntervalEncoder::writeLogs(bytes, IntervalEncoder::kRingBase, {alarmepisode::log(5, 3)});
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), bytes));
    m.show();
    QApplication::processEvents();
    if (large()) {
        m.resize(1600, 1000);
        QApplication::processEvents();
    }
    mainwindowtest::openFirstStoredLogOf(m, u'I');
    ASSERT_EQ(m.State().SelectedLog.Types, 1);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.qtzGraph->isVisible());
    if (!browse.chkBrowse[7]->isChecked())
        browse.chkBrowse[7]->click();
    QApplication::processEvents();

    const std::string tag = std::string(language() == modMain::TextLanguage::Japanese ? "ja" : "en") + "-" +
                            std::to_string(points()) + "pt-" + std::to_string(m.width()) + "x" +
                            std::to_string(m.height());
    const captionink::JudgedGraph judged = captionink::judgeShownGraph(*browse.qtzGraph, tag);
    const std::vector<RecordedMark> &marks = judged.redrawn.marks;

    // The marks as the graph was given them, row by row in time order; the
    // CO alarm among them.
    int coAlarm = -1;
    for (size_t i = 0; i < judged.given.size(); ++i)
        if (judged.given[i].series == alarmepisode::kCo && judged.given[i].text == QStringLiteral("ALARM"))
            coAlarm = int(i);
    ASSERT_EQ(judged.given.size(), 6u) << tag;
    ASSERT_GE(coAlarm, 0) << tag;
    EXPECT_EQ(judged.tally.faults, 0) << tag;
    ASSERT_EQ(marks.size(), judged.given.size()) << tag;
    EXPECT_EQ(marks[size_t(coAlarm)].text, QStringLiteral("ALARM")) << tag << ": the CO alarm left out";

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        judged.shown.save(
            QDir(folder).filePath(QString::fromStdString(tag) + QStringLiteral("-alarm-episode.png")));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, AlarmEpisodeInWindow,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
