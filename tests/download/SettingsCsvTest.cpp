// The instrument settings table: file name, row layout, quoting, dates in the
// locale's separators, appending, failures that keep the old table, and the
// table of the simulator's instrument against a golden file.
#include "download/SettingsCsv.h"
#include "model/clsInstrument.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/FileSizeLimit.h"
#include "support/LocaleScope.h"
#include "support/RoadTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the settings table from its smallest parts up to whole files: path, quoting, date text, a
// row's fields, then Export and ExportSettingsCsv writing to temporary folders. The helpers read
// the bytes back, split them into rows and fields, and compare them with what SettingsCsv itself
// returns or with fixed texts. This fixed PC time goes into nearly all the rows, so their date
// columns can be predicted; the last test uses the current time and replaces its clock columns
// before comparing.
const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5));

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the difference must check for it.
QByteArray readCsvFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed ASSERT in here leaves only this helper; the calling
// test carries on.
void writeCsvFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Splits a row as a spreadsheet would: quoted fields may hold "," and "".
QStringList parseRow(QString row)
{
    if (row.endsWith(QLatin1String("\r\n")))
        row.chop(2);
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (quoted) {
            // The doubled quote must be tested before the single one, or the first of the pair
            // would end the field. Inside a quoted field, \"\"hi\"\" therefore comes out as
            // \"hi\".
            if (c == QLatin1Char('"') && i + 1 < row.size() && row.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                // Ends the quoting only. The field is stored at the next comma or at the end of
                // the row, so a quoted empty field still counts as one.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. An empty row gives one empty field,
    // and a row ending in a comma gets an empty last one.
    out << field;
    return out;
}

// Splits at each CR LF without looking at quotes, so it suits only tables whose fields hold no
// line break. The empty piece after a final CR LF is dropped; a last row without its line end is
// kept.
QStringList rowsOf(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList rows = text.split(QStringLiteral("\r\n"));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// An instrument with two enabled gases, slot 0 with set points and slot 1
// with none, everything else at its defaults.
clsInstrument twoGasInstrument()
{
    clsInstrument in;
    in.setSerialNo(QStringLiteral("SN-42"));
    in.setRomNumber(123);
    in.setGasEnabled(0, kFlagTrue);
    in.setgasName(0, QStringLiteral("O2"));
    // With this setting the values of slot 0 show one decimal, so 19.5 becomes \" 19.5\" and 0
    // becomes \"  0.0\", padded to five characters.
    in.setGasPoint(0, 1);
    in.setWarning(0, 19.5f);
    in.setAlarm(0, 18.0f);
    // Too long on purpose: with one decimal it reads 123456.0, of which the last five characters,
    // 456.0, are left in the row.
    in.setStel(0, 123456.0f);
    in.setTwa(0, 0.0f);
    in.setAutoCalib(0, 20.9f);
    in.setGasEnabled(1, kFlagTrue);
    in.setgasName(1, QStringLiteral("CO"));
    // Slot 1: the three no-value marks.
    in.setWarning(1, -10000);
    in.setAlarm(1, -10253);
    in.setStel(1, -10254);
    in.setTwa(1, -10000);
    return in;
}

// Thirty general columns come before the gases and each slot takes nine, so slot 2 starts at index
// 30 + 18 = 48.
QStringList gasGroup(const QStringList &row, int slot)
{
    return row.mid(30 + 9 * slot, 9);
}

} // namespace

TEST(SettingsCsv, FileNameTakesTheSuffixThroughTheSafeNameRule)
{
    struct Case {
        const char *folder;
        const char *suffix;
        const char *path;
    };
    // Slashes, backslashes, colons, stars, question marks, quotes, bars and angle brackets each
    // become one underscore, while dots, spaces and letters such as Ä stay. Thus ../../etc/x turns
    // into .._.._etc_x, which names no other folder.
    const Case cases[] = {
        {"/data/prog", "", "/data/prog/MORVEX_Setting.csv"},
        {"/", "", "/MORVEX_Setting.csv"}, // a folder ending in "/" gets no second one
        {"/data/prog/", "LineB", "/data/prog/MORVEX_SettingLineB.csv"},
        {"/data/prog", "../../etc/x", "/data/prog/MORVEX_Setting.._.._etc_x.csv"},
        {"/data/prog", "a:b*c?\"d\"|<e>\\", "/data/prog/MORVEX_Settinga_b_c__d___e__.csv"},
        {"/data/prog", "Ä 1", "/data/prog/MORVEX_SettingÄ 1.csv"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsCsv::FilePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.path))
            << c.suffix;
}

TEST(SettingsCsv, OnlyFieldsWithTheSeparatorAQuoteOrALineBreakAreQuoted)
{
    struct Case {
        QStringList fields;
        const char *row;
    };
    // Stars, dashes, empty fields and outer spaces need no quotes and must keep their exact text,
    // because the padding of values such as \"  5.0\" is part of the field.
    const Case cases[] = {
        {{"PLANT-A", "  5.0", "*****", "", "-----"}, "PLANT-A,  5.0,*****,,-----\r\n"},
        {{"A,B", "x"}, "\"A,B\",x\r\n"},
        {{"say \"hi\"", "y"}, "\"say \"\"hi\"\"\",y\r\n"},
        {{"two\r\nlines"}, "\"two\r\nlines\"\r\n"},
        {{" lead and trail "}, " lead and trail \r\n"},
    };
    for (const Case &c : cases) {
        const QString row = SettingsCsv::JoinRow(c.fields);
        EXPECT_EQ(row, QString::fromUtf8(c.row));
        // Looking at the first field is enough, as the one case with a line break has it there;
        // that case is compared as text only.
        if (!c.fields.first().contains(QLatin1Char('\n'))) {
            EXPECT_EQ(parseRow(row), c.fields) << "a spreadsheet reads the fields back";
        }
    }
}

TEST(SettingsCsv, DatesCarryTheLocalesSeparators)
{
    const QDateTime t(QDate(2025, 6, 30), QTime(14, 5, 9));
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *text;
    };
    // Only the separators change with the locale. The order stays year, month, day, with two-digit
    // parts and 24 hours: 30 June, 14:05:09, is 2025.06.30 14.05.09 in Finnish.
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, "2025/06/30 14:05:09"},
        {QLocale::German, QLocale::Germany, "2025.06.30 14:05:09"},
        {QLocale::Japanese, QLocale::Japan, "2025/06/30 14:05:09"},
        {QLocale::Finnish, QLocale::Finland, "2025.06.30 14.05.09"},
        {QLocale::Dutch, QLocale::Netherlands, "2025-06-30 14:05:09"},
    };
    for (const Case &c : cases) {
        LocaleScope scope{QLocale(c.language, c.territory)};
        EXPECT_EQ(SettingsCsv::DateText(t), QString::fromLatin1(c.text)) << QLocale().name().toStdString();
    }
}

