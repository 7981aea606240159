// The Data Sample of stored logs of every kind, compared byte for byte with
// golden files: UTF-8 with a byte-order mark, CR LF, the separator of the
// save filter and the locale (tab, "," or ";"), with and without unit
// columns. The returned text (Copy) is the file's text without the mark.
#include "ExportFixtures.h"

#include "support/ExistingDatabase.h"
#include "support/LocaleScope.h"
#include "support/RecordSamples.h"
#include "ui/grid/VsGridModel.h"

#include <QTemporaryDir>

using namespace exporttest;
using DataSampleExport::Options;
using DataSampleExport::Source;

namespace {

// Exports logs of many kinds and compares the saved bytes with golden files, then checks that the
// text for the clipboard is the same without the byte-order mark. A variant pairs a locale with a
// save filter, which together settle the separator and the unit columns, and checkGolden runs a
// source through a list of them. The logs come in three ways: rows or encoded blocks stored and
// read back, records filled in memory, and grids filled by hand. A Source holds pointers to them,
// so they must outlive it.
struct Variant {
    const char *name;
    bool german;
    int filter; // 0: the copy (tab, no unit columns)
};
// Filter 1 is used for both comma and semicolon; the locale makes the difference. Filter 4 is the
// same with unit columns.
const Variant kTab{"tab", false, 0};
const Variant kComma{"comma", false, 1};
const Variant kCommaUnits{"comma_units", false, 4};
const Variant kSemicolon{"semicolon", true, 1};
const Variant kSemicolonUnits{"semicolon_units", true, 4};
const QList<Variant> kTrendVariants{kTab, kComma, kCommaUnits, kSemicolon, kSemicolonUnits};
const QList<Variant> kPlainVariants{kTab, kComma, kSemicolon};

QLocale localeOf(const Variant &v)
{
    return v.german ? QLocale(QLocale::German, QLocale::Germany)
                    : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Saves the log in each variant and compares the file with its golden file;
// the text for the clipboard must be the same text.
void checkGolden(const QString &base, const Source &source, const QList<Variant> &variants)
{
    QTemporaryDir dir;
    for (const Variant &v : variants) {
        // Set before the options are made and kept until both the file and the text are built,
        // since the separator depends on it and the two are compared.
        const LocaleScope locale(localeOf(v));
        const Options o = v.filter == 0 ? Options{} : DataSampleExport::OptionsForFilter(v.filter);
        const QString path = dir.filePath(QStringLiteral("Sample.csv"));
        QString why;
        // A fatal check in this helper leaves the helper and not the test that called it, so the
        // caller's next comparison still runs.
        ASSERT_TRUE(DataSampleExport::SaveFile(path, source, o, &why))
            << base.toStdString() << ": " << why.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The name joins base, variant and ending: interval with comma_units reads
        // interval_comma_units.csv.
        expectGolden(base + QLatin1Char('_') + QLatin1String(v.name) + QStringLiteral(".csv"), bytes);
        const QString text = DataSampleExport::MakeText(source, o, &why);
        EXPECT_EQ(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), bytes) << base.toStdString() << " " << v.name;
    }
}

// A grid model filled row by row.
void fill(VsGridModel &m, const QList<QStringList> &rows)
{
    // Rows and columns are set before the cells, which are addressed by index; the widest row
    // decides the column count.
    m.setRows(int(rows.size()));
    int cols = 0;
    for (const QStringList &r : rows)
        cols = qMax(cols, int(r.size()));
    m.setCols(cols);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            m.setTextMatrix(r, c, rows[r][c]);
}

class DataSampleGolden : public StoredLogs {};

} // namespace

