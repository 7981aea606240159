// The data view panel's graph and commands against logs stored from a
// builder image: Graph draws the interval trend, a press on an alarm mark of
// the graph or on a coloured alarm cell of the table finds the alarm trend
// recorded around it and hands it to the trend search window, a press with
// no alarm trend near says so, the right-click menu opens the CAT alarm
// menu, Export writes the Data Sample file and the bitmap, Print hands the
// browsed log to printing.
#include "browse/BrowseRecords.h"
#include "download/DownloadPanelState.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LocaleScope.h"
#include "support/LogStoreFixture.h"
#include "support/MenuStandIn.h"
#include "support/TmpfsDisk.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseCommands.h"
#include "ui/panels/browse/BrowseEventSearch.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window around the panel, recording what the panel asks of it.
class RecordingHost : public BrowsePanelHost {
public:
    ViewState &State() override { return state; }
    bool CurrentGasEnabled(int) override { return true; }
    void LayoutBrowse() override
    {
        if (panel)
            panel->Layout(TwipScale(panel), {0, 0, 15000, 9000});
    }
    void OpenTrendSearch(const TrendSearchRequest &r) override { searches.push_back(r); }
    void OpenCalibrationReport(qint64 beforeRow) override { reports.push_back(beforeRow); }
    void ReportBrowseFailure(const QString &text) override { failures << text; }
    frmUpload *WritingWindow() override
    {
        if (!upload)
            upload = std::make_unique<frmUpload>(nullptr, nullptr, [](const QString &, qint32) {});
        ++writes;
        return upload.get();
    }

    ViewState state;
    BrowsePanel *panel = nullptr;
    std::vector<TrendSearchRequest> searches;
    std::vector<qint64> reports;
    QStringList failures;
    std::unique_ptr<frmUpload> upload;
    int writes = 0;
};

void press(QWidget *w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &r);
}

class BrowseGraphPanel : public LogStoreFixture {
protected:
    BrowseGraphPanel() : LogStoreFixture(21) {}