TEST(SettingsCsv, RowFollowsTheColumnTable)
{
    const clsInstrument in = twoGasInstrument();
    const QStringList header = SettingsCsv::HeaderFields();
    const QStringList row = SettingsCsv::RowFields(in, kNow);
    // Both sizes are asserted first because the at() calls below need those indexes to exist.
    ASSERT_EQ(header.size(), SettingsCsv::ColumnCount);
    ASSERT_EQ(row.size(), SettingsCsv::ColumnCount);
    EXPECT_EQ(header.mid(0, 6), (QStringList{"PC Date/Time", "MORVEX Date/Time", "Serial No.",
                                             "Manufacture number", "ROM", "SUM"}));
    EXPECT_EQ(header.at(29), QStringLiteral("Leak Check Buzzer"));
    const QStringList group{"Gas",
                            "Warning",
                            "Alarm",
                            "STEL",
                            "TWA",
                            "Auto Cal.",
                            "Last Calibration Date",
                            "Before Last Calibration",
                            "After Last Calibration"};
    for (int g = 0; g < SettingsCsv::ExportedGasSlots; ++g)
        EXPECT_EQ(gasGroup(header, g), group) << "slot " << g;

    // The defaults of a fresh instrument, column by column.
    EXPECT_EQ(row.at(0), QStringLiteral("2026/01/02 03:04:05"));
    EXPECT_EQ(row.at(1), QStringLiteral("2026/01/02 03:04:05")) << "no clock offset";
    EXPECT_EQ(row.mid(2, 6), (QStringList{"SN-42", QString(20, QLatin1Char('-')), "00123", "",
                                          QString(16, QLatin1Char('-')), QString(16, QLatin1Char('-'))}));
    // Index 8 is column 9 in the 1-based count of the next test, and these 22 fields run up to
    // index 29, right before the first gas group.
    EXPECT_EQ(row.mid(8, 22), (QStringList{"Reset", "1",   "OFF",      "Confirm to use",
                                           "0",     "OFF", "Domestic", "L-LL",
                                           "0",     "OFF", "OFF",      "ON",
                                           "0",     "ON",  "ON",       "60",
                                           "20",    "90",  "ON",       "OFF",
                                           "30",    "OFF"}));
    // Slot 0: values in five characters with the gas's decimals; a value too
    // long keeps its last five characters; no calibration yet.
    EXPECT_EQ(gasGroup(row, 0),
              (QStringList{"O2", " 19.5", " 18.0", "456.0", "  0.0", " 20.9", "-----", "*****", "*****"}));
    // Slot 1: every no-value mark shows as stars.
    EXPECT_EQ(gasGroup(row, 1),
              (QStringList{"CO", "*****", "*****", "*****", "*****", "*****", "-----", "*****", "*****"}));
    // Slots that were never enabled show dashes in all nine fields, the name included, unlike the
    // stars for a missing value in an enabled slot.
    for (int g = 2; g < SettingsCsv::ExportedGasSlots; ++g)
        EXPECT_EQ(gasGroup(row, g), QStringList(9, QStringLiteral("-----"))) << "slot " << g;
}