TEST_F(DataSampleGolden, IntervalTrend)
{
    storeIntervalTrend();
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    // Four readings and three events; the progress check below expects their sum, 7.
    ASSERT_EQ(log.Interval->DataCount(), 4);
    ASSERT_EQ(log.Interval->EventCount(), 3);
    Source s;
    s.log = &log;
    checkGolden(QStringLiteral("interval"), s, kTrendVariants);

    // Debug mode writes the range change alone too, with its code's text.
    s.debugMode = true;
    checkGolden(QStringLiteral("interval_debug"), s, {kTab});

    // The progress of a long export is told as it goes; here only its end.
    qint64 done = -1, total = -1;
    // Each report overwrites the one before, so the values of the final one remain; starting at -1
    // shows that the callback ran at all.
    Options o;
    o.progress = [&done, &total](qint64 d, qint64 t) {
        done = d;
        total = t;
    };
    EXPECT_FALSE(DataSampleExport::MakeText(s, o).isEmpty());
    EXPECT_EQ(done, 7);
    EXPECT_EQ(total, 7);
}

TEST_F(DataSampleGolden, IntervalTrendWithTheServiceChannel)
{
    storeIntervalTrend(true);
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    // The same record serves both halves: the service channel is in it throughout, and hiddenMode
    // decides whether it is written.
    Source s;
    s.log = &log;
    // Outside the hidden service mode the eighth channel is not written.
    {
        // checkGolden sets its own locale, but this direct call needs one.
        const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_FALSE(DataSampleExport::MakeText(s, Options{}).contains(QStringLiteral("H2(")));
    }
    s.hiddenMode = true;
    checkGolden(QStringLiteral("interval_service"), s, {kTab, kCommaUnits});
}

TEST_F(DataSampleGolden, BarHole)
{
    storeBarHole();
    const BrowseDatasType log = reloadInterval(9, kBarHoleSeqNo);
    Source s;
    s.log = &log;
    checkGolden(QStringLiteral("barhole"), s, kPlainVariants);
}

TEST_F(DataSampleGolden, AlarmTrendInEachUnitOfTheTable)
{
    // Nothing is stored for this log: the alarm record is filled by hand, and selected must
    // already have created it, as it is dereferenced at once.
    BrowseDatasType log = selected(2, 7);
    clsAlarm &a = *log.Alarm;
    a.setGasBaseInfo(0, QStringLiteral("al03040900_SN-1"));
    a.setGasBaseInfo(2, RecordVariant::fromDate(at(60)));
    a.setGasBaseInfo(6, QStringLiteral("O'NEIL"));
    a.setGasBaseInfo(7, QStringLiteral("TANK \"3\""));
    a.setGasBaseInfo(8, QStringLiteral("SN-1"));
    a.setGasBaseInfo(10, 5);
    // Writes scale, decimals and unit twice, to fields 1, 3 and 4 and again to 19, 21 and 22. The
    // ratio is the ppm amount that equals 100 %LEL; CO and temperature pass -10000 in its place.
    auto setGas = [&a](int ch, const char *name, float full, int decimals, const QString &unit, float ratio) {
        a.setGasListInfo(ch, 0, QString::fromUtf8(name));
        a.setGasListInfo(ch, 1, full);
        a.setGasListInfo(ch, 3, decimals);
        a.setGasListInfo(ch, 4, unit);
        a.setGasListInfo(ch, 10, true);
        a.setGasListInfo(ch, 18, ratio);
        a.setGasListInfo(ch, 19, full);
        a.setGasListInfo(ch, 21, decimals);
        a.setGasListInfo(ch, 22, unit);
        a.setGasListInfo(ch, 26, 0.0f);
    };
    // A combustible gas held in ppm (100 %LEL = 44000 ppm) and a toxic gas.
    setGas(0, "CH4", 44000, 0, QStringLiteral("ppm"), 44000);
    // With the ratio of 44000, 4400 ppm is 10 %LEL and 8800 ppm is 20 %LEL.
    a.setGasListInfo(0, 11, 4400.0f);
    a.setGasListInfo(0, 12, 8800.0f);
    a.setGasListInfo(0, 14, -10000.0f);
    a.setGasListInfo(0, 15, -10000.0f);
    setGas(1, "CO", 500, 0, QStringLiteral("ppm"), -10000);
    a.setGasListInfo(1, 11, 25.0f);
    a.setGasListInfo(1, 12, 50.0f);
    a.setGasListInfo(1, 14, 100.0f);
    a.setGasListInfo(1, 15, 25.0f);
    // Channels 2 to 5 are unused and get an empty name; temperature sits in channel 6.
    for (int ch = 2; ch < 6; ++ch)
        a.setGasListInfo(ch, 0, QString());
    setGas(6, "Temperature", 70, 1, QStringLiteral("\u00B0C"), -10000);

    // 5 %LEL, 1 vol%, the three value codes, above the full scale.
    const std::array<float, 6> ch4{2200, 44000, -10000, -10253, -10254, 44001};
    // The count is set before values are stored by index. The last of the six readings, 44001, is
    // one above the full scale of 44000.
    a.setDataCount(qint64(ch4.size()));
    for (int i = 0; i < int(ch4.size()); ++i) {
        a.setDateTimes(i, at(5 * i));
        a.setValue(0, i, ch4[size_t(i)]);
        a.setValue(1, i, float(10 * i));
        for (int ch = 2; ch < 6; ++ch)
            a.setValue(ch, i, -10254);
        a.setValue(6, i, 21.5f);
    }
    Source s;
    s.log = &log;
    // tableCatUnit picks the unit for the combustible gas: %LEL here, then ppm and vol%. The
    // record stays the same, so the golden files differ by this setting; the later two are
    // compared as tab text alone.
    s.tableCatUnit = -10131;
    checkGolden(QStringLiteral("alarm_lel"), s, kTrendVariants);
    s.tableCatUnit = -10132;
    checkGolden(QStringLiteral("alarm_ppm"), s, {kTab});
    s.tableCatUnit = -10133;
    checkGolden(QStringLiteral("alarm_vol"), s, {kTab});
}

