/*
 * Checks that the program's settings survive the way to disk and back, and that odd or damaged
 * lines are handled one by one. SettingsApply::Write and Read work on process-wide state
 * (modSettings, AppGlobals and the instrument defaults), so the tests set those globals, call one
 * or both, and compare the globals or the file's bytes. The fixture points the program folder at a
 * temporary one and resets the globals before and after each test. A round trip must reset between
 * Write and Read, or the comparison would pass on values that never left memory.
 */
#include "download/SettingsApply.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"
#include "support/LocaleScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts every setting the file carries to plain values, so one test's values
// never leak into the next.
void resetSettings()
{
    using namespace modSettings;
    ExecuteCount = 0;
    SerialLogOn = false;
    FactoryRecordSuffix.clear();
    ClearPollDelay = LinkTimeout = LinkRetry = 0;
    AutoLoad = AutoRemoveData = AutoTerminate = false;
    AppFont = {};
    GraphColors = {};
    GraphScaleColor = GraphBackColor = GraphCursorColor = 0;
    DueLimitDays = 0;
    CalibRange = {};
    GasLocked = {};
    FactAutoCal = {};
    ChangedGasLists = {};
    PrintLineWidth = {};
    ProgramPassword.clear();
    CalUnitOnWait = CalSpanOnWait = CalSpanOffWait = 0;
    CompletelyView = CompletelyRead = false;
    TrendSearchBefore = TrendSearchAfter = 0;
    DataSelect = {};
    WindowState = 0;
    WindowWidth = WindowHeight = 0;
    AppGlobals::DataLocation.clear();
    modSettings::CommPortNo.clear();
    modSettings::CommSettings.clear();
    clsInstrument &d = InstrumentDefaults();
    // ClearDatas comes first; the loop below then sets each slot's fields explicitly, so the
    // outcome for these does not rest on what ClearDatas covers.
    d.ClearDatas();
    // Slots count from 0 here while the file numbers gases from 1: a "Gas Inst" line for gas 3
    // lands in slot 2.
    for (int slot = 0; slot < 7; ++slot) {
        d.setgasName(slot, QString());
        d.setGasUnit(slot, QString());
        d.setGasEnabled(slot, 0);
        d.setWarning(slot, 0);
        d.setAlarm(slot, 0);
        d.setStel(slot, 0);
        d.setTwa(slot, 0);
        d.setGasDesit(slot, 0);
        d.setGasFullScale(slot, 0);
        d.setAutoCalib(slot, 0);
        d.setGasPoint(slot, 0);
    }
}

