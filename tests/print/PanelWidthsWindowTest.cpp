// In the running main window, at the size of a first start (no settings
// file) and at 1600 x 1000, under both text tables: every caption and cell of
// the panels' grids is as wide as its column (measured in the font in force),
// the log list's names are whole, the data view's graph rows cover nothing,
// and the history boards print. With MORVEX_SHOTS set to a folder, each panel
// is saved there as a picture and each printed board as a PDF, to look at.

#include "PrintSupport.h"
#include "browse/BrowseRecords.h"

#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using PanelLanguage = modMain::TextLanguage;

using mainwindowtest::kMenuData;
using mainwindowtest::kMenuHistory;
using mainwindowtest::kMenuInstrument;
using mainwindowtest::kMenuSet;

// One run of the test: the text table in force and the window's size. A size left as {} is an
// invalid QSize, for which isEmpty() is true, so the test then leaves out its resize.
struct Param {
    PanelLanguage language;
    QSize size; // empty: the size of a first start
};

// Used both for the test's name and as the start of each picture's file name, for example
// "JP-default". Every size that is not empty is called 1600x1000, so a third size needs a name of
// its own here, or two runs would share a test name and overwrite each other's pictures.
std::string name(const Param &p)
{
    return std::string(p.language == PanelLanguage::Japanese ? "JP" : "EN") +
           (p.size.isEmpty() ? "-default" : "-1600x1000");
}

// What a shown text needs beside itself in a cell: a few pixels of margin.
constexpr int kMargin = 4;

// Every caption and every cell of the grid's shown columns is whole: its
// column (or the columns a caption is drawn over) is at least as wide as the
// text in its font. Long tables are checked on their first rows.
void expectWhole(const VsGrid &grid, const std::string &what)
{
    const VsGridModel &m = *grid.gridModel();
    const int rows = std::min(grid.Rows(), 400);
    for (int c = 0; c < grid.Cols(); ++c) {
        // A hidden column shows no text, so its width says nothing.
        if (grid.ColHidden(c))
            continue;
        for (int r = 0; r < rows; ++r) {
            const QString text = grid.TextMatrix(r, c);
            // Below the caption row, a cell spanning several columns may be wider than its own
            // column and is passed over. Merged captions in row 0 are not: the code below adds up
            // their columns.
            if (text.isEmpty() || (r > 0 && grid.columnSpan(m.toViewRow(r), c) > 1))
                continue;
            int width = grid.columnWidth(c);
            // A merged caption is drawn over the neighbouring columns that carry the same text, so
            // the run is followed to both sides until the text changes. With "CO" over columns 3,
            // 4 and 5 of 40, 50 and 60 pixels, column 4 counts 50 + 40 + 60 = 150, and so do the
            // other two.
            if (r == 0 && m.MergeRow(0)) {
                for (int k = c - 1; k >= 0 && grid.TextMatrix(0, k) == text; --k)
                    width += grid.columnWidth(k);
                for (int k = c + 1; k < grid.Cols() && grid.TextMatrix(0, k) == text; ++k)
                    width += grid.columnWidth(k);
            }
            // Row 0 is measured in the header's font when the model has a header row. Any other
            // cell uses the font of its own style, or the grid's where the style sets none; a bold
            // cell measured in the grid's font could pass although it is cut.
            const QFont font = r == 0 && m.headerRow() ? grid.horizontalHeader()->font()
                                                       : m.Style(r, c).font.value_or(grid.font());
            // EXPECT rather than ASSERT, so that one run lists every narrow column. A text of 60
            // pixels needs 64.
            EXPECT_GE(width, QFontMetrics(font).horizontalAdvance(text) + kMargin)
                << what << ": \"" << text.toStdString() << "\" row " << r << " column " << c;
        }
    }
}