namespace {

// The sample test by a blank user (a run of dashes) of instrument SN-H,
// without the lunch break.
HistoryEncoder::BlockDef historyBlock(bool bump, const QDateTime &when, quint16 logNo,
                                      QList<HistoryEncoder::EntryDef> entries)
{
    HistoryEncoder::BlockDef d = recordsample::historyTest("", "SN-H", bump, when, logNo, std::move(entries));
    d.lunchBreak = 0;
    // A bump test's gas whose unit is blank: its test reading gets the gas's own
    // unit added, not "%LEL", as stored tests carry no ratio.
    if (bump)
        d.gases << recordsample::gas(66 + 2, "CH4", 100, 0xF0, 0x0064);
    return d;
}

} // namespace

TEST_F(DataSampleGolden, CalibrationHistoryAndBumpTest)
{
    const QDateTime d1(QDate(2024, 3, 1), QTime(9, 0, 0)), d2(QDate(2024, 3, 8), QTime(9, 30, 0));
    // Two calibrations and two bump tests go in with one call. The bump tests are given with the
    // later date first, so storing order and date order differ.
    storeHistories({
        historyBlock(false, d1, 1, {{0xA0, 0x0004, 0x0019, 1, 1, 0}, {0xC1, 0x8003, 0x0032, 2, 0, 1}}),
        historyBlock(false, d2, 2, {{0xA0, 0x0005, 0x0019, 1, 0, 1}}),
        historyBlock(true, d2, 3, {{0xB0, 0x0014, 0x0032, 0, 0, 0}, {0xB1, 0x0028, 0x0032, 1, 0, 0}}),
        historyBlock(true, d1, 4, {{0xB0, 0x0013, 0x0032, 2, 0, 0}, {0xB2, 0x0019, 0x0032, 0, 0, 0}}),
    });

    BrowseDatasType cal = selected(3, headOf(3));
    cal.History = std::make_shared<clsHistory>();
    // ReLoad is given the database alone, so number and model must be set on the object before it.
    cal.History->setSeqNo(cal.SeqNo);
    cal.History->setModelName(kModel);
    ASSERT_TRUE(cal.History->ReLoad(ExistingDatabase()));
    // Two of the four blocks: calibrations and bump tests were split into separate logs.
    ASSERT_EQ(cal.History->DataCount(), 2);
    Source s;
    s.log = &cal;
    checkGolden(QStringLiteral("calibration"), s, kPlainVariants);

    BrowseDatasType bump = selected(10, headOf(10));
    bump.History = std::make_shared<clsHistory>();
    bump.History->setSeqNo(bump.SeqNo);
    bump.History->setModelName(kModel);
    ASSERT_TRUE(bump.History->ReLoad(ExistingDatabase()));
    ASSERT_EQ(bump.History->DataCount(), 2);
    s.log = &bump;
    checkGolden(QStringLiteral("bump"), s, kPlainVariants);
}

