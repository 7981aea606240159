// The Data Sample of a log as the data view panel loads and shows it: the
// panel's own reload and table fill, then the export reading the record and
// the grids, as the Export command does.
#include "ExportFixtures.h"

#include "browse/BrowseRecords.h"
#include "support/LocaleScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/shell/ViewState.h"

using namespace exporttest;

namespace {

// Stores logs in a test database, has the panel's loader fill a record and two grids, and exports
// from those, so that loading and exporting are checked as one path. The fixture runs the loader
// first and then hands the record and both grid models to the export. One test rebuilds the
// expected leak check text from the grid's cells; the other compares an interval trend with an
// export of the same log reloaded without the panel.
class BrowseToExport : public StoredLogs {
protected:
    // Loads the log into the panel's controls and exports what they show.
    QString exportShown(int types, qint64 seqNo)
    {
        // The loader fills the record inside view and the export reads it through a pointer, so
        // view must live until MakeText has returned.
        ViewState view;
        view.SelectedLog.Types = types;
        view.SelectedLog.SeqNo = seqNo;
        view.SelectedLog.setModelName(kModel);
        browsetest::QuietHost host;
        BrowseLoader loader(panel.c, view, host);
        loader.DetailCommand();
        EXPECT_TRUE(host.failure.isEmpty()) << host.failure.toStdString();
        DataSampleExport::Source s;
        s.log = &view.SelectedLog;
        s.summary = panel.c.vfgSummary->gridModel();
        s.table = panel.c.vfgBrowse->gridModel();
        QString why;
        const QString text = DataSampleExport::MakeText(s, DataSampleExport::Options{}, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        return text;
    }

    // Declared before the panel, so the locale is in force when the controls are built and is
    // still there when they are destroyed.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    browsetest::PanelControls panel;
};

QDateTime day(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 4, 1), QTime(hour, minute, 0));
}

SnapshotEncoder::BlockDef leakBlock(int mode, const QDateTime &when, quint16 reading)
{
    SnapshotEncoder::BlockDef d;
    d.userId = "USER";
    d.stationId = "ST";
    d.serialNo = "LEAK-1";
    HistoryEncoder::GasDef ch4;
    ch4.code = 2;
    ch4.name = "CH4";
    ch4.full = 100;
    ch4.pointUnit = ch4.pointUnitL = 0x10;
    ch4.fullL = 100;
    d.gases = {ch4};
    d.date = when;
    d.mode = quint8(mode);
    d.data = {SnapshotEncoder::DataDef{reading, 0}};
    d.temperature = 215;
    return d;
}

} // namespace

TEST_F(BrowseToExport, LeakChecksAsTheTableShowsThem)
{
    // A base and a peak reading in one period of use (08:00 to 12:00).
    storeSnapshots({leakBlock(3, day(9), 0x0000), leakBlock(2, day(9, 10), 0x000C)});
    // The power log carries the serial number of the leak blocks, LEAK-1; its on and off events
    // give the 08:00 to 12:00 that the export prints as sampling time.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, Model) VALUES (900, 7, 'LEAK-1', ?)"),
         {kModel});
    const QString power =
        QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, 900, ?, ?)");
    exec(power, {1, DbValue::date(OaDate::fromDateTime(day(8))), DbValue::yesNo(true)});
    exec(power, {2, DbValue::date(OaDate::fromDateTime(day(12))), DbValue::yesNo(false)});

    const QString text = exportShown(13, headOf(13));
    const VsGrid &table = *panel.c.vfgBrowse;
    ASSERT_EQ(table.Rows(), 3);
    // Every row of the table, its cells as shown, each followed by the separator.
    QStringList expected{
        QStringLiteral("MORVEX Data Sample (Leak Check Snap Log)"), QStringLiteral("Property\tValue"),
        QStringLiteral("Sampling Date/Time\t") + browsetest::dateText(OaDate::fromDateTime(day(8))) +
            QStringLiteral(" - ") + browsetest::dateText(OaDate::fromDateTime(day(12))),
        QStringLiteral("Serial No.\tLEAK-1"), QString()};
    QStringList head{QStringLiteral("No"), QStringLiteral("User ID"), QStringLiteral("Station ID"), QString(),
                     QStringLiteral("Date/Time")};
    // Columns 0 to 4 count even when hidden; from column 5 on, a hidden one is dropped from
    // heading and rows alike.
    for (int c = 5; c < table.Cols(); ++c)
        if (!table.ColHidden(c))
            head << table.TextMatrix(0, c);
    expected << head.join(QLatin1Char('\t'));
    for (int r = 1; r < table.Rows(); ++r) {
        QString line;
        // Rows end in a separator and the heading does not: with six columns written, a row has
        // six tabs and the heading five.
        for (int c = 0; c < table.Cols(); ++c)
            if (c < 5 || !table.ColHidden(c))
                line += table.TextMatrix(r, c) + QLatin1Char('\t');
        expected << line;
    }
    EXPECT_EQ(text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The expected text was taken from the grid itself, so these look for known words that an
    // empty or wrong table would lack.
    EXPECT_TRUE(text.contains(QStringLiteral("\tBASE\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tPEAK\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("CH4(")));
}

TEST_F(BrowseToExport, IntervalTrendLoadedByThePanelExportsAsStored)
{
    storeIntervalTrend();
    const QString shown = exportShown(1, kIntervalSeqNo);
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    // No grids are given: this kind is written from the record alone.
    DataSampleExport::Source s;
    s.log = &log;
    EXPECT_EQ(shown, DataSampleExport::MakeText(s, DataSampleExport::Options{}));
}
