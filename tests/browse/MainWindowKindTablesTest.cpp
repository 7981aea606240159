// In the running main window every log kind besides the trends opens from
// the data panel's tree with the Detail command and shows its table, under
// both text tables (in the service mode, which shows every kind's folder). With MORVEX_SHOTS set to a folder
// the window is saved there as a picture per kind and language, for a look at the layout.
#include "BrowseRecords.h"
#include "SnapshotEncoder.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/frmMain.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <iterator>

namespace {

using SnapshotEncoder::BlockDef;

// Builds one block for the encoder with a single gas and a single reading to go with it. The user,
// station and serial number are fixed, so blocks differ only in mode, hour, reading and status.
BlockDef snapshot(int mode, int hour, quint16 reading, quint8 status)
{
    BlockDef d;
    d.userId = "O'Neil";
    d.stationId = "Tank 3";
    d.serialNo = "SN-STORE";
    SnapshotEncoder::GasDef co;
    co.code = 2;
    co.name = "CO";
    co.full = 500;
    co.desit = 1;
    co.pointUnit = 0x20;
    co.fullL = 500;
    co.desitL = 1;
    co.pointUnitL = 0x20;
    d.gases = {co};
    d.date = QDateTime(QDate(2024, 1, 1), QTime(hour, 0, 0));
    d.mode = quint8(mode);
    d.data = {SnapshotEncoder::DataDef{reading, status}};
    return d;
}

// The builder's image of every kind with snapshots of each mode added.
bool storeImage(const QString &path)
{
    imagebuilder::ImageBuilder image;
    // The blocks are added on top of the image that the default counts give, so the snapshots join
    // its logs in one download.
    image.bytes() = storeimage::image({});
    // One block per mode 0 to 5, an hour apart from 9:00 to 14:00 so that no two share a time. The
    // readings are raw counts: 0x0010 is 16, 0x0030 is 48.
    const BlockDef defs[] = {snapshot(0, 9, 0x0010, 0x0A),  snapshot(1, 10, 0x0020, 0x02),
                             snapshot(2, 11, 0x0030, 0),    snapshot(3, 12, 0x0005, 0),
                             snapshot(4, 13, 0x0002, 0x40), snapshot(5, 14, 0x0003, 0)};
    // Here k is both the block's index and its mode. The first block that cannot be put ends the
    // function before anything is saved or stored.
    for (int k = 0; k < int(std::size(defs)); ++k)
        if (!SnapshotEncoder::putBlock(image, k, SnapshotEncoder::encodeBlock(defs[k])))
            return false;
    // The file must be on disk before LogStore::Run, which is given only its path.
    if (!image.save(path))
        return false;
    clsInstrument instrument;
    LogStore::Options o;
    o.commLog = [](const QString &) {};
    // The same database that addSensorHistory opens afterwards, so its rows join the logs stored
    // here.
    o.databasePath = AppGlobals::DatabasePath;
    return LogStore::Run(path, &instrument, o).ok();
}

// A sensor change history as an older database holds it.
bool addSensorHistory()
{
    // The chain stops at the first step that fails. The model is copied from a stored log of type
    // 5, so storeImage has to run first. The two SensorHistory rows belong to the new head row
    // through RelNo 9000, its SeqNo.
    LogDatabase db;
    QVariant model;
    return db.open(AppGlobals::DatabasePath) &&
           db.scalar(QStringLiteral("SELECT Model FROM Log_head WHERE Types = 5"), {}, model) &&
           db.exec(QStringLiteral(
                       "INSERT INTO Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, "
                       "Dates) VALUES (9000, 8, ?, 'SN-STORE', 'O''Neil', 'Tank 3', '01/24', "
                       "'2024-01-20 10:00:00')"),
                   {model}) &&
           db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, "
                                  "SensorNo TEXT, gasName TEXT, FullScale REAL)")) &&
           db.exec(
               QStringLiteral("INSERT INTO SensorHistory VALUES (1, 9000, '2024-01-02 08:00:00', 'S-0042', "
                              "'CO', 500), (2, 9000, '2024-01-09 08:00:00', 'S-0051', 'H2S', 30)"));
}