// Each case changes a fresh instrument and looks at one column. Codes with a known meaning show
// their text, such as bump time 3 as 90, and unknown ones show the number itself, such as 4 or -1.
// The ROM number keeps its last five digits, so 1234567 gives 34567. The clock offset is taken off
// the PC time: 2 January 03:04:05 less 1.5 days is 31 December 15:04:05.
TEST(SettingsCsv, CodedAndOnOffColumns)
{
    struct Case {
        const char *name;
        std::function<void(clsInstrument &)> set;
        int column; // 1-based, as the table counts
        const char *field;
    };
    const QList<Case> cases{
        {"latch", [](clsInstrument &i) { i.setAlarmMode(1); }, 9, "Latch"},
        {"alarm mode 2 resets", [](clsInstrument &i) { i.setAlarmMode(2); }, 9, "Reset"},
        {"can't use", [](clsInstrument &i) { i.setCalCheck(1); }, 12, "Can't use"},
        {"no check", [](clsInstrument &i) { i.setCalCheck(2); }, 12, "None"},
        {"unknown check", [](clsInstrument &i) { i.setCalCheck(7); }, 12, "7"},
        {"on is 1", [](clsInstrument &i) { i.setDispCalLimit(1); }, 11, "ON"},
        {"-1 is not on", [](clsInstrument &i) { i.setLogOverWrite(-1); }, 14, "OFF"},
        {"foreign", [](clsInstrument &i) { i.setSpecType(QStringLiteral("3")); }, 15, "Foreign"},
        {"H-L", [](clsInstrument &i) { i.setAlarmO2(0); }, 16, "H-L"},
        {"bump 90 s", [](clsInstrument &i) { i.setBumpTime(3); }, 24, "90"},
        {"bump time unknown", [](clsInstrument &i) { i.setBumpTime(4); }, 24, "4"},
        {"threshold 50", [](clsInstrument &i) { i.setBumpThreshold(4); }, 25, "50"},
        {"120 s", [](clsInstrument &i) { i.setBumpFailCalTime(1); }, 26, "120"},
        {"bar hole 60 s", [](clsInstrument &i) { i.setBhTime(2); }, 29, "60"},
        {"bar hole code -1", [](clsInstrument &i) { i.setBhTime(-1); }, 29, "-1"},
        {"flow", [](clsInstrument &i) { i.setFlowLevel(70000); }, 21, "70000"},
        {"rom 7 digits", [](clsInstrument &i) { i.setRomNumber(1234567); }, 5, "34567"},
        {"rom 0", [](clsInstrument &i) { i.setRomNumber(0); }, 5, "00000"},
        {"clock 1.5 days behind", [](clsInstrument &i) { i.setSysDateOffset(OaDate(1.5)); }, 2,
         "2025/12/31 15:04:05"},
        {"calibrated",
         [](clsInstrument &i) {
             // Without an enabled slot the whole group would be dashes and the date would not
             // show. Its column is 31 + 18 + 6 = 55: the first gas column, two slots of nine, then
             // six fields on.
             i.setGasEnabled(2, kFlagTrue);
             i.setCalibDate(2, OaDate::fromParts(2025, 3, 4, 5, 6, 7));
         },
         31 + 18 + 6, "2025/03/04 05:06:07"},
        {"date of 1900 is unset",
         [](clsInstrument &i) {
             // Enabling matters here too: a disabled slot also shows dashes, so the case would
             // pass without the missing date being looked at.
             i.setGasEnabled(2, kFlagTrue);
             i.setCalibDate(2, OaDate::missing());
         },
         31 + 18 + 6, "-----"},
    };
    for (const Case &c : cases) {
        clsInstrument in;
        c.set(in);
        // The table counts columns from 1 and the list from 0, hence the minus one.
        EXPECT_EQ(SettingsCsv::RowFields(in, kNow).at(c.column - 1), QString::fromUtf8(c.field)) << c.name;
    }
}