    void SetUp() override
    {
        LogStoreFixture::SetUp();
        AppGlobals::DataLocation = dir.path();
        // The built-in search window the main window sets at its load.
        modSettings::TrendSearchBefore = -30;
        modSettings::TrendSearchAfter = 45;
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        ASSERT_TRUE(browsetest::storeBuilderImage(dir.filePath(QStringLiteral("MORVEX.DAT"))));
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            return answer;
        });
        panel = std::make_unique<BrowsePanel>(host, nullptr);
        host.panel = panel.get();
        panel->resize(1000, 600);
        panel->show();
        panel->Graph->PopupMenu = menutest::StandIn([this](QMenu &menu) -> QAction * {
            menus << menu.objectName();
            const QList<QAction *> actions = menu.actions();
            return actions.isEmpty() || menu.objectName() == QLatin1String("mnuCATalarms") ? nullptr
                                                                                           : actions.first();
        });
    }
    void TearDown() override
    {
        panel.reset();
        MsgBox::SetHandler({});
        FileDialog::SetSaveHandler({});
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        AppGlobals::DataLocation.clear();
        LogStoreFixture::TearDown();
    }

    // Opens the first stored log of a kind as the Detail command does.
    void open(int types)
    {
        const QList<DbRow> r =
            rows(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = ? ORDER BY SeqNo"), {types});
        ASSERT_FALSE(r.isEmpty());
        host.state.SelectedLog.Types = types;
        host.state.SelectedLog.SeqNo = r.first().value(QStringLiteral("SeqNo")).toLongLong();
        host.state.SelectedLog.setModelName(r.first().value(QStringLiteral("Model")).toString());
        panel->OpenSelectedLog();
        host.LayoutBrowse();
    }

    // The first searchable mark of the drawn graph: channel and mark number.
    bool firstAlarmMark(int &ch, int &mark) const
    {
        const uclQtzGraph &g = *panel->qtzGraph;
        for (ch = 0; ch < 6; ++ch)
            for (mark = 0; mark < g.EventCount(ch); ++mark)
                if (BrowseEventSearch::IsSearchableMark(g.EventFlag(ch, mark)))
                    return true;
        return false;
    }

    // The alarm trend with this SeqNo moved to `seconds` after the event,
    // recorded by the browsed log's instrument.
    void alarmTrendAt(qint64 seqNo, OaDate event, int seconds)
    {
        exec(QStringLiteral("UPDATE Log_head SET Dates = ?, SerialNo = ? WHERE SeqNo = ?"),
             {DbValue::date(event.addSeconds(seconds)),
              host.state.SelectedLog.Interval->GasBaseInfo(8).toString(), seqNo});
    }

    qint64 firstAlarmTrend()
    {
        return rows(QStringLiteral("SELECT SeqNo FROM Log_head WHERE Types = 2 ORDER BY SeqNo"))
            .first()
            .value(0)
            .toLongLong();
    }

    // Presses the mark in the graph's picture, where it is drawn.
    void pressMark(int ch, int mark)
    {
        uclQtzGraph &g = *panel->qtzGraph;
        QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
        ASSERT_NE(picture, nullptr);
        const float x = g.xPos(float(g.data().events(ch).markSeconds[size_t(mark)]));
        const float y = g.data().events(ch).rowPosition;
        const double tx = 1440.0 / g.logicalDpiX(), ty = 1440.0 / g.logicalDpiY();
        press(picture, QPoint(int(std::lround(x / tx)), int(std::lround(y / ty))));
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    RecordingHost host;
    std::unique_ptr<BrowsePanel> panel;
    QStringList messages, menus;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace

TEST_F(BrowseGraphPanel, GraphMarkOpensTheAlarmTrendRecordedAroundIt)
{
    open(1);
    ASSERT_TRUE(panel->optBrowse[1]->isEnabled());
    panel->optBrowse[1]->click();
    uclQtzGraph &g = *panel->qtzGraph;
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.SampleDataCount(), 7);
    EXPECT_GT(g.SampleCount(), 4);
    EXPECT_TRUE(panel->chkBrowse[0]->isVisible());
    EXPECT_FALSE(panel->chkBrowse[3]->isVisible()); // a channel the log does not use
    EXPECT_TRUE(panel->chkBrowse[7]->isVisible());
    EXPECT_EQ(panel->cmbBrowse->itemText(0), "1");
    EXPECT_TRUE(g.TitleTop().startsWith("Data Browse ("));

    int ch = 0, mark = 0;
    ASSERT_TRUE(firstAlarmMark(ch, mark));
    const OaDate event = g.EventX(ch, mark);
    const qint64 alarm = firstAlarmTrend();
    alarmTrendAt(alarm, event, 10);

    // With the marks hidden a press finds nothing.
    pressMark(ch, mark);
    EXPECT_TRUE(host.searches.empty());
    EXPECT_TRUE(messages.isEmpty());

    panel->chkBrowse[7]->click();
    g.Refresh();
    pressMark(ch, mark);
    ASSERT_EQ(host.searches.size(), 1u);
    const TrendSearchRequest &r = host.searches.front();
    EXPECT_EQ(r.seqNo, alarm);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.eventTime, event);
    EXPECT_EQ(r.modelName, host.state.SelectedLog.ModelName());
    EXPECT_EQ(r.unitCat, host.state.GraphCatUnit);
    EXPECT_TRUE(r.graphChosen);
    EXPECT_TRUE(r.seriesChecked[7]);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(g.MousePointer(), 0);

    // 46 seconds after the event is outside the window: the operator is told.
    alarmTrendAt(alarm, event, 46);
    pressMark(ch, mark);
    EXPECT_EQ(host.searches.size(), 1u);
    EXPECT_EQ(messages, QStringList{"Trend data not found"});
}

TEST_F(BrowseGraphPanel, ColouredTableCellSearchesByTheRowsOwnTime)
{
    open(1);
    VsGrid &t = *panel->vfgBrowse;
    ASSERT_TRUE(t.isVisible());
    const VsGridModel &m = *t.gridModel();
    int row = -1, col = -1;
    for (int r = 1; r < t.Rows() && row < 0; ++r)
        for (int c = 2; c < t.Cols(); ++c)
            if (m.Style(r, c).back && BrowseEventSearch::IsSearchableCell(t.TextMatrix(r, c))) {
                row = r;
                col = c;
                break;
            }
    ASSERT_GT(row, 0) << "no alarm cell in the table";
    const OaDate event(m.RowData(row).toDouble());
    const qint64 alarm = firstAlarmTrend();
    alarmTrendAt(alarm, event, -30);

    const QModelIndex at = t.model()->index(m.toViewRow(row), col);
    t.scrollTo(at);
    press(t.viewport(), t.visualRect(at).center());
    ASSERT_EQ(host.searches.size(), 1u);
    EXPECT_EQ(host.searches.front().seqNo, alarm);
    EXPECT_EQ(host.searches.front().eventTime, event);
    EXPECT_TRUE(host.searches.front().tableChosen);

    // The date column's text plays no part: a row with an unreadable date
    // text still searches by its time.
    t.setTextMatrix(row, 1, QStringLiteral("(x) not a date"));
    press(t.viewport(), t.visualRect(at).center());
    EXPECT_EQ(host.searches.size(), 2u);

    // An uncoloured cell and the number column start nothing.
    const QModelIndex number = t.model()->index(m.toViewRow(row), 0);
    press(t.viewport(), t.visualRect(number).center());
    EXPECT_EQ(host.searches.size(), 2u);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BrowseGraphPanel, RightClickOnATrendOpensItsCatAlarmMenu)
{
    open(1);
    panel->optBrowse[1]->click();
    const QString name = host.state.SelectedLog.Interval->GasBaseInfo(0).toString();
    exec(QStringLiteral("UPDATE Log_head SET Gas2Ratio = 1.5 WHERE Names = ?"), {name});
    QWidget *picture = panel->qtzGraph->findChild<QWidget *>(QStringLiteral("picGraph"));
    ASSERT_NE(picture, nullptr);
    press(picture, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(menus, (QStringList{"mnuTrendContext", "mnuCATalarms"}));
    const QList<QAction *> items = panel->Graph->mnuCATalarms->actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0]->text(), ">>> CO <<<");
    EXPECT_EQ(items[1]->text(), "Ratio        1.5");
    EXPECT_EQ(items[2]->text(), "LEL 1st      *****");

    // A log kind without the menu shows nothing.
    menus.clear();
    host.state.SelectedLog.Types = 13;
    panel->Graph->showCATalarm(name);
    EXPECT_TRUE(menus.isEmpty());
}