class MainWindowKindTables : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    // Made before the test body starts and destroyed after it ends, so it outlives the window,
    // which is a local of the body.
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowKindTables, Japanese);

TEST_P(MainWindowKindTables, EveryKindOpensItsTable)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    // Stored after Load and before the tree is made, the snapshots first and the sensor history
    // second.
    ASSERT_TRUE(storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    ASSERT_TRUE(addSensorHistory());

    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    // The power and setting-change folders show in the service mode only:
    // the window hands the mode to its navigator.
    struct HiddenModeScope {
        // The initializer runs before the constructor's body, so this keeps the earlier mode. The
        // destructor puts it back even when an ASSERT leaves the test early.
        bool saved = AppGlobals::HiddenMode;
        HiddenModeScope() { AppGlobals::HiddenMode = true; }
        ~HiddenModeScope() { AppGlobals::HiddenMode = saved; }
    } hidden;
    // The logs came in after Load, so the navigator is marked stale before the tree is made, with
    // the service mode already on.
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();

    // A cols of 0 asks for no exact column count, and an empty lastHeader skips the heading check.
    // The letters are case-sensitive: the benzene entry is a lower-case f.
    const struct {
        QChar letter;
        int kindText;
        int cols;
        QString lastHeader; // the table's last column heading
        const char *name;
    } kinds[] = {
        {u'E', 5627, 5, "Event", "alarm-events"},    {u'B', 5628, 5, "Event", "trouble-events"},
        {u'R', 5629, 3, "Power", "power-events"},    {u'Z', 5688, 4, "Value", "setting-changes"},
        {u'D', 5673, 11, "", "calibration"},         {u'N', 5678, 9, "Ch6", "bump-test"},
        {u'O', 5679, 11, "Temperature", "snapshot"}, {u'f', 5689, 6, "CO(500ppm)", "benzene"},
        {u'Y', 5720, 0, "", "leak-check"},           {u'X', 5630, 5, "FullScale", "sensor-history"},
    };
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    const QString lang =
        GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
    for (const auto &k : kinds) {
        // Names the kind in each failure message; the EXPECT checks below let the loop go on to
        // the next kind.
        SCOPED_TRACE(k.name);
        mainwindowtest::openFirstLogOf(m, k.letter);
        EXPECT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        EXPECT_EQ(browse.title(), modMain::LoadResText(5151) + "(" + modMain::LoadResText(k.kindText) + ")");
        VsGrid &table = *browse.vfgBrowse;
        EXPECT_TRUE(table.isVisible());
        EXPECT_EQ(table.TextMatrix(0, 0), modMain::LoadResText(5620));
        // Row 0 holds the headings, so more than one row means at least one record is listed.
        EXPECT_GT(table.Rows(), 1);
        if (k.cols > 0) {
            EXPECT_EQ(table.Cols(), k.cols);
            // Columns count from 0: with the 5 columns of alarm-events the heading "Event" is
            // looked for in column 4.
            const int last = k.letter == u'D' ? 9 : table.Cols() - 1;
            if (!k.lastHeader.isEmpty()) {
                EXPECT_EQ(table.TextMatrix(0, last), k.lastHeader);
            }
        } else {
            EXPECT_GE(table.Cols(), 6); // the five fixed columns and the enabled gases
        }
        if (k.letter == u'X') {
            // The heading and the two rows that addSensorHistory inserted.
            EXPECT_EQ(table.Rows(), 3);
            // The newest change stands first: S-0051 of 9 January comes above S-0042 of 2 January,
            // though it was inserted second.
            EXPECT_EQ(table.TextMatrix(1, 2), "S-0051");
            EXPECT_EQ(browse.vfgSummary->TextMatrix(1, 1), "SN-STORE");
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            // The language leads the file name, as in en-bump-test.png, so the two runs do not
            // overwrite each other's pictures.
            m.grab().save(QDir(shots).filePath(lang + "-" + k.name + ".png"));
        }
    }
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowKindTables,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