TEST(SettingsCsv, FirstExportWritesHeaderAndRowLaterExportsOneRowEach)
{
    QTemporaryDir dir;
    clsInstrument in = twoGasInstrument();
    QString error;
    ASSERT_TRUE(SettingsCsv::Export(in, dir.path(), QString(), kNow, &error)) << error.toStdString();
    const QString path = dir.filePath(QStringLiteral("MORVEX_Setting.csv"));
    const QByteArray first = readCsvFile(path);
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
    QStringList rows = rowsOf(first);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(parseRow(rows[0]), SettingsCsv::HeaderFields());
    EXPECT_EQ(parseRow(rows[1]).size(), SettingsCsv::ColumnCount);
    EXPECT_EQ(first.count("\r\n"), 2) << "every line ends with CR LF";

    // Holds both a comma and quotes, so the new row is read back correctly only if the field is
    // quoted and its inner quotes are doubled.
    in.setStationID(QStringLiteral("Plant, \"North\""));
    ASSERT_TRUE(SettingsCsv::Export(in, dir.path(), QString(), kNow.addSecs(60), &error));
    const QByteArray second = readCsvFile(path);
    EXPECT_TRUE(second.startsWith(first)) << "the earlier lines stay as they were";
    rows = rowsOf(second);
    ASSERT_EQ(rows.size(), 3);
    // The mark belongs at the start of the file only; a second one from the later export would end
    // up inside the table.
    EXPECT_EQ(second.count("\xEF\xBB\xBF"), 1);
    const QStringList added = parseRow(rows[2]);
    ASSERT_EQ(added.size(), SettingsCsv::ColumnCount) << "the comma does not shift the columns";
    EXPECT_EQ(added.at(6), QStringLiteral("Plant, \"North\""));
    EXPECT_TRUE(rows[2].contains(QLatin1String(",\"Plant, \"\"North\"\"\",")));
    EXPECT_EQ(added.at(0), QStringLiteral("2026/01/02 03:05:05"));

    // Another suffix is another table.
    ASSERT_TRUE(SettingsCsv::Export(in, dir.path(), QStringLiteral("_B"), kNow, &error));
    // The new name has no file yet, so it gets its own header and row, while the first table must
    // stay at three rows.
    EXPECT_EQ(rowsOf(readCsvFile(dir.filePath(QStringLiteral("MORVEX_Setting_B.csv")))).size(), 2);
    EXPECT_EQ(rowsOf(readCsvFile(path)).size(), 3);
}