TEST_F(DataSampleGolden, EventKinds)
{
    const QString head = QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, StationID, UserID, "
                                        "Model, Dates) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QVariant stored = DbValue::date(at(3600));
    exec(head,
         {50001, 5, QStringLiteral("SN-E"), QStringLiteral("ST"), QStringLiteral("O'NEIL"), kModel, stored});
    exec(head,
         {50002, 6, QStringLiteral("SN-E"), QStringLiteral("ST"), QStringLiteral("O'NEIL"), kModel, stored});
    exec(head,
         {50003, 7, QStringLiteral("SN-E"), QStringLiteral("ST"), QStringLiteral("O'NEIL"), kModel, stored});
    // The table name goes in through %1, since a bound value cannot stand for a table name; the
    // question marks stay for binding.
    const QString event = QStringLiteral(
        "INSERT INTO %1 (SeqNo, RelNo, GasNo, GasName, Alarm_Type, Dates) VALUES (?, ?, ?, ?, ?, ?)");
    const QString alarm = event.arg(QStringLiteral("Alarm_Event"));
    exec(alarm, {1, 50001, 0, QStringLiteral("CO"), -10001, DbValue::date(at(60))});
    // A comma and double quotes inside a gas name, so the comma variant has to tell them from its
    // own separators.
    exec(alarm, {2, 50001, 1, QStringLiteral("H2S, \"low\""), -10002, DbValue::date(at(120))});
    exec(alarm, {3, 50001, 15, QStringLiteral("Body"), -10003, DbValue::date(at(120))});
    // Inserted last but dated first, so the order of storing and the order of time differ.
    exec(alarm, {4, 50001, 2, QStringLiteral("O2"), -10000, DbValue::date(at(30))}); // a code without text
    const QString trouble = event.arg(QStringLiteral("Trouble_Event"));
    exec(trouble, {1, 50002, 15, QStringLiteral("Body"), -10096, DbValue::date(at(10))});
    exec(trouble, {2, 50002, 0, QStringLiteral("CO"), -10034, DbValue::date(at(20))});
    const QString power = QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, LogCnt, Dates, Power_Type) "
                                         "VALUES (?, ?, ?, ?, ?)");
    exec(power, {1, 50003, 1, DbValue::date(at(0)), DbValue::yesNo(true)});
    exec(power, {2, 50003, 2, DbValue::date(at(600)), DbValue::yesNo(false)});

    for (const auto &[types, name] :
         {std::pair{5, "alarm_events"}, std::pair{6, "trouble_events"}, std::pair{7, "power_events"}}) {
        // Kinds 5, 6 and 7 map to logs 50001, 50002 and 50003: 50000 + 5 - 4 = 50001.
        const BrowseDatasType log = selected(types, 50000 + types - 4);
        Source s;
        s.log = &log;
        checkGolden(QString::fromLatin1(name), s, kPlainVariants);
    }
}

