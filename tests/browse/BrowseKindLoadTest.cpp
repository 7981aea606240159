// Loading the kinds whose tables read the database through the browse
// panel's loader: a table after a setting-change table keeps no merged date
// cell, and a database that cannot be opened is reported while the table
// keeps its header row.
#include "KindTableSupport.h"
#include "records/clsAlarm.h"
#include "shared/AppGlobals.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/shell/ViewState.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace kindtables;

namespace {

class Host : public BrowseLoadHost {
public:
    void ShowMessage(const QString &text, const QString &title) override { messages << title + ": " + text; }
    void ReportFailure(const QString &text) override { failures << text; }
    QStringList messages, failures;
};

class KindLoad : public KindTableFixture {
protected:
    void open(int types, qint64 seqNo)
    {
        state.SelectedLog.Types = types;
        state.SelectedLog.SeqNo = seqNo;
        state.SelectedLog.setModelName(kModel);
        loader.DetailCommand();
    }
    ViewState state;
    Host host;
    browsetest::PanelControls panel;
    BrowseLoader loader{panel.c, state, host};
};

TEST_F(KindLoad, NoMergedDateCellOutlivesTheSettingTable)
{
    head(14, 14);
    const QString image(1002, QLatin1Char('0'));
    insert("Setting_Event", {{"SeqNo", 1},
                             {"RelNo", 14},
                             {"ChangeDate", at(2024, 2, 1, 8)},
                             {"Pno", "P1"},
                             {"SettingData", image}});
    head(5, 5);
    for (int k = 0; k < 3; ++k)
        insert("Alarm_Event", {{"SeqNo", k + 1},
                               {"RelNo", 5},
                               {"GasNo", 0},
                               {"GasName", "CO"},
                               {"Alarm_Type", -10002},
                               {"Dates", at(2024, 2, 1, 8)}});

    open(14, 14);
    VsGrid &table = *panel.c.vfgBrowse;
    ASSERT_GT(table.Rows(), 3);
    EXPECT_GT(table.rowSpan(0, 1), 1);
    EXPECT_EQ(panel.c.vfgSummary->TextMatrix(1, 1), "SN-7");

    // Three alarm rows of one date: each its own cell.
    open(5, 5);
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(table.TextMatrix(1, 1), table.TextMatrix(2, 1));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table.rowSpan(r, 1), 1) << r;
    EXPECT_TRUE(host.failures.isEmpty()) << host.failures.join("; ").toStdString();
}

TEST_F(KindLoad, UnopenableDatabaseIsReportedAndTheHeaderStays)
{
    head(7, 7);
    insert("Power_Event", {{"SeqNo", 1}, {"RelNo", 7}, {"Dates", at(2024, 2, 1, 8)}, {"Power_Type", -1}});
    open(7, 7);
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), 2);
    ASSERT_TRUE(host.failures.isEmpty());

    // The file goes away between loads: the reload finds nothing, the table
    // says why it is empty.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("gone/MORVEX.db"));
    open(7, 7);
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), 1);
    EXPECT_EQ(panel.c.vfgBrowse->TextMatrix(0, 2), "Power");
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_FALSE(host.failures[0].isEmpty());

    // Sensor history: its summary labels are written all the same.
    open(8, 8);
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), 1);
    EXPECT_EQ(panel.c.vfgSummary->TextMatrix(3, 0), "Last Download");
    EXPECT_EQ(host.failures.size(), 2);
}

TEST_F(KindLoad, AnUnsetModelFindsTheEventsOfALogStoredWithTheEmptyModel)
{
    // The writers store an unset model as the empty text; the tables search
    // it the same way (bound as Null it would match nothing).
    head(5, 5, {{"Model", QStringLiteral("")}});
    insert("Alarm_Event", {{"SeqNo", 1},
                           {"RelNo", 5},
                           {"GasNo", 0},
                           {"GasName", "CO"},
                           {"Alarm_Type", -10002},
                           {"Dates", at(2024, 2, 1, 8)}});
    head(14, 14, {{"Model", QStringLiteral("")}});
    insert("Setting_Event", {{"SeqNo", 1},
                             {"RelNo", 14},
                             {"ChangeDate", at(2024, 2, 1, 8)},
                             {"Pno", "P1"},
                             {"SettingData", QString(1002, QLatin1Char('0'))}});
    for (int types : {5, 14}) {
        state.SelectedLog.Types = types;
        state.SelectedLog.SeqNo = types;
        state.SelectedLog.setModelName(QString());
        loader.DetailCommand();
        EXPECT_GT(panel.c.vfgBrowse->Rows(), 1) << types;
        EXPECT_EQ(panel.c.vfgBrowse->TextMatrix(1, 0), "1") << types;
    }
    EXPECT_EQ(panel.c.vfgBrowse->TextMatrix(1, 1), dateText(2024, 2, 1, 8));
    EXPECT_TRUE(host.failures.isEmpty()) << host.failures.join("; ").toStdString();
}

} // namespace