// Gives each test its own folder and plain settings. GoogleTest builds a new fixture object per
// test, so no file from one test is seen by another.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings path and the log both follow AppFolder, so it must be set before any file
        // is written or read; otherwise a test would work outside its temporary folder.
        AppGlobals::AppFolder = dir.path();
        // Some tests compare words of the messages, so the language is fixed rather than taken
        // from the system.
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        resetSettings();
    }
    void TearDown() override
    {
        resetSettings();
        // The hook is global and outlives the test that sets it. Left in place, it would cancel
        // the saves of later tests.
        modMain::detail::settingsBeforeCommit = nullptr;
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        AppGlobals::AppFolder.clear();
    }
    // Puts hand-written text where Read looks for it. ASSERT_TRUE can be used here because the
    // function returns void.
    void writeFile(const QString &text)
    {
        QFile f(modMain::SettingsFilePath());
        // Opened without QIODevice::Text, so the line ends reach the disk exactly as the test
        // spells them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // Gives an empty array both for a file that cannot be opened and for an empty one; a caller
    // that needs the difference must first assert that the write succeeded.
    QByteArray fileBytes()
    {
        QFile f(modMain::SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The folder and all in it are removed when the fixture object is destroyed, after TearDown.
    QTemporaryDir dir;
};

// Distinctive values in every setting the file carries.
void fillSettings()
{
    using namespace modSettings;
    // Write raises the count by one in the file, so a round trip gives 6, not 5.
    ExecuteCount = 5;
    SerialLogOn = true;
    FactoryRecordSuffix = QStringLiteral("SFX");
    ClearPollDelay = 250;
    LinkTimeout = 4;
    LinkRetry = 2;
    modSettings::CommPortNo = QStringLiteral("/dev/ttyUSB1");
    modSettings::CommSettings = QStringLiteral("921600,e,8,1");
    AutoLoad = true;
    AutoTerminate = true;
    AppFont = {QStringLiteral("DejaVu Sans Mono"), 10.5f, true, false, true};
    // Each slot gets its own colour, for instance 0x30002 for i = 2, so two slots swapped in the
    // file would show.
    for (int i = 0; i < 7; ++i)
        GraphColors[size_t(i)] = 0x10000 * (i + 1) + i;
    GraphScaleColor = 1;
    GraphBackColor = 0xF0F0F0;
    GraphCursorColor = 0xFF4040;
    DueLimitDays = 14;
    CalibRange = {2, 3, 12, 50, 1, 7, 0}; // read back as whole numbers
    GasLocked = {true, false, true, false, false, false, true, false};
    FactAutoCal = {1.5f, 0, 0, 0, 0, 0, -10000};
    for (int g = 0; g < 7; ++g)
        for (int n = 0; n < 8; ++n) {
            // Each of the 7 x 8 entries has its own name, such as "G3 5", so an entry read into
            // the wrong gas or place is caught. The values below are positional and must follow
            // the member order of GasListEntry; the two plain zeros near the end are not compared
            // after the read.
            GasListEntry &e = ChangedGasLists[size_t(g)][size_t(n)];
            e = {n % 2 == 0, QStringLiteral("G%1 %2").arg(g).arg(n),
                 n == 3,     QStringLiteral("ppm"),
                 100.0f + n, 0.1f,
                 qint16(n),  1.5f,
                 2.5f,       -10000,
                 7.25f,      0,
                 50.5f,      0};
        }
    PrintLineWidth = {2, 1.5f};
    // Stores a hash, not the text. The round trip compares that hash and then tries the password
    // in another letter case.
    modPassword::SetProgramPassword(QStringLiteral("Secret"));
    AppGlobals::DataLocation = QStringLiteral("/data/my logs");
    CalUnitOnWait = 45;
    CalSpanOnWait = 90;
    CalSpanOffWait = 46;
    CompletelyView = true;
    CompletelyRead = true;
    // A negative value, so the sign has to survive the file as well.
    TrendSearchBefore = -30;
    TrendSearchAfter = 45;
    DataSelect = {1, 0, 1};
    WindowState = 2;
    WindowWidth = 12000;
    // The half shows that window sizes keep their fraction, unlike CalibRange, whose values are
    // rounded to whole numbers when read.
    WindowHeight = 9000.5f;
    clsInstrument &d = InstrumentDefaults();
    d.setCalLimit(180);
    d.setLcdBackLight(20);
    d.setAlarmMode(0);
    d.setIntervals(60);
    d.setDispCalLimit(1);
    d.setCalCheck(2);
    d.setLogOverWrite(0);
    d.setFlowValue(200);
    d.setAlarmO2(0);
    d.setAutoZero(1);
    d.setDemandZero(0);
    for (int slot = 0; slot < 7; ++slot) {
        d.setgasName(slot, QStringLiteral("Gas %1").arg(slot));
        // One slot differs from the rest, so a reader that gave all slots the same flag would
        // fail.
        d.setGasEnabled(slot, slot == 2 ? kFlagFalse : kFlagTrue);
        d.setGasPoint(slot, qint16(slot % 3));
        d.setGasUnit(slot, slot == 0 ? QStringLiteral("%LEL") : QStringLiteral("ppm"));
        d.setWarning(slot, 10.5f + slot);
        d.setAlarm(slot, 20);
        // Slot 1 carries -10000, the value the reader also gives for -1 in a gas line, among
        // ordinary limits of 35.
        d.setStel(slot, slot == 1 ? -10000.0f : 35);
        d.setTwa(slot, 25);
        // 0.1 has no exact float form, yet the read is compared with ==, so the written text must
        // lead back to the very same float.
        d.setGasDesit(slot, 0.1f);
        d.setGasFullScale(slot, 100);
        d.setAutoCalib(slot, 50.25f);
    }
}

} // namespace

TEST_F(SettingsFileTest, WriteThenReadRestoresEveryKey)
{
    fillSettings();
    // Taken before the reset clears it, to show that the stored hash comes back character for
    // character and is not hashed a second time.
    const QString hash = modSettings::ProgramPassword;
    ASSERT_TRUE(SettingsApply::Write());
    // From here on, values other than the plain ones can come only from the file.
    resetSettings();
    const modMain::SettingsReadReport report = SettingsApply::Read();
    EXPECT_TRUE(report.fileFound);
    EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(QLatin1Char('\n')).toStdString();

    using namespace modSettings;
    EXPECT_EQ(ExecuteCount, 6);
    EXPECT_TRUE(SerialLogOn);
    EXPECT_EQ(FactoryRecordSuffix, QStringLiteral("SFX"));
    EXPECT_EQ(ClearPollDelay, 250);
    EXPECT_EQ(LinkTimeout, 4);
    EXPECT_EQ(LinkRetry, 2);
    EXPECT_EQ(modSettings::CommPortNo, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(modSettings::CommSettings, QStringLiteral("921600,e,8,1"));
    EXPECT_TRUE(AutoLoad);
    // fillSettings leaves this one of the three Auto flags false, so a mix-up in their order on
    // the shared line would show.
    EXPECT_FALSE(AutoRemoveData);
    EXPECT_TRUE(AutoTerminate);
    EXPECT_EQ(AppFont.Name, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(AppFont.Size, 10.5f);
    EXPECT_TRUE(AppFont.Bold);
    EXPECT_FALSE(AppFont.Italic);
    EXPECT_TRUE(AppFont.Underline);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GraphColors[size_t(i)], 0x10000 * (i + 1) + i) << i;
    EXPECT_EQ(GraphScaleColor, 1);
    EXPECT_EQ(GraphBackColor, 0xF0F0F0);
    EXPECT_EQ(GraphCursorColor, 0xFF4040);
    EXPECT_EQ(DueLimitDays, 14);
    EXPECT_EQ(CalibRange, (std::array<float, 7>{2, 3, 12, 50, 1, 7, 0}));
    EXPECT_EQ(GasLocked, (std::array<bool, 8>{true, false, true, false, false, false, true, false}));
    EXPECT_EQ(FactAutoCal, (std::array<float, 7>{1.5f, 0, 0, 0, 0, 0, -10000}));
    for (int g = 0; g < 7; ++g)
        for (int n = 0; n < 8; ++n) {
            const GasListEntry &e = ChangedGasLists[size_t(g)][size_t(n)];
            EXPECT_EQ(e.Name, QStringLiteral("G%1 %2").arg(g).arg(n));
            EXPECT_EQ(e.Enabled, n % 2 == 0);
            EXPECT_EQ(e.Locked, n == 3);
            EXPECT_EQ(e.Unit, QStringLiteral("ppm"));
            EXPECT_EQ(e.FullScale, 100.0f + n);
            EXPECT_EQ(e.Digit, 0.1f);
            EXPECT_EQ(e.Points, n);
            EXPECT_EQ(e.Warning, 1.5f);
            EXPECT_EQ(e.Alarm, 2.5f);
            EXPECT_EQ(e.STEL, -10000.0f);
            EXPECT_EQ(e.TWA, 7.25f);
            EXPECT_EQ(e.AutoCal, 50.5f);
        }
    EXPECT_EQ(PrintLineWidth, (std::array<float, 2>{2, 1.5f}));
    EXPECT_EQ(ProgramPassword, hash);
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("SECRET")));
    EXPECT_EQ(AppGlobals::DataLocation, QStringLiteral("/data/my logs"));
    EXPECT_EQ(CalUnitOnWait, 45);
    EXPECT_EQ(CalSpanOnWait, 90);
    EXPECT_EQ(CalSpanOffWait, 46);
    EXPECT_TRUE(CompletelyView);
    EXPECT_TRUE(CompletelyRead);
    EXPECT_EQ(TrendSearchBefore, -30);
    EXPECT_EQ(TrendSearchAfter, 45);
    EXPECT_EQ(DataSelect, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(WindowState, 0); // written, never read back
    EXPECT_EQ(WindowWidth, 12000.0f);
    EXPECT_EQ(WindowHeight, 9000.5f);
    const clsInstrument &d = InstrumentDefaults();
    EXPECT_EQ(d.CalLimit(), 180);
    EXPECT_EQ(d.LcdBackLight(), 20);
    EXPECT_EQ(d.AlarmMode(), 0);
    EXPECT_EQ(d.Intervals(), 60);
    EXPECT_EQ(d.DispCalLimit(), 1);
    EXPECT_EQ(d.CalCheck(), 2);
    EXPECT_EQ(d.LogOverWrite(), 0);
    EXPECT_EQ(d.FlowValue(), 200);
    EXPECT_EQ(d.AlarmO2(), 0);
    EXPECT_EQ(d.AutoZero(), 1);
    EXPECT_EQ(d.DemandZero(), 0);
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(d.gasName(slot), QStringLiteral("Gas %1").arg(slot));
        EXPECT_EQ(d.GasEnabled(slot), slot == 2 ? kFlagFalse : kFlagTrue);
        EXPECT_EQ(d.GasPoint(slot), slot % 3);
        EXPECT_EQ(d.GasUnit(slot), slot == 0 ? QStringLiteral("%LEL") : QStringLiteral("ppm"));
        EXPECT_EQ(d.Warning(slot), 10.5f + slot);
        EXPECT_EQ(d.Alarm(slot), 20.0f);
        EXPECT_EQ(d.Stel(slot), slot == 1 ? -10000.0f : 35.0f);
        EXPECT_EQ(d.Twa(slot), 25.0f);
        EXPECT_EQ(d.GasDesit(slot), 0.1f);
        EXPECT_EQ(d.GasFullScale(slot), 100.0f);
        EXPECT_EQ(d.AutoCalib(slot), 50.25f);
    }
}