// The fixture holds what a run needs around the main window: the scope with its language and
// folder, the caught prints and messages, and the helpers that supply data. The test makes the
// window itself, so the window is gone before these members are destroyed.
class PanelWidthsWindow : public ::testing::TestWithParam<Param> {
protected:
    // Does nothing without a picture folder. Otherwise the widget is drawn as it stands now, so
    // pending layout events must have been processed before the call. The result of the save is
    // not checked: pictures do not decide the test.
    void shot(QWidget &w, const QString &panel)
    {
        if (!shots.isEmpty() && QDir().mkpath(shots))
            w.grab().save(QDir(shots).filePath(tag + QLatin1Char('-') + panel + QStringLiteral(".png")));
    }
    // Prints with the button into a PDF (kept with the pictures); its pages' texts.
    QStringList print(QPushButton *button, const QString &panel)
    {
        // This sets the path inside seams, to which pdfPath is a reference, so it must come before
        // the click. Each board passes its own panel name, so a file from the first print cannot
        // stand in for a second one that failed.
        pdfPath = scope.dir.filePath(panel + QStringLiteral(".pdf"));
        button->click();
        // No file gives an empty list, which the callers' checks report as a failed print.
        if (!QFile::exists(pdfPath))
            return {};
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            const QString keep =
                QDir(shots).filePath(tag + QLatin1Char('-') + panel + QStringLiteral(".pdf"));
            // QFile::copy does not overwrite, so without this the PDF of an earlier run would stay
            // in the folder.
            QFile::remove(keep);
            QFile::copy(pdfPath, keep);
        }
        return printtest::pdfPages(pdfPath);
    }

    // An instrument as read over the link: seven channels with their latest
    // calibration and bump test, alarm points in every slot.
    static void readInstrument(clsInstrument &in, OaDate now)
    {
        in.setCommFlags(-1);
        in.setSerialNo(QStringLiteral("SN-0000000000000001"));
        in.setStationID(QStringLiteral("STATION NORTH 01"));
        in.setUserID(QStringLiteral("USER WWWWWWWWW01"));
        in.setCalLimit(30);
        in.setBumpLimit(10);
        in.setBumpFunction(1);
        // Nine gas slots, although only seven channels are enabled below. CH4 comes three times,
        // told apart by its unit and full scale.
        const struct {
            const char *name, *unit;
            float full;
            qint16 decimals;
        } gases[9] = {{"O2", "vol%", 25, 1},   {"CO", "ppm", 500, 0},   {"H2S", "ppm", 30, 1},
                      {"SO2", "ppm", 20, 1},   {"NO2", "ppm", 20, 1},   {"HCN", "ppm", 10, 1},
                      {"CH4", "ppm", 5000, 0}, {"CH4", "%LEL", 100, 1}, {"CH4", "vol%", 100, 1}};
        for (int s = 0; s < 9; ++s) {
            in.setgasName(s, QString::fromLatin1(gases[s].name));
            in.setGasUnit(s, QString::fromLatin1(gases[s].unit));
            in.setGasFullScale(s, gases[s].full);
            in.setGasPoint(s, gases[s].decimals);
            in.setA7_1st_Rng(s, QStringLiteral("H"));
            // The values are padded with blanks to eight characters. The readings further down
            // have the same eight after a leading H or L, as in "H    1200".
            in.setA7_1st_Data(s, QStringLiteral("    1000"));
            in.setA7_2nd_Rng(s, QStringLiteral("H"));
            in.setA7_2nd_Data(s, QStringLiteral("    2000"));
            in.setA7_Stel_Rng(s, QStringLiteral("H"));
            in.setA7_Stel_Data(s, QStringLiteral("    1500"));
            in.setA7_Twa_Rng(s, QStringLiteral("H"));
            in.setA7_Twa_Data(s, QStringLiteral("    1250"));
            in.setSA_HI_Rng(s, QStringLiteral("H"));
            in.setSA_HI_Data(s, QStringLiteral("    2500"));
        }
        // The dates step back a day per channel: calibration from 5 days ago on channel 0 to 11 on
        // channel 6, bump test from 2 to 8. These stay below the 30 and 10 given as limits above.
        for (int c = 0; c < 7; ++c) {
            in.setGasEnabled(c, -1);
            in.setSO_Hi_Date(c, now.addDays(-5 - c));
            in.setSO_Hi_Before(c, QStringLiteral("H    1200"));
            in.setSO_Hi_After(c, QStringLiteral("H    2490"));
            in.setBO_Hi_Date(c, now.addDays(-2 - c));
            in.setBO_Hi_Result(c, QStringLiteral("H    2400"));
            in.setBO_Hi_Conc(c, QStringLiteral("H    2500"));
        }
        // Channel 6 alone gets low readings beside its high ones, dated 40 days back and so beyond
        // the 30 given as the calibration limit.
        in.setS4_W_Range(6, 1);
        in.setSO_Lo_Date(6, now.addDays(-40));
        in.setSO_Lo_Before(6, QStringLiteral("L     500"));
        in.setSO_Lo_After(6, QStringLiteral("L     500"));
        for (int k = 0; k < clsInstrument::kListEntries; ++k) {
            in.setStationList(k, QStringLiteral("STATION %1").arg(k));
            in.setUserList(k, QStringLiteral("USER %1").arg(k));
        }
    }

    // Boards of instruments with seven gases, each with a date of every kind.
    static bool fillBoards(OaDate now)
    {
        // Writes straight into the database file, past the window, and gives false at the first
        // open or insert that fails. The rows must be there before the history panel is opened.
        LogDatabase db;
        if (!db.open(AppGlobals::DatabasePath))
            return false;
        const char *const names[7] = {"O2", "CO", "H2S", "CH4", "SO2", "NO2", "HCN"};
        // Both tables take the same rows; only the limit's column and the gas date's column differ
        // in name, which is what cal selects.
        for (const char *table : {"cLatestHist", "cLatestBumpHist"}) {
            const bool cal = QLatin1String(table) == QLatin1String("cLatestHist");
            QStringList columns{
                QStringLiteral("SeqNo"),      QStringLiteral("SerialNo"),
                QStringLiteral("UserID"),     QStringLiteral("StationID"),
                QStringLiteral("WriteDates"), cal ? QStringLiteral("CalLimit") : QStringLiteral("BumpLimit")};
            // Four columns for each gas after the six common ones: 6 + 7 * 4 = 34. The values
            // below are bound by position, so they must keep this order.
            for (int n = 1; n <= 7; ++n)
                columns << QStringLiteral("Gas%1Name").arg(n) << QStringLiteral("Gas%1Enable").arg(n)
                        << QStringLiteral("Gas%1LoEnable").arg(n)
                        << QStringLiteral("Gas%1%2").arg(n).arg(cal ? "HiCalDate" : "HiBumpDate");
            // The list of question marks is made from the number of columns, so the two cannot
            // drift apart when a column is added.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                         QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            // Six instruments with ever older dates. The first gas of row 1 lies 5.1 + 0.37 = 5.47
            // days back, the last gas of row 6 lies 30.6 + 6 + 0.37 = 36.97, so the boards hold
            // dates on both sides of the limit of 30.
            for (int i = 1; i <= 6; ++i) {
                QVariantList values{i,
                                    QStringLiteral("SN-%1").arg(i, 12, 10, QLatin1Char('0')),
                                    QStringLiteral("USER WWWW%1").arg(i),
                                    QStringLiteral("STATION %1").arg(i),
                                    DbValue::date(now.addDays(-i * 7.3)),
                                    30};
                for (int n = 0; n < 7; ++n)
                    values << QString::fromLatin1(names[n]) << DbValue::yesNo(true) << DbValue::yesNo(false)
                           << DbValue::date(now.addDays(-i * 5.1 - n - 0.37));
                if (!db.exec(sql, values))
                    return false;
            }
        }
        return true;
    }

    // Declared first, so it is set up before the other members and taken down after them; its
    // folder receives the PDFs.
    mainwindowtest::WindowScope scope{GetParam().language};
    printtest::PdfPrintSeams seams;
    // This reference and the next bind to members of seams and must stay declared after it.
    QString &pdfPath = seams.pdfPath;
    QStringList &messages = seams.messages;
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    const QString tag = QString::fromStdString(name(GetParam()));
};