TEST_F(DataSampleGolden, OnlyAlarmEventsHeadNumberAndDateInTheTextsLanguage)
{
    // In Japanese the numbered texts differ from the fixed words the trouble
    // and power events keep.
    modMain::SetTextLanguage(modMain::TextLanguage::Japanese);
    const QString head = QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, StationID, UserID, "
                                        "Model, Dates) VALUES (?, ?, 'SN-E', 'ST', 'US', ?, ?)");
    const struct {
        int types;
        QString columns;
    } cases[] = {
        {5, modMain::LoadResText(5620) + u'\t' + modMain::LoadResText(5621) +
                QStringLiteral("\tCh\tGas\tEvent")},
        {6, QStringLiteral("No\tDate/Time\tCh\tGas/Body\tEvent")},
        {7, QStringLiteral("No\tDate/Time\tPower")},
    };
    // If the Japanese texts were equal to the English words, the comparison below could not tell
    // the two sources apart.
    ASSERT_NE(modMain::LoadResText(5620), QStringLiteral("No"));
    ASSERT_NE(modMain::LoadResText(5621), QStringLiteral("Date/Time"));
    for (const auto &c : cases) {
        exec(head, {50000 + c.types, c.types, kModel, DbValue::date(at(0))});
        const BrowseDatasType log = selected(c.types, 50000 + c.types);
        Source s;
        s.log = &log;
        QString why;
        const QStringList lines =
            DataSampleExport::MakeText(s, Options{}, &why).split(QStringLiteral("\r\n"));
        // The title, four identity lines and an empty line come first.
        ASSERT_GE(lines.size(), 7) << c.types << ": " << why.toStdString();
        // Index 0 is the title, 1 to 4 the identity lines, 5 the empty line and 6 the column
        // headings, which is why at least seven lines are required first.
        EXPECT_EQ(lines[6], c.columns) << c.types;
    }
}

TEST_F(DataSampleGolden, SettingChangesCopyTheGridsAsShown)
{
    // No record is attached: this kind is built from the two grids. Their cells are plain text, so
    // a date in them is copied as 3/4/2024 whatever the locale.
    const BrowseDatasType log = selected(14, 3);
    VsGridModel summary, table;
    fill(summary, {{"Property", "Value"},
                   {"Serial No.", "SN-S"},
                   {"Station ID", "ST, 2"},
                   {"User ID", "O'NEIL"},
                   {"Last Download", "3/4/2024 10:00:00 AM"}});
    // The cells hold a comma, a semicolon with quotes and a line break, so both separators and the
    // row ending occur inside values.
    fill(table, {{"No", "Date/Time", "Setting", "Value"},
                 {"1", "3/4/2024 9:00:00 AM", "Station ID", "ST, 2"},
                 {"2", "3/4/2024 9:00:00 AM", "Alarm", "50; \"high\""},
                 {"3", "3/4/2024 9:00:00 AM", "User List", "LINE\r\nBREAK"}});
    Source s;
    s.log = &log;
    s.summary = &summary;
    s.table = &table;
    checkGolden(QStringLiteral("setting_changes"), s, kPlainVariants);
}

namespace {

// Data entries belong to gases by position: the first is for CO, the second for H2S and the third
// for the gas without a name. Callers therefore pass three.
SnapshotEncoder::BlockDef snapBlock(int mode, const QDateTime &when, QList<SnapshotEncoder::DataDef> data)
{
    SnapshotEncoder::BlockDef d = recordsample::snapshot("SNAP-1", mode, when);
    // CO and H2S in slots 0 and 1, a gas without a name in slot 2.
    d.gases = {recordsample::gas(2, "CO", 500, 0x20), recordsample::gas(3, "H2S", 500, 0x21),
               recordsample::gas(4, "", 500, 0x20)};
    d.data = std::move(data);
    return d;
}

// Readings and the period of use share this day; the readings, from 09:00 to 10:00, lie inside the
// period of 08:00 to 12:00.
QDateTime sampleDay(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 4, 1), QTime(hour, minute, 0));
}

} // namespace