// A file that already exists gets neither a header nor a byte-order mark, even when it is empty or
// its header is in another language. If its last row lacks a line end, one has to be added first:
// a,b and c,d plus the new row must make three rows, not two with c,d run into the new one.
TEST(SettingsCsv, ExistingFileOnlyReceivesTheRow)
{
    struct Case {
        const char *name;
        QByteArray before;
        int rowsAfter;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), 1},
        {"another language's header", QByteArray("PC日時,MORVEX日時\r\n"), 2},
        {"last row without its line end", QByteArray("a,b\r\nc,d"), 3},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MORVEX_Setting.csv"));
        writeCsvFile(path, c.before);
        ASSERT_TRUE(SettingsCsv::Export(twoGasInstrument(), dir.path(), QString(), kNow)) << c.name;
        const QByteArray after = readCsvFile(path);
        EXPECT_TRUE(after.startsWith(c.before)) << c.name;
        EXPECT_FALSE(after.contains("\xEF\xBB\xBF")) << c.name;
        const QStringList rows = rowsOf(after);
        ASSERT_EQ(rows.size(), c.rowsAfter) << c.name;
        EXPECT_EQ(parseRow(rows.last()), SettingsCsv::RowFields(twoGasInstrument(), kNow)) << c.name;
    }
}

TEST(SettingsCsv, FailedWriteIsReportedAndKeepsTheOldTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX_Setting.csv"));
    const QByteArray old = "\xEF\xBB\xBFheader\r\nrow 1\r\n";
    writeCsvFile(path, old);
    QString error;

    // A folder that does not exist: nothing to write into.
    EXPECT_FALSE(SettingsCsv::Export(twoGasInstrument(), dir.filePath(QStringLiteral("gone")), QString(),
                                     kNow, &error));
    EXPECT_TRUE(error.contains(QLatin1String("gone/MORVEX_Setting.csv"))) << error.toStdString();

    // A disk that fills up halfway through the new contents (files may not
    // grow beyond a few bytes more than the old table).
    error.clear();
    // Starts as true so that only the export's own answer can satisfy the check for a failed
    // write.
    bool written = true;
    {
        // The old table is 18 bytes, so the limit is 34: the old contents would fit but a further
        // row would not. The limit object lives only in this block, so the checks and the later
        // file write come after it.
        FileSizeLimit full(rlim_t(old.size() + 16));
        ASSERT_TRUE(full.active());
        written = SettingsCsv::Export(twoGasInstrument(), dir.path(), QString(), kNow, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readCsvFile(path), old) << "the old table is whole, with no half row";
    // The old table must be the only file listed, so whatever the failed export wrote on the way
    // has to be gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MORVEX_Setting.csv")})
        << "no temporary file is left behind";

    // The folder as a file: the table cannot be created there.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    // Made only now, as it would otherwise appear in the file list checked above.
    writeCsvFile(notAFolder, "x");
    EXPECT_FALSE(SettingsCsv::Export(twoGasInstrument(), notAFolder, QString(), kNow, &error));
}

TEST(SettingsCsv, ExportUsesTheSettingsFilesSuffixAndLogsWhyItFailed)
{
    QTemporaryDir dir;
    linktest::LogFolder programFolder;
    const QString saved = modSettings::FactoryRecordSuffix;
    modSettings::FactoryRecordSuffix = QStringLiteral("Line/7");
    // The results are kept in variables, with no check in between, so that the suffix is put back
    // before anything can fail. This call also leaves out the error pointer, which is optional.
    const bool ok = ExportSettingsCsv(twoGasInstrument(), dir.path());
    QString error;
    const bool missingFolder =
        ExportSettingsCsv(twoGasInstrument(), dir.filePath(QStringLiteral("gone")), &error);
    modSettings::FactoryRecordSuffix = saved;
    EXPECT_TRUE(ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("MORVEX_SettingLine_7.csv")});
    EXPECT_FALSE(missingFolder);
    // The log entry must carry the same text the caller receives, so both tell the same reason.
    EXPECT_TRUE(programFolder.contains(QStringLiteral("<<< Settings table not written >>> ") + error));
}