// The progress window is modeless: a data sample may be saved while a
// download shows it. The save neither takes the window over nor closes it;
// the download keeps its window, its Cancel and its transfer state.
TEST_F(BrowseGraphPanel, ADataSampleSavedDuringATransferLeavesItsProgressWindow)
{
    open(1);
    const QString csv = dir.filePath(QStringLiteral("during.csv"));
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) { return csv; });
    DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
    frmUpload &progress = *host.WritingWindow();
    progress.Open(QStringLiteral("Download"));
    progress.setLabel(QStringLiteral("block 12"));
    panel->cmdBrowse[2]->click();
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(progress.Loaded());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Download"));
    EXPECT_EQ(progress.Label(), QStringLiteral("block 12"));
    EXPECT_TRUE(progress.cmdUpload->isVisible()) << "the download's Cancel";
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunCompleteDownload);
    progress.Unload();
}

TEST_F(BrowseGraphPanel, ExportWritesTheDataSampleAndTheBitmapAfterTheQuestion)
{
    open(1);
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    QString proposed, filter;
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        filter = r.filter;
        if (r.chosenFilter)
            *r.chosenFilter = 2; // Tab csv
        return r.proposedPath.endsWith(QLatin1String(".bmp")) ? dir.filePath(QStringLiteral("out.bmp")) : csv;
    });
    panel->cmdBrowse[2]->click();
    EXPECT_EQ(proposed, dir.path() + "/Sample.csv");
    EXPECT_EQ(filter.split(";;").size(), 4); // a trend offers the unit-column file type too
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_TRUE(bytes.contains('\t'));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(panel->Commands->LastExportPath, csv);
    // "Now Writing" was up while the file was written, and is gone.
    EXPECT_EQ(host.writes, 1);
    EXPECT_FALSE(host.upload->Loaded());
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);

    // No to the overwrite question leaves the file as it was.
    QFile::remove(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    answer = QMessageBox::No;
    panel->cmdBrowse[2]->click();
    EXPECT_EQ(proposed, csv);
    EXPECT_EQ(messages, QStringList{"File Found. Over Write OK?"});
    EXPECT_EQ(host.writes, 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    f.close();

    // Graph mode saves the graph's picture as a bitmap, offered beside the last file.
    panel->optBrowse[1]->click();
    panel->cmdBrowse[2]->click();
    EXPECT_EQ(proposed, dir.path() + "/out.bmp");
    QFile bmp(dir.filePath(QStringLiteral("out.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bmp.read(2) == "BM");
}

// An export onto a disk that is full or mounted read-only: the box names the
// file that could not be written and the system's cause, and, where a file
// of that name was there, says that it is left as it was, which it is, byte
// for byte; where none was, it says nothing of one and none is left. In
// English and Japanese, for the Data Sample and the graph's bitmap.
TEST_F(BrowseGraphPanel, AnExportThatCannotBeWrittenNamesTheFileAndKeepsTheEarlierOne)
{
    open(1);
    answer = QMessageBox::Yes; // to the overwrite question
    const QByteArray earlier = "the earlier export\r\n";
    const struct {
        bool readOnly, hadFile;
    } disks[] = {{false, true}, {true, true}, {false, false}};
    for (const auto &d : disks)
        for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
            for (const bool graph : {false, true}) {
                const bool readOnly = d.readOnly;
                SCOPED_TRACE(std::string(readOnly ? "read-only disk" : "full disk") +
                             (d.hadFile ? ", an earlier file" : ", no earlier file") +
                             (language == modMain::TextLanguage::Japanese ? ", Japanese" : ", English") +
                             (graph ? ", bitmap" : ", Data Sample"));
                TmpfsDisk disk(256 * 1024);
                if (!disk.Mounted())
                    GTEST_SKIP() << disk.SkipReason();
                const QString target = disk.Root() + (graph ? "/Sample.bmp" : "/Sample.csv");
                if (d.hadFile) {
                    QFile f(target);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    ASSERT_EQ(f.write(earlier), earlier.size());
                }
                if (readOnly)
                    ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
                else
                    ASSERT_TRUE(disk.LeaveRoom(0));
                FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) { return target; });
                panel->optBrowse[graph ? 1 : 0]->click();
                modMain::SetTextLanguage(language);
                messages.clear();
                panel->cmdBrowse[2]->click();
                const QString cause = SystemWords::Of(readOnly ? EROFS : ENOSPC);
                const QString failure = modMain::LoadResText(19774, target, cause);
                ASSERT_EQ(messages.size(), d.hadFile ? 2 : 1) << messages.join(QLatin1Char('\n')).toStdString();
                if (d.hadFile) {
                    EXPECT_EQ(messages[0], modMain::LoadResText(5307)); // the overwrite question
                }
                EXPECT_EQ(messages.last().toStdString(),
                          (d.hadFile ? modMain::LoadResText(19772, failure) : failure).toStdString());
                modMain::SetTextLanguage(modMain::TextLanguage::English);
                if (d.hadFile) {
                    QFile f(target);
                    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                    EXPECT_EQ(f.readAll(), earlier);
                }
                // Nothing else of the export is left on the disk.
                EXPECT_EQ(
                    QDir(disk.Root()).entryList({QStringLiteral("Sample*")}, QDir::Files | QDir::Hidden),
                    d.hadFile ? QStringList{QFileInfo(target).fileName()} : QStringList{});
            }
}

TEST_F(BrowseGraphPanel, PrintHandsTheBrowsedLogToPrinting)
{
    std::vector<ReportRequest> printed;
    open(1);
    panel->Commands->Printer = [&printed](const ReportRequest &r, QWidget *) {
        printed.push_back(r);
        return ReportPrint::Result{ReportPrint::Outcome::Printed, QString(), 1};
    };
    // A record number beyond 16 bits travels whole.
    host.state.SelectedLog.SeqNo = 70000;
    panel->cmdBrowse[0]->click();
    panel->optBrowse[1]->click();
    panel->cmdBrowse[0]->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].PrintType, 0);
    EXPECT_EQ(printed[1].PrintType, -1);
    EXPECT_EQ(printed[1].DataType, 1);
    EXPECT_EQ(printed[1].SeqNo, 70000);
    EXPECT_EQ(printed[1].IntervalData, host.state.SelectedLog.Interval);
    EXPECT_EQ(printed[1].frmObj, panel->Commands);
    EXPECT_EQ(panel->Commands->ReportGrid(ReportSource::Grid::Browse), panel->vfgBrowse->gridModel());
}