TEST_F(SettingsFileTest, WrittenFileKeepsKeyWordsAndHeader)
{
    fillSettings();
    // Zero in these three is not written as zero: the file gets Delay 300, Timeout 3 and Retry 3,
    // as the list below expects.
    modSettings::ClearPollDelay = 0;
    modSettings::LinkTimeout = 0;
    modSettings::LinkRetry = 0;
    // An empty suffix still gets its line: the key, a tab and nothing after it.
    modSettings::FactoryRecordSuffix.clear();
    ASSERT_TRUE(SettingsApply::Write());
    const QString text = QString::fromUtf8(fileBytes());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // value() gives an empty string past the end, so a file that is too short fails the
    // comparisons instead of stopping the run.
    EXPECT_EQ(lines.value(0), QStringLiteral(";"));
    EXPECT_EQ(lines.value(1), QStringLiteral(";            MORVEX Data logger program"));
    // Only the start is compared, since the rest of the line changes with the moment of writing.
    EXPECT_TRUE(lines.value(2).startsWith(QStringLiteral(";      Last update = ")));
    EXPECT_EQ(lines.value(3), QStringLiteral(";         Delimiter is tab,comma(,) character"));
    EXPECT_EQ(lines.value(8), QString());
    EXPECT_EQ(lines.value(9), QStringLiteral("Execute Count\t6"));
    // contains() compares whole lines, so these fix the exact form: quotes around the font name,
    // True and False spelled so, ON for the log switch. "Calib. Range" holds six numbers although
    // the array has seven; the last one is not on this line.
    for (const char *line : {"Delay\t300", "Timeout\t3", "Retry\t3", "Factory Record Suffix\t",
                             "Font\t'DejaVu Sans Mono'\t10.5\tTrue\tFalse\tTrue", "Serial Log File\tON",
                             "Calib. Range\t2\t3\t12\t50\t1\t7", "LIMITDAYS\t14",
                             "DataLocation\t/data/my logs", "Size Values\t2\t12000\t9000.5"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // The password never appears in clear.
    EXPECT_FALSE(text.contains(QStringLiteral("Secret"), Qt::CaseInsensitive));
    // The leading line break makes sure the key starts a line. The value shows its kind by its
    // prefix, which lets the reader tell a hash from the older scrambled form.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMORVEX\tPBKDF2-SHA256$")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

// Each line stands alone: a refused one is reported and leaves its setting as it was, and the
// lines after it still count. Keys match in any letter case, as "retry" and "GAS INST" show.
TEST_F(SettingsFileTest, OneBadLineIsSkippedAndTheRestApplied)
{
    // Set to a value unlike the reset one, so "old value stays" can be told from "put back to
    // zero".
    modSettings::LinkTimeout = 9;
    writeFile(
        QStringLiteral("; comment\r\n"
                       "Timeout\t40000\r\n"         // does not fit: skipped, old value stays
                       "Gas Inst\t8\t'X'\tTRUE\r\n" // no gas 8: skipped
                       "GAS INST\tx\t'Y'\r\n"       // not a number: skipped
                       "ChgGas\t1\t10\t'Z'\r\n"     // no entry 10: skipped
                       "MORVEX\t#!\r\n"             // not a password value: skipped
                       "retry\t5\r\n"
                       "Delay\tabc\r\n" // not a number: the default
                       "Trend Search\t-30\t45\r\n"
                       "Unknown Key\t1\r\n"
                       "Execute  Count\t5\r\n" // not the key: ignored
                       "Gas Inst\t3\t'CO'\tTRUE\tFalse\t1\t'ppm'\t25\t50\t-1\t-1\t1\t500\t100\t0\t255\r\n"));
    // Must be set before Read, so that the refused MORVEX line has an earlier password to leave in
    // force.
    modSettings::ProgramPassword = modPassword::HashPassword(QStringLiteral("old"));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    // The five are Timeout, gas 8, gas x, entry 10 and the password line. The unknown key and the
    // one with two spaces are neither skipped nor applied.
    EXPECT_EQ(report.skipped.size(), 5) << report.skipped.join(QLatin1Char('\n')).toStdString();
    // The four are retry, Delay, Trend Search and the line for gas 3. Delay counts as applied
    // although its text is no number, because it took the default.
    EXPECT_EQ(report.linesApplied, 4);
    EXPECT_EQ(modSettings::LinkTimeout, 9);
    EXPECT_EQ(modSettings::LinkRetry, 5);
    // The reader's default for unreadable text is 100, while the writer puts 300 for a zero delay;
    // the two are separate values.
    EXPECT_EQ(modSettings::ClearPollDelay, 100);
    EXPECT_EQ(modSettings::TrendSearchBefore, -30);
    EXPECT_EQ(modSettings::ExecuteCount, 0);
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("OLD")));
    const clsInstrument &d = InstrumentDefaults();
    EXPECT_EQ(d.gasName(2), QStringLiteral("CO"));
    // -1 in the file stands for -10000 in memory, for STEL and TWA alike.
    EXPECT_EQ(d.Stel(2), -10000.0f);
    EXPECT_EQ(d.Twa(2), -10000.0f);
    // The last field of a gas line is that gas's graph colour, which is kept in modSettings and
    // not in the instrument defaults.
    EXPECT_EQ(modSettings::GraphColors[2], 255);
    // Each refused line is noted in the communication log.
    QFile log(dir.filePath(QStringLiteral("SerialLog.log")));
    // The log exists although SerialLogOn is false in this test, so refused lines are noted
    // whatever the switch says.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains(QStringLiteral("MORVEX.ini line 2:"))) << logText.toStdString();
    EXPECT_TRUE(logText.contains(QStringLiteral("MORVEX.ini line 3:")));
}

// The windows hold their captions up to the largest font offered: a larger
// size in the file is read as that one; a smaller one as it is.
TEST_F(SettingsFileTest, FontSizeBeyondTheLargestOfferedIsReadAsTheLargest)
{
    // Takes 12 itself as well as sizes on both sides of it: 16 and 72 come down to 12, while 10.5
    // and 8 pass unchanged.
    for (const auto &[written, read] :
         {std::pair{"16", 12.0f}, std::pair{"72", 12.0f}, std::pair{"12", 12.0f}, std::pair{"10.5", 10.5f},
          std::pair{"8", 8.0f}}) {
        writeFile(
            QStringLiteral("Font\t'Sans Serif'\t%1\tFalse\tFalse\tFalse\r\n").arg(QLatin1String(written)));
        SettingsApply::Read();
        EXPECT_EQ(modSettings::AppFont.Size, read) << written;
        EXPECT_EQ(modSettings::AppFont.Name, QStringLiteral("Sans Serif")) << written;
    }
}

TEST_F(SettingsFileTest, ReaderEdgeCases)
{
    // The file's suffix line has a key but no value; this text shows that such a line leaves the
    // setting alone.
    modSettings::FactoryRecordSuffix = QStringLiteral("KEEP");
    writeFile(QStringLiteral("execute count\t5\r\n"
                             "COMM SETTINGS\t921600,e,8,1\r\n"
                             "Factory Record Suffix\t\r\n"
                             "Font\t'Noto Sans CJK JP'\t11\tfalse\ttrue\tx\r\n"
                             "Calib. Range\t2.5\t3.5\t1,25\r\n"
                             "Data Select\ttrue\tyes\tTRUE\r\n"
                             "Size Values\t2\t9000\t7000\r\n"
                             "LimitDays\t3\r\n"
                             "LIMITDAYS\t4\r\n"
                             "DefaultValue1\t90\t30\t1\t5\tTRUE\t0\r\n"
                             "Serial Log File\ton\r\n"));
    // German writes decimals with a comma. Under it "2.5" must still read as two and a half, and
    // "1,25" as one and a quarter before rounding.
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(QLatin1Char('\n')).toStdString();
    // Reading does not raise the count; only writing does.
    EXPECT_EQ(modSettings::ExecuteCount, 5);
    // The commas stay within the value, although the file's header names the comma as a delimiter.
    EXPECT_EQ(modSettings::CommSettings, QStringLiteral("921600,e,8,1"));
    EXPECT_EQ(modSettings::FactoryRecordSuffix, QStringLiteral("KEEP"));
    EXPECT_EQ(modSettings::AppFont.Name, QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(modSettings::AppFont.Size, 11.0f);
    EXPECT_FALSE(modSettings::AppFont.Bold);
    EXPECT_TRUE(modSettings::AppFont.Italic);
    // The file has "x" here: a word that is not true counts as false and does not get the line
    // skipped.
    EXPECT_FALSE(modSettings::AppFont.Underline);
    EXPECT_EQ(modSettings::CalibRange[0], 2.0f); // whole numbers, halves to even
    EXPECT_EQ(modSettings::CalibRange[1], 4.0f);
    EXPECT_EQ(modSettings::CalibRange[2], 1.0f); // the locale's separator is read too
    EXPECT_EQ(modSettings::CalibRange[3], 0.0f); // a missing value takes the default
    // Only "true" counts, in any letter case; "yes" gives 0.
    EXPECT_EQ(modSettings::DataSelect, (std::array<int, 3>{1, 0, 1}));
    // The file says 2, but the window state is not taken over; the two sizes after it on the same
    // line are.
    EXPECT_EQ(modSettings::WindowState, 0);
    EXPECT_EQ(modSettings::WindowWidth, 9000.0f);
    EXPECT_EQ(modSettings::DueLimitDays, 4);                   // the later line wins
    EXPECT_EQ(InstrumentDefaults().DispCalLimit(), kFlagTrue); // older files write TRUE
    EXPECT_TRUE(modSettings::SerialLogOn);
}

TEST_F(SettingsFileTest, OlderScrambledPasswordIsReadAndHashed)
{
    // The older form is the text encoded twice, so the reader has to undo both passes before it
    // hashes the result.
    const QString stored = modMain::EncodeSettingText(modMain::EncodeSettingText(QStringLiteral("zeb")));
    writeFile(QStringLiteral("MORVEX\t") + stored + QStringLiteral("\r\n"));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    EXPECT_TRUE(report.skipped.isEmpty());
    // The plain password is not kept in the setting: what Read leaves there is already a hash, and
    // the next save writes that.
    EXPECT_TRUE(modPassword::IsPasswordHash(modSettings::ProgramPassword));
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("ZEB")));
}