// ------------------------------------------------- the simulator's instrument

using SimulatorSettingsCsv = roadtest::LinkedInstrument;

// Exports the instrument as read, changes the simulator's station, reads again and exports a
// second row. Only the clock columns vary from run to run, so they are checked separately and
// replaced before the comparison.
TEST_F(SimulatorSettingsCsv, TableOfTheReadInstrumentMatchesTheGoldenFile)
{
    ASSERT_TRUE(link.GetInstrument(&instrument));
    const QDateTime readAt = QDateTime::currentDateTime();
    // The instrument's clock column follows the instrument's own clock.
    const QDateTime simClock = sim.instrument().clock;
    // Set after the first read, so only the second row shows it; its comma also brings a quoted
    // field into the golden file.
    sim.instrument().stationId = "PLANT-A, HALL 2";

    ASSERT_TRUE(SettingsCsv::Export(instrument, scope.path(), QString(), readAt));
    ASSERT_TRUE(link.GetInstrument(&instrument));
    ASSERT_TRUE(SettingsCsv::Export(instrument, scope.path(), QString(), readAt));

    QStringList rows = rowsOf(readCsvFile(scope.file(QStringLiteral("MORVEX_Setting.csv"))));
    ASSERT_EQ(rows.size(), 3) << "header and one row per export";
    // The two clock columns depend on when the test runs: checked here, then
    // given fixed texts for the comparison.
    for (int r = 1; r < rows.size(); ++r) {
        QStringList fields = parseRow(rows[r]);
        ASSERT_EQ(fields.size(), SettingsCsv::ColumnCount);
        EXPECT_EQ(fields[0], SettingsCsv::DateText(readAt));
        const QDateTime instrumentClock =
            QDateTime::fromString(fields[1], QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        // The simulator's clock and the exported one are taken at slightly different moments, so
        // up to five seconds either way are accepted.
        EXPECT_LE(qAbs(instrumentClock.secsTo(simClock)), 5) << fields[1].toStdString();
        // Cutting the raw row rather than joining the parsed fields keeps the exported quoting for
        // the comparison. Counting commas is enough because the two dates before the cut contain
        // none.
        const int firstComma = rows[r].indexOf(QLatin1Char(','));
        const int secondComma = rows[r].indexOf(QLatin1Char(','), firstComma + 1);
        rows[r] = QStringLiteral("<PC clock>,<instrument clock>") + rows[r].mid(secondComma);
    }
    const QString golden = QString::fromUtf8(
        readCsvFile(QStringLiteral(MORVEX_SOURCE_DIR "/tests/download/golden/MORVEX_Setting.csv")));
    // A golden file that cannot be read arrives as empty text; stopping here tells that apart from
    // a table that differs.
    ASSERT_FALSE(golden.isEmpty());
    // The split removed the line ends, so they are put back between the rows and after the last
    // one to compare the whole text.
    EXPECT_EQ(rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), golden);
}
