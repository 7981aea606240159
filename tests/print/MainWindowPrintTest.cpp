// In the running main window the data view's Print command and the history
// boards' print buttons print to a PDF file chosen in the printer choice,
// under both text tables.

#include "PrintSupport.h"
#include "browse/BrowseRecords.h"

#include "download/DownloadPanelState.h"
#include "records/LogNodeKey.h"
#include "records/clsAlarm.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "shared/modMainLocale.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/RecordSamples.h"
#include "support/StoreImageSupport.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseCommands.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanelHost.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MainWindowPrint : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    // Presses the button with a fresh target file; the text of every page.
    QStringList printWith(QPushButton *button, const QString &name)
    {
        pdfPath = scope.dir.filePath(name + QStringLiteral(".pdf"));
        button->click();
        if (!QFile::exists(pdfPath))
            return {};
        // MORVEX_PRINT_KEEP names a folder that keeps a copy of every PDF, to look at.
        const QString keep = qEnvironmentVariable("MORVEX_PRINT_KEEP");
        if (!keep.isEmpty())
            QFile::copy(pdfPath,
                        QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(int(GetParam()))));
        QStringList pages = printtest::pdfPages(pdfPath);
        for (QString &p : pages)
            p = p.simplified();
        return pages;
    }

    mainwindowtest::WindowScope scope{GetParam()};
    printtest::PdfPrintSeams seams;
    QString &pdfPath = seams.pdfPath;
    QStringList &messages = seams.messages;
};

MORVEX_LOCALE_RUNS(MainWindowPrint, Japanese);

TEST_P(MainWindowPrint, DataViewPrintsTheBrowsedLogToAPdfFile)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setHiddenMode(true);
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();

    const struct {
        QChar letter;
        const char *suffix;
    } kinds[] = {{u'I', "(Interval Trend)"}, {u'A', "(Alarm Trend)"},  {u'D', "(Calibration History)"},
                 {u'N', "(Bump Test)"},      {u'E', "(Alarm Event)"},  {u'B', "(Trouble Event)"},
                 {u'R', "(Power Event)"},    {u'Z', "(Setting Event)"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.suffix);
        mainwindowtest::openFirstLogOf(m, k.letter);
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        const QStringList pages = printWith(browse.cmdBrowse[0], QString(k.letter));
        ASSERT_FALSE(pages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("MORVEX Data Logger ") + QString::fromUtf8(k.suffix)));
        EXPECT_TRUE(pages[0].contains(modMain::LoadResText(5604)));
    }
    // The alarm trend's table holds its 720 samples; its graph prints on one page.
    mainwindowtest::openFirstLogOf(m, u'A');
    const QStringList table = printWith(browse.cmdBrowse[0], QStringLiteral("alarm-table"));
    EXPECT_GT(table.size(), 10);
    browse.optBrowse[1]->click();
    const QStringList graph = printWith(browse.cmdBrowse[0], QStringLiteral("alarm-graph"));
    ASSERT_EQ(graph.size(), 1);
    EXPECT_TRUE(graph[0].contains(modMain::LoadResText(5625)));
    // The bottom title's dates in the reader's medium form, whose year no
    // reader takes for the day (in Japanese "2024年3月5日").
    const OaDate first = m.State().SelectedLog.Alarm->DateTimes(0);
    EXPECT_TRUE(graph[0].contains(modMain::MediumDateText(first))) << graph[0].toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    m.Unload();
}

TEST_P(MainWindowPrint, HistoryBoardsPrintTheirSheets)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        const OaDate now = OaDate::now();
        for (const char *table : {"cLatestHist", "cLatestBumpHist"}) {
            const bool cal = QLatin1String(table) == QLatin1String("cLatestHist");
            const QString sql =
                QStringLiteral("INSERT INTO %1 (SeqNo, SerialNo, UserID, StationID, WriteDates, %2, "
                               "Gas1Name, Gas1Enable, Gas1LoEnable, Gas1%3) VALUES (?,?,?,?,?,?,?,?,?,?)")
                    .arg(QLatin1String(table), cal ? QStringLiteral("CalLimit") : QStringLiteral("BumpLimit"),
                         cal ? QStringLiteral("HiCalDate") : QStringLiteral("HiBumpDate"));
            for (int i = 1; i <= 40; ++i)
                ASSERT_TRUE(db.exec(sql, {i, QStringLiteral("SN-%1").arg(i, 3, 10, QLatin1Char('0')),
                                          QStringLiteral("U"), QStringLiteral("S"),
                                          DbValue::date(now.addDays(-1.0 / 24 * i)), 30, QStringLiteral("O2"),
                                          DbValue::yesNo(true), DbValue::yesNo(false),
                                          DbValue::date(now.addDays(-i))}))
                    << db.lastError().toStdString();
        }
    }
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuHistory);
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelHistory);
    HistoryPanel &history = *m.historyPanel();
    history.optHistory[1]->click();
    history.optBumpHistory[1]->click();
    ASSERT_GT(history.vfgHistory->Rows(), 40);
    const QStringList cal = printWith(history.cmdLastCal, QStringLiteral("last-cal"));
    ASSERT_GE(cal.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cal[0].contains(QLatin1String("MORVEX Data Logger (Last Calibration)")));
    EXPECT_TRUE(cal.join(QLatin1Char(' ')).contains(QLatin1String("SN-040")));
    const QStringList bump = printWith(history.cmdLastBump, QStringLiteral("last-bump"));
    ASSERT_GE(bump.size(), 2);
    EXPECT_TRUE(bump[1].contains(QLatin1String("MORVEX Data Logger (Last Bump Test)")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    m.Unload();
}

// What the screen shows at each paint of the progress window.
struct ProgressSeen {
    bool visible = false;
    QString label;
    qint32 runState = 0;
    bool printEnabled = false, exportEnabled = false, exitEnabled = false;
    bool fileWritten = false;
};

// Records the progress window's paints; a paint comes only from a repaint
// while the print runs, as nothing yields to the event loop.
class ProgressPaints : public QObject {
public:
    ProgressPaints(frmMain &m, const QString &pdf) : m_main(m), m_pdf(pdf)
    {
        m.UploadWindow().installEventFilter(this);
    }
    std::vector<ProgressSeen> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            BrowsePanel &browse = *m_main.browsePanel();
            ProgressSeen s;
            s.visible = m_main.UploadWindow().isVisible();
            s.label = m_main.UploadWindow().Label();
            s.runState = DownloadPanelState::RunState;
            s.printEnabled = browse.cmdBrowse[0]->isEnabled();
            s.exportEnabled = browse.cmdBrowse[2]->isEnabled();
            s.exitEnabled = m_main.cmdInst[DownloadPanelHost::MenuExit]->isEnabled();
            s.fileWritten = QFile::exists(m_pdf);
            seen.push_back(s);
        }
        return false;
    }