TEST_F(SettingsFileTest, MissingFileChangesNothing)
{
    // Neither the reset value nor a default seen in these tests, so a reader that filled in
    // defaults for a missing file would be noticed.
    modSettings::LinkRetry = 7;
    const modMain::SettingsReadReport report = SettingsApply::Read();
    EXPECT_FALSE(report.fileFound);
    EXPECT_EQ(modSettings::LinkRetry, 7);
}

TEST_F(SettingsFileTest, FailedWriteLeavesThePreviousFile)
{
    fillSettings();
    ASSERT_TRUE(SettingsApply::Write());
    const QByteArray before = fileBytes();
    // Makes the second save differ from the first, so that a save that did get through would
    // change the bytes.
    modSettings::LinkRetry = 9;
    // Runs after the new text is written and before it replaces the old file. After
    // cancelWriting(), QSaveFile's commit fails and the target is left untouched.
    modMain::detail::settingsBeforeCommit = [](QSaveFile &f) { f.cancelWriting(); };
    QString error;
    EXPECT_FALSE(SettingsApply::Write(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(), before);
    // Hidden files are listed too, so a temporary file left behind by the cancelled save would
    // fail this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("MORVEX.ini")});
}

TEST_F(SettingsFileTest, CalibRangeIsReadAsWholeNumbers)
{
    struct Case {
        const char *text;
        float range;
    };
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. Other
    // fractions go to the nearest, so 12.75 gives 13.
    const Case cases[] = {
        {"2.5", 2},    {"3.5", 4},   {"0.5", 0}, {"1.5", 2}, {"12.25", 12},
        {"12.75", 13}, {"-2.5", -2}, {"50", 50}, {"abc", 0}, // not a number: the default
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the result of the round before, so each case shows only what its own line gave.
        resetSettings();
        writeFile(QStringLiteral("Calib. Range\t%1\t7\t8\t9\t10\t11\r\n").arg(QLatin1String(c.text)));
        SettingsApply::Read();
        EXPECT_EQ(modSettings::CalibRange[0], c.range);
        // The fixed neighbours 7 to 11 show that the first value, even when it is no number, does
        // not shift the ones after it.
        EXPECT_EQ(modSettings::CalibRange[1], 7.0f);
        EXPECT_EQ(modSettings::CalibRange[5], 11.0f);
    }
}

TEST_F(SettingsFileTest, PasswordHashWithAHugeIterationCountCountsAsNoPassword)
{
    // Sets the password in force and keeps a copy of its hash to compare with after the read.
    const QString earlier = modSettings::ProgramPassword = modPassword::HashPassword(QStringLiteral("zeb"));
    QStringList parts = earlier.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    // The second part is the iteration count. This number still fits a signed 32-bit integer (at
    // most 2147483647), so the refusal has to come from a limit on the count and not from a failed
    // conversion. The other three parts stay valid.
    parts[1] = QStringLiteral("2000000000");
    writeFile(QStringLiteral("MORVEX\t") + parts.join(QLatin1Char('$')) + QStringLiteral("\r\n"));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_TRUE(report.skipped[0].contains(QStringLiteral("no password set")))
        << report.skipped[0].toStdString();
    // The password in force before the read (the default) stays.
    EXPECT_EQ(modSettings::ProgramPassword, earlier);
    // The kept hash is still usable, not merely equal: the earlier password opens it, in the other
    // letter case too.
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("ZEB")));
}