TEST_F(BrowseGraphPanel, RightClickOnACalibrationOffersItsReport)
{
    open(3);
    VsGrid &t = *panel->vfgBrowse;
    ASSERT_GE(t.Rows(), 4);
    // Every row of the first calibration picks its before row, 2.
    for (int row : {1, 2, 3}) {
        const QModelIndex at = t.model()->index(t.gridModel()->toViewRow(row), 3);
        t.scrollTo(at);
        press(t.viewport(), t.visualRect(at).center(), Qt::RightButton);
    }
    EXPECT_EQ(host.reports, (std::vector<qint64>{2, 2, 2}));
    EXPECT_EQ(host.state.CertificateRow, 2);
    EXPECT_EQ(menus, (QStringList{"mnuCertificate", "mnuCertificate", "mnuCertificate"}));
    // A left click on a calibration searches nothing; the number column offers nothing.
    menus.clear();
    const QModelIndex number = t.model()->index(t.gridModel()->toViewRow(2), 0);
    press(t.viewport(), t.visualRect(number).center(), Qt::RightButton);
    press(t.viewport(), t.visualRect(number).center());
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_TRUE(host.searches.empty());
}

TEST_F(BrowseGraphPanel, ReportChosenInTheRealMenuOpensTheReportOnce)
{
    open(3);
    // The real menu, with its own event loop: the operator picks "Report".
    panel->Graph->PopupMenu = nullptr;
    VsGrid &t = *panel->vfgBrowse;
    const QModelIndex at = t.model()->index(t.gridModel()->toViewRow(2), 3);
    t.scrollTo(at);
    QStringList opened;
    menutest::ChooseWhenOpen(QStringLiteral("btnCertificate"), &opened);
    press(t.viewport(), t.visualRect(at).center(), Qt::RightButton);
    EXPECT_EQ(opened, QStringList{"mnuCertificate"});
    EXPECT_EQ(host.reports, std::vector<qint64>{2});
}

