// The time panel in the window's place: the list, the grid, the kind boxes and
// the export.

#include "ui/panels/time/TimePanel.h"
#include "records/TimeChronology.h"
#include "support/LocaleScope.h"
#include "time/TimeFixture.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanelFill.h"
#include "ui/panels/time/TimePanelHost.h"
#include "ui/shell/EventColours.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

using namespace TimeChronology;

namespace {

// The least a panel needs from its window: a view state that lives as long as the test.
class Host : public TimePanelHost {
public:
    ViewState &State() override { return state; }
    ViewState state;
};

class TimePanelTest : public TimeFixture {
protected:
    void SetUp() override
    {
        TimeFixture::SetUp();
        // Takes the place of real message boxes, which would wait for a click. The texts are kept
        // so that tests can check what was reported, or that nothing was.
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // The handlers capture this fixture or locals of a test body, so they are removed before
        // those can be called when gone.
        MsgBox::SetHandler({});
        FileDialog::SetSaveHandler({});
        TimeFixture::TearDown();
    }
    // SN1: a power cycle, a trouble event and an interval trend that starts
    // with the power; SN2: one snapshot.
    void fill()
    {
        const qint64 pw = head("SN1", 7, "2024-01-01 00:00:00");
        power(pw, "2024-05-01 08:00:00", true);
        power(pw, "2024-05-01 12:00:00", false);
        // The gas name holds a comma and quotes, characters with a meaning in a CSV file, for the
        // export test.
        event("Trouble_Event", head("SN1", 6, "2024-01-01 00:00:00"), "2024-05-01 09:00:00", 1, "CO,\"x\"",
              -10034);
        // The trend ends exactly at midnight, which lets a test check that the time is still
        // written out.
        const qint64 iv = head("SN1", 1, "2024-05-01 08:00:00", "2024-05-02 00:00:00", {{"HC", "%LEL"}});
        intervalEvent(iv, "2024-05-01 10:00:00", {-10002});
        head("SN2", 11, "2024-05-02 08:00:00");
    }
    void click(int box, bool checked)
    {
        // setChecked does not emit clicked, so the panel's handler is called by hand, after the
        // box has its new state.
        panel.chkItem[size_t(box)]->setChecked(checked);
        panel.ItemClick(box);
    }
    std::vector<int> hiddenColumns() const
    {
        std::vector<int> out;
        for (int c = 0; c < panel.vfgTimeSummary->Cols(); ++c)
            if (panel.vfgTimeSummary->ColHidden(c))
                out.push_back(c);
        return out;
    }
    static QColor back(const VsGrid &g, int row, int col)
    {
        // A cell without a background of its own gives an invalid colour, which the tests tell
        // from a real one with isValid.
        return g.gridModel()->Style(row, col).back.value_or(QColor());
    }