TEST_F(DataSampleGolden, SnapshotsAndBenzeneMode)
{
    using SnapshotEncoder::DataDef;
    // Status words: STEL and ALARM read STEL, WARNING and MINUS read WARNING,
    // OVER, 0xFF and 0 read "-----"; a reading with its high bit is in the second range.
    storeSnapshots({
        snapBlock(0, sampleDay(9), {DataDef{0x0010, 0x0A}, DataDef{0x0020, 0x41}, DataDef{0x0005, 0}}),
        snapBlock(1, sampleDay(10), {DataDef{0x8010, 0xFF}, DataDef{0x0021, 0}, DataDef{0x0005, 0x80}}),
        snapBlock(4, sampleDay(9, 30), {DataDef{0x0012, 0}, DataDef{0x0020, 0}, DataDef{0x0005, 0}}),
        snapBlock(5, sampleDay(9, 45), {DataDef{0x8012, 0x40}, DataDef{0x0020, 0}, DataDef{0x0005, 0}}),
    });
    // The period of use: an interval trend of the instrument from 08:00 to 12:00.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, Model, Dates, Last) VALUES (900, 1, "
                        "'SNAP-1', ?, ?, ?)"),
         {kModel, DbValue::date(OaDate::fromDateTime(sampleDay(8))), DbValue::date(OaDate::fromDateTime(sampleDay(12)))});

    BrowseDatasType snap = selected(11, headOf(11));
    snap.Snap = std::make_shared<clsSnapShot>();
    snap.Snap->ClearDatas();
    snap.Snap->setSeqNo(snap.SeqNo);
    snap.Snap->setModelName(kModel);
    ASSERT_TRUE(snap.Snap->ReLoad(ExistingDatabase()));
    // The four stored blocks divide by mode into two kinds, 11 and 16, with two in each.
    ASSERT_EQ(snap.Snap->SnapCount(), 2);
    Source s;
    s.log = &snap;
    checkGolden(QStringLiteral("snapshot"), s, kPlainVariants);

    // Benzene logs use the same class as snapshots but sit in their own field of the record, and
    // the export must read that one for kind 16.
    BrowseDatasType benzene = selected(16, headOf(16));
    benzene.Benzene = std::make_shared<clsSnapShot>();
    benzene.Benzene->ClearDatas();
    benzene.Benzene->setSeqNo(benzene.SeqNo);
    benzene.Benzene->setModelName(kModel);
    ASSERT_TRUE(benzene.Benzene->ReLoad(ExistingDatabase()));
    ASSERT_EQ(benzene.Benzene->SnapCount(), 2);
    s.log = &benzene;
    checkGolden(QStringLiteral("benzene"), s, kPlainVariants);

    // The Japanese title of the kind.
    modMain::SetTextLanguage(modMain::TextLanguage::Japanese);
    // The text language is Japanese from here on, so this comparison has to come after the English
    // ones.
    s.log = &snap;
    checkGolden(QStringLiteral("snapshot_jp"), s, {kTab});
}

TEST_F(DataSampleGolden, LeakCheckCopiesTheTableAsShown)
{
    // Record and table are filled by hand, with no stored rows. The record holds the serial number
    // and the period, the table the readings.
    BrowseDatasType log = selected(13, 12);
    log.Leak = std::make_shared<clsLeak>();
    clsLeak &leak = *log.Leak;
    leak.setGasBaseInfo(4, RecordVariant::fromDate(at(0)));
    // 7200 seconds after the start: the period runs from 9:00 to 11:00 and encloses both rows of
    // the table.
    leak.setGasBaseInfo(5, RecordVariant::fromDate(at(7200)));
    leak.setGasBaseInfo(8, QStringLiteral("SN-L"));
    leak.setLeakCount(2);
    VsGridModel table;
    fill(table, {{"No", "User ID", "Station ID", "  ", "Date/Time", "CH4(100%LEL)", "CO(500ppm)",
                  "Temperature(70.0\u00B0C)"},
                 {"1", "O'NEIL", "ST", "BASE", "3/4/2024 9:10:00 AM", "0 %LEL", "3 ppm", "21.5 \u00B0C"},
                 {"2", "O'NEIL", "ST", "PEAK", "3/4/2024 9:20:00 AM", "12 %LEL", "-----", "21.6 \u00B0C"}});
    // Column 6 is CO(500ppm), so its cells, 3 ppm and -----, go with the heading, while the
    // temperature in column 7 stays.
    table.setColHidden(6, true); // a hidden column is left out
    Source s;
    s.log = &log;
    s.table = &table;
    checkGolden(QStringLiteral("leak"), s, kPlainVariants);
}