TEST_F(BrowseGraphPanel, ClickingTheChosenViewOptionChangesNothing)
{
    open(1);
    VsGrid &t = *panel->vfgBrowse;
    const int rows = t.Rows();
    ASSERT_GT(rows, 2);
    auto oneChecked = [](const auto &options) {
        int n = 0;
        for (const QRadioButton *o : options)
            n += o->isChecked() ? 1 : 0;
        return n;
    };
    auto expectTable = [&] {
        EXPECT_TRUE(panel->optBrowse[0]->isChecked());
        EXPECT_FALSE(panel->optBrowse[1]->isChecked());
        EXPECT_TRUE(t.isVisible());
        EXPECT_FALSE(panel->qtzGraph->isVisible());
        EXPECT_EQ(t.Rows(), rows);
        EXPECT_EQ(t.TextMatrix(1, 0), "1");
    };
    panel->optBrowse[0]->click();
    expectTable();
    panel->optBrowse[1]->click();
    panel->optBrowse[1]->click();
    EXPECT_TRUE(panel->optBrowse[1]->isChecked());
    EXPECT_FALSE(panel->optBrowse[0]->isChecked());
    EXPECT_TRUE(panel->qtzGraph->isVisible());
    EXPECT_FALSE(t.isVisible());
    panel->optBrowse[0]->click();
    expectTable();
    // The range options of the panel keep their own choice throughout.
    EXPECT_EQ(oneChecked(panel->optHC), 1);
    EXPECT_EQ(oneChecked(panel->optIr), 1);
    EXPECT_EQ(oneChecked(panel->optHCGrid), 1);
}

TEST_F(BrowseGraphPanel, SecondSwitchToGraphReticksASeriesWithItsEventMarks)
{
    open(1);
    panel->optBrowse[1]->click(); // the first switch draws the graph
    panel->chkBrowse[7]->click(); // event marks shown
    uclQtzGraph &g = *panel->qtzGraph;
    int ch = 0, mark = 0;
    ASSERT_TRUE(firstAlarmMark(ch, mark));
    ASSERT_TRUE(g.EventVisible(ch));
    panel->chkBrowse[size_t(ch)]->click(); // the operator clears the series
    ASSERT_FALSE(g.SampleVisible(ch));
    ASSERT_FALSE(g.EventVisible(ch));

    panel->optBrowse[0]->click();
    panel->optBrowse[1]->click();
    EXPECT_TRUE(panel->chkBrowse[size_t(ch)]->isChecked());
    EXPECT_TRUE(g.SampleVisible(ch));
    EXPECT_TRUE(g.EventVisible(ch));
    // The event search starts from those marks again.
    const OaDate event = g.EventX(ch, mark);
    alarmTrendAt(firstAlarmTrend(), event, 10);
    g.Refresh();
    pressMark(ch, mark);
    ASSERT_EQ(host.searches.size(), 1u);
    EXPECT_EQ(host.searches.front().eventTime, event);
}

TEST_F(BrowseGraphPanel, BarHoleSummaryIsNotSizedFromAnEarlierEventTable)
{
    // The summary's gas columns share 0.79 of its width six ways, as after
    // an interval trend, whatever table was shown before the bar-hole log.
    const int summaryWidth = 15000 - 240;
    // The builder's image holds no bar-hole log: its first interval trend
    // becomes one.
    open(1);
    exec(QStringLiteral("UPDATE Log_head SET Types = 9 WHERE SeqNo = ?"), {host.state.SelectedLog.SeqNo});
    open(9);
    ASSERT_FALSE(panel->vfgSummary->isHidden());
    const int afterTrend = panel->vfgSummary->ColWidth(1);
    EXPECT_NEAR(afterTrend, 0.79 * summaryWidth / 6, 15); // to the pixel
    open(5);
    ASSERT_LT(panel->vfgBrowse->Cols(), 6);
    open(9);
    EXPECT_EQ(panel->vfgSummary->ColWidth(1), afterTrend);
}