private:
    frmMain &m_main;
    QString m_pdf;
};

// A print of many pages runs without the event loop: from the moment the
// file is chosen until it is written, "Now Printing" shows and is repainted
// as the pages are drawn, with the commands that would start other work
// locked (Print and Export, the download commands and Exit); after it every command has
// its state back and the window is gone.
TEST_P(MainWindowPrint, ALongPrintShowsItsProgressAndLocksTheCommandsUntilItEnds)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    mainwindowtest::openFirstLogOf(m, u'A');
    BrowsePanel &browse = *m.browsePanel();
    QPushButton *exit = m.cmdInst[DownloadPanelHost::MenuExit];
    const bool exitBefore = exit->isEnabled();
    ASSERT_TRUE(browse.cmdBrowse[0]->isEnabled());
    ASSERT_TRUE(exitBefore);

    pdfPath = scope.dir.filePath(QStringLiteral("long.pdf"));
    bool shownAtTheDialog = true;
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) {
        shownAtTheDialog = m.UploadWindow().isVisible();
        return pdfPath;
    });
    ProgressPaints paints(m, pdfPath);
    browse.cmdBrowse[0]->click();
    const int pages = printtest::pdfInfo(pdfPath).pages;
    ASSERT_GT(pages, 2 * BrowseCommands::kPagesPerRepaint) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(shownAtTheDialog) << "the progress shows once the file is chosen";

    // Shown when the drawing begins and repainted every so many pages.
    EXPECT_GE(paints.seen.size(), size_t(1 + pages / BrowseCommands::kPagesPerRepaint));
    for (size_t i = 0; i < paints.seen.size(); ++i) {
        SCOPED_TRACE(i);
        const ProgressSeen &s = paints.seen[i];
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.label, modMain::LoadResText(20300)); // "Now Printing"
        EXPECT_EQ(s.runState, DownloadPanelState::RunPrinting);
        EXPECT_FALSE(s.printEnabled);
        EXPECT_FALSE(s.exportEnabled);
        EXPECT_FALSE(s.exitEnabled);
        EXPECT_FALSE(s.fileWritten) << "the file is put in place when the print is whole";
    }
    // Everything back once the print ended.
    EXPECT_FALSE(m.UploadWindow().isVisible());
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_TRUE(browse.cmdBrowse[0]->isEnabled());
    EXPECT_TRUE(browse.cmdBrowse[2]->isEnabled());
    EXPECT_EQ(exit->isEnabled(), exitBefore);
    m.Unload();
}

// A bar-hole log shows its summary alone, with Summary disabled (pressed, it
// would hide the one grid the view shows). A print locks the commands while
// it runs and gives each its own state back: Summary stays disabled after it,
// Print and Export enabled, the summary shown.
TEST_P(MainWindowPrint, ABarHoleLogKeepsSummaryDisabledAfterAPrint)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    {
        using namespace IntervalEncoder;
        storeimage::Counts c;
        c.intervals = 0;
        QByteArray bytes = storeimage::image(c);
        QList<QByteArray> words;
        for (int i = 0; i < 40; ++i)
            words << runWord(quint8(i % 2), quint16(0x00D0 + i % 5), 1);
        writeLogs(bytes, kRingBase, {recordsample::trendLog(recordsample::trendHeader(7, 9, true), words)});
        ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), bytes));
    }
    m.show();
    m.resize(m.px(13000), m.px(9500));
    mainwindowtest::openFirstStoredLogOf(m, u'J');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 9);
    BrowsePanel &browse = *m.browsePanel();
    QPushButton *summary = browse.cmdBrowse[BrowseCommands::Summary];
    ASSERT_FALSE(summary->isEnabled());
    ASSERT_TRUE(browse.vfgSummary->isVisible());
    const int summaryRows = browse.vfgSummary->Rows();
    ASSERT_GT(summaryRows, 1);

    for (const char *name : {"bar-hole-1", "bar-hole-2"}) {
        SCOPED_TRACE(name);
        const QStringList pages =
            printWith(browse.cmdBrowse[BrowseCommands::Print], QString::fromLatin1(name));
        ASSERT_FALSE(pages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(summary->isEnabled());
        EXPECT_TRUE(browse.cmdBrowse[BrowseCommands::Print]->isEnabled());
        EXPECT_TRUE(browse.cmdBrowse[BrowseCommands::Export]->isEnabled());
        // A press where the button stands changes nothing: the summary stays.
        mainwindowtest::click(summary, summary->rect().center());
        EXPECT_TRUE(browse.vfgSummary->isVisible());
        EXPECT_EQ(browse.vfgSummary->Rows(), summaryRows);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowPrint,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