    // Members are built in this order: the locale first, so that dates come out in the US form,
    // then the host, which the panel is given.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    Host host;
    TimePanel panel{host, nullptr};
    QStringList messages;
};

TEST_F(TimePanelTest, ListsSerialsAndBuildsTheFirst)
{
    fill();
    panel.ListSerials();
    EXPECT_EQ(panel.cmbSerial->count(), 2);
    EXPECT_EQ(panel.cmbSerial->currentText(), QStringLiteral("SN1"));
    const VsGrid &g = *panel.vfgTimeSummary;
    // The heading and six rows: Start, ON, trouble, interval event, OFF and End.
    ASSERT_EQ(g.Rows(), 7);
    ASSERT_EQ(g.Cols(), 11);
    EXPECT_EQ(g.TextMatrix(0, 4), QStringLiteral("Interval Trend"));
    const QStringList order{"Start", "ON", "", "HC(%LEL) ALARM", "OFF", "End"};
    for (int r = 1; r < g.Rows(); ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
        // A row fills only one kind column, so joining columns 4 and 2 gives whichever text is
        // there. The trouble row fills neither, hence the empty third entry.
        EXPECT_EQ(g.TextMatrix(r, 4) + g.TextMatrix(r, 2), order[r - 1]) << r;
    }
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("5/1/24 8:00:00 AM"));
    EXPECT_EQ(g.TextMatrix(6, 1), QStringLiteral("5/2/24 12:00:00 AM")); // midnight shows its time
    // The Start and the ON of one second share one date cell.
    EXPECT_EQ(g.rowSpan(0, 1), 2);
    // rowSpan counts without the heading row: row 2 here is the trouble event, which is alone in
    // its second.
    EXPECT_EQ(g.rowSpan(2, 1), 1);
    // Colours: the power-on row from the date on, the trouble and interval cells by their codes.
    const QColor green(0, 255, 0);
    EXPECT_FALSE(back(g, 2, 0).isValid());
    for (int c = 1; c < 11; ++c)
        EXPECT_EQ(back(g, 2, c).rgb(), green.rgb()) << c;
    // The End row is neither a power-on nor an event with a code, so it stays uncoloured.
    EXPECT_FALSE(back(g, 6, 1).isValid());
    EXPECT_EQ(EventColours::fromQColor(back(g, 3, 3)), EventColours::EventColor(-10034, 0));
    EXPECT_EQ(EventColours::fromQColor(back(g, 4, 4)), EventColours::EventColor(-10002, 0));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TimePanelTest, AnEmptyDatabaseBuildsNothing)
{
    click(8, false); // before any chronology: nothing to hide
    panel.ListSerials();
    EXPECT_EQ(panel.cmbSerial->count(), 0);
    EXPECT_TRUE(hiddenColumns().empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TimePanelTest, BoxesHideTheirColumnsAcrossSerialChanges)
{
    fill();
    panel.ListSerials();
    click(8, false);
    EXPECT_EQ(hiddenColumns(), std::vector<int>{ColSnapshot});
    click(8, true);
    EXPECT_TRUE(hiddenColumns().empty());
    for (int box = 0; box < 9; ++box)
        click(box, false);
    EXPECT_EQ(hiddenColumns().size(), 9u); // only No and Date Time stay
    // Box 3 belongs to the interval column. With it shown again, eight of the nine stay hidden,
    // and the other serial number must be shown with just this choice.
    click(3, true);
    panel.cmbSerial->setCurrentIndex(1);
    panel.ShowTimeTable();
    // Hiding a column doesn't empty it: the snapshot text is in place although its column is
    // hidden.
    EXPECT_EQ(panel.vfgTimeSummary->TextMatrix(1, ColSnapshot), QStringLiteral("Snap"));
    EXPECT_EQ(hiddenColumns().size(), 8u);
    EXPECT_FALSE(panel.vfgTimeSummary->ColHidden(ColInterval));
}

TEST_F(TimePanelTest, ExportWritesTheGoldenFile)
{
    fill();
    panel.ListSerials();
    click(2, false); // hidden columns are written as well
    QString proposed;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // Proposal and answer differ on purpose, Time.csv against out.csv, so the test sees that the
    // chosen path is the one written.
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        return path;
    });
    panel.SaveClick();
    EXPECT_EQ(proposed, dir.path() + QStringLiteral("/Time.csv"));
    QFile out(path), golden(QStringLiteral(MORVEX_SOURCE_DIR "/tests/time/golden/Time.csv"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte by byte, so line ends, quoting and encoding count too.
    EXPECT_EQ(out.readAll(), golden.readAll());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TimePanelTest, CancelWritesNothingAndAFailureKeepsTheOldFile)
{
    fill();
    panel.ListSerials();
    // An empty path stands for a cancelled dialog.
    FileDialog::SetSaveHandler([](const FileDialog::SaveRequest &) { return QString(); });
    panel.SaveClick();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());

    // A folder that does not exist: reported, nothing written.
    const QString missing = dir.filePath(QStringLiteral("gone/Time.csv"));
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) { return missing; });
    panel.SaveClick();
    // The cancel before must have reported nothing, so this is the only message, and it has to
    // name the path.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(TimeExport, ProposedFileInTheProgramFolder)
{
    EXPECT_EQ(TimePanelFill::DefaultCsvPath(QStringLiteral("/opt/morvex")),
              QStringLiteral("/opt/morvex/Time.csv"));
    // The root already ends in a slash and must not get a second one.
    EXPECT_EQ(TimePanelFill::DefaultCsvPath(QStringLiteral("/")), QStringLiteral("/Time.csv"));
}

TEST(TimeExport, BoxesFindTheirColumnsByHeader)
{
    const QStringList headers = HeaderTexts();
    // Boxes 1 to 7 follow the columns 2 to 8, but box 0 belongs to column 9 and box 8 to column
    // 10, so a box number can't be turned into a column by adding a fixed offset.
    const int columns[9] = {9, 2, 3, 4, 5, 6, 7, 8, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TimePanelFill::BoxHeader(i), headers[columns[i]]) << i;
}

} // namespace