MORVEX_LOCALE_RUNS(PanelWidthsWindow, Japanese);

// Takes one window through its panels in turn. The steps build on each other: the instrument
// filled in for the first panel is also the one the detail dialog shows at the end, and the stored
// logs and boards feed the panels between.
TEST_P(PanelWidthsWindow, EveryTextWholeAtTheProgramsSizes)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    const OaDate now = OaDate::now();
    ASSERT_TRUE(fillBoards(now));
    m.show();
    if (!GetParam().size.isEmpty())
        m.resize(GetParam().size);
    // Lets the pending show and resize events through; before that the widths are not yet those of
    // the final size.
    QApplication::processEvents();

    // Instruments panel with an instrument read over the link.
    m.SelectMenuPanel(kMenuInstrument);
    readInstrument(m.CurrentInstrument(), now);
    InstrumentPanel &inst = *m.instrumentPanel();
    InstrumentPanelFill::Fill(inst, {m.CurrentInstrument(), InstrumentDefaults(), 2, now, 30});
    // Laid out again after the fill, so that the widths measured belong to the new texts.
    m.LayoutWindow();
    QApplication::processEvents();
    ASSERT_EQ(inst.vfgInstSensor->Rows(), 11);
    for (VsGrid *g : {inst.vfgInst, inst.vfgBump, inst.vfgInstSensor})
        expectWhole(*g, "instruments " + g->objectName().toStdString());
    // The last column takes what the grid leaves over.
    for (VsGrid *g : {inst.vfgInst, inst.vfgInstSensor}) {
        // Hidden columns count as nothing. A sum above the room is accepted, since the grid can
        // scroll; a sum below it would leave an empty strip at the right.
        int total = 0;
        for (int c = 0; c < g->Cols(); ++c)
            total += g->ColHidden(c) ? 0 : g->columnWidth(c);
        EXPECT_GE(total, g->ColumnRoom()) << g->objectName().toStdString();
    }
    shot(m, QStringLiteral("instruments"));

    // Option panel with the same instrument.
    m.SelectMenuPanel(kMenuSet);
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelOption);
    OptionPanel &opt = *m.optionPanel();
    opt.controls->Fill(2, true, InstrumentDefaults());
    m.LayoutWindow();
    // A date and time with two digits in every field, which makes the clock labels long.
    opt.ShowClocks(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)), 2);
    QApplication::processEvents();
    expectWhole(*opt.vfgOption, "option vfgOption");
    EXPECT_TRUE(opt.controls->cmbStation->isVisible());
    EXPECT_TRUE(opt.controls->cmbUser->isVisible());
    EXPECT_FALSE(opt.txtOption[4]->isVisible()) << "the intermittence box does nothing";
    for (QLabel *l :
         {opt.lblOption[0], opt.lblOption[13], opt.lblOption[14], opt.lblOption[5], opt.lblOption[6]})
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << l->objectName().toStdString() << " " << l->text().toStdString();
    // The window's clock may have ticked since: hours, minutes and seconds.
    static const QRegularExpression withSeconds(QStringLiteral("\\d{1,2}:\\d{2}:\\d{2}"));
    // Only the form is checked, not the time set above: "22:58:58" fits and "22:58" does not.
    EXPECT_TRUE(withSeconds.match(opt.lblOption[5]->text()).hasMatch())
        << opt.lblOption[5]->text().toStdString();
    shot(m, QStringLiteral("option"));

    // Both history boards in each layout, and their printout.
    m.SelectMenuPanel(kMenuHistory);
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelHistory);
    HistoryPanel &history = *m.historyPanel();
    for (int layout : {0, 1, 2}) {
        history.optHistory[layout]->click();
        history.optBumpHistory[layout]->click();
        QApplication::processEvents();
        // More than the caption row is needed, or the width checks would pass on an empty board.
        ASSERT_GT(history.vfgHistory->Rows(), 1) << layout;
        expectWhole(*history.vfgHistory, "calibration board " + std::to_string(layout));
        expectWhole(*history.vfgBumpHistory, "bump board " + std::to_string(layout));
        shot(m, QStringLiteral("boards-%1").arg(layout));
        // And from their first column, as after scrolling back.
        history.vfgHistory->horizontalScrollBar()->setValue(0);
        history.vfgBumpHistory->horizontalScrollBar()->setValue(0);
        shot(m, QStringLiteral("boards-%1-left").arg(layout));
    }
    // The loop ended on layout 2; both boards are printed in layout 1.
    history.optHistory[1]->click();
    history.optBumpHistory[1]->click();
    EXPECT_FALSE(print(history.cmdLastCal, QStringLiteral("print-last-cal")).isEmpty());
    EXPECT_FALSE(print(history.cmdLastBump, QStringLiteral("print-last-bump")).isEmpty());

    // The log list of the interval trends.
    m.SelectMenuPanel(kMenuData);
    // The logs were stored after Load, so the navigator is marked stale before its tree is made
    // again.
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    mainwindowtest::openFirstLogOf(m, u'I');
    m.SelectMenuPanel(kMenuData);
    QApplication::processEvents();
    QTreeWidget *list = m.dataPanel()->lvwLog;
    ASSERT_GT(list->topLevelItemCount(), 0);
    // QTreeView makes sizeHintForColumn protected while QAbstractItemView has it public, so it is
    // called through the base class.
    const QAbstractItemView *view = list;
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_GE(list->columnWidth(c), view->sizeHintForColumn(c)) << "log list column " << c;
    shot(m, QStringLiteral("log-list"));

    // The browse table and graph of an interval trend.
    mainwindowtest::openFirstLogOf(m, u'I');
    BrowsePanel &browse = *m.browsePanel();
    QApplication::processEvents();
    expectWhole(*browse.vfgBrowse, "browse table");
    expectWhole(*browse.vfgSummary, "browse summary");
    shot(m, QStringLiteral("browse-table"));
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    // Gathers the widgets of the graph's row for a check in pairs. geometry() is relative to the
    // parent, so only widgets with the same parent belong in this list.
    std::vector<QWidget *> row;
    for (QCheckBox *b : browse.chkBrowse)
        row.push_back(b);
    for (QWidget *w : {static_cast<QWidget *>(browse.fraUnit), static_cast<QWidget *>(browse.fraIr),
                       static_cast<QWidget *>(browse.cmbBrowse), static_cast<QWidget *>(browse.lblTitle)})
        row.push_back(w);
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]->isVisible())
            continue;
        EXPECT_LE(row[i]->geometry().right(), browse.width()) << row[i]->objectName().toStdString();
        // Starting after i compares each pair once. Widgets that merely touch do not intersect:
        // one covering x 0 to 99 leaves 100 free for the next.
        for (size_t j = i + 1; j < row.size(); ++j)
            if (row[j]->isVisible()) {
                EXPECT_FALSE(row[i]->geometry().intersects(row[j]->geometry()))
                    << row[i]->objectName().toStdString() << " covers " << row[j]->objectName().toStdString();
            }
    }
    for (QCheckBox *b : browse.chkBrowse)
        if (b->isVisible()) {
            // At its size hint or wider, a check box shows its whole label.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        }
    shot(m, QStringLiteral("browse-graph"));

    // The detail settings dialog on the instrument, both tabs.
    {
        // The block ends the dialog's life before the window is unloaded, as it works on the
        // window's instrument and has the window as parent.
        frmFsDialog dialog(m.CurrentInstrument(), &m);
        dialog.show();
        // Tab 0 comes last and so is in front when the grids are measured.
        for (int tab : {1, 0}) {
            dialog.SSTab1->setCurrentIndex(tab);
            QApplication::processEvents();
            shot(dialog, QStringLiteral("detail-settings-%1").arg(tab));
        }
        for (VsGrid *g : {dialog.vfgStation, dialog.vfgUser})
            expectWhole(*g, "detail " + g->objectName().toStdString());
        dialog.close();
    }
    // Covers the whole walk, the two prints included: one caught message fails the run and is
    // listed.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, PanelWidthsWindow,
                         ::testing::Values(Param{PanelLanguage::English, {}}, Param{PanelLanguage::Japanese, {}},
                                           Param{PanelLanguage::English, {1600, 1000}},
                                           Param{PanelLanguage::Japanese, {1600, 1000}}),
                         [](const ::testing::TestParamInfo<Param> &i) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "JP-1600x1000" becomes "JP_1600x1000"; the picture files
                             // keep the hyphen.
                             std::string n = name(i.param);
                             for (char &ch : n)
                                 if (ch == '-')
                                     ch = '_';
                             return n;
                         });

} // namespace
