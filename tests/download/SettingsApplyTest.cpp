// The default instrument between the settings file and the model: what the
// file carries replaces the program's value, and what it does not carry keeps
// both its value and its upload flag.
#include "download/SettingsApply.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modSettings.h"
#include "support/LocaleScope.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs SettingsApply::Read() on a settings file the test has just written, then checks the shared
// InstrumentDefaults() object. That object and the modSettings values outlive a test, so the
// fixture copies them while it is constructed, SetUp starts from a fresh instrument and a
// temporary AppFolder, and TearDown puts the copies back. Each test sets its own values before it
// reads, since those are what the file must replace or leave alone.
class SettingsApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppGlobals::AppFolder = dir.path();
        InstrumentDefaults() = clsInstrument();
    }
    void TearDown() override
    {
        InstrumentDefaults() = savedInstrument;
        modSettings::DefaultInstrument = savedSettings;
        modSettings::GasLocked = savedLocked;
        modSettings::FactAutoCal = savedFactAutoCal;
        modSettings::GraphColors = savedColors;
        AppGlobals::AppFolder = savedFolder;
    }
    void writeFile(const QString &text)
    {
        // The path is asked for here, after SetUp has moved AppFolder, and Read() is later called
        // without a path, so both must mean the same file.
        QFile f(modMain::SettingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QTemporaryDir dir;
    // These initialisers run when the fixture is constructed, before SetUp overwrites the globals;
    // copying them later would save the test's values instead.
    clsInstrument savedInstrument = InstrumentDefaults();
    modSettings::DefaultInstrumentSetting savedSettings = modSettings::DefaultInstrument;
    std::array<bool, 8> savedLocked = modSettings::GasLocked;
    std::array<float, 7> savedFactAutoCal = modSettings::FactAutoCal;
    std::array<qint32, 8> savedColors = modSettings::GraphColors;
    QString savedFolder = AppGlobals::AppFolder;
};

} // namespace

TEST_F(SettingsApplyTest, ValuesTheFileDoesNotCarryKeepWhatTheProgramSet)
{
    LocaleScope locale(QLocale::c());
    clsInstrument &d = InstrumentDefaults();
    d.setgasName(0, QStringLiteral("CH4"));
    d.setGasFullScale(0, 100);
    d.setgasName(2, QStringLiteral("old"));
    d.setCalLimit(77);
    d.setFlowValue(140);
    // Only the third gas and the second line of default values.
    writeFile(
        QStringLiteral("Gas Inst\t3\t'H2S'\tTRUE\tFALSE\t1\t'ppm'\t10\t30\t15\t10\t0.5\t100\t25\t25\t255\r\n"
                       "DefaultValue2\t0\t200\t0\t1\t0\r\n"));

    const modMain::SettingsReadReport report = SettingsApply::Read();
    // Both lines count as applied. The gas line's number is 1-based: its 3 fills slot 2, so slot 0
    // must still hold CH4 and 100.
    EXPECT_EQ(report.linesApplied, 2);

    EXPECT_EQ(d.gasName(0), QStringLiteral("CH4"));
    EXPECT_EQ(d.GasFullScale(0), 100.0f);
    EXPECT_EQ(d.CalLimit(), 77);
    EXPECT_EQ(d.gasName(2), QStringLiteral("H2S"));
    EXPECT_EQ(d.GasEnabled(2), kFlagTrue);
    EXPECT_EQ(d.GasUnit(2), QStringLiteral("ppm"));
    EXPECT_EQ(d.Stel(2), 15.0f);
    EXPECT_EQ(d.GasFullScale(2), 100.0f);
    EXPECT_EQ(d.FlowValue(), 200);
    EXPECT_EQ(d.LogOverWrite(), 0);
}

TEST_F(SettingsApplyTest, AValueTheFileDoesNotCarryRaisesNoUploadFlag)
{
    clsInstrument &d = InstrumentDefaults();
    d.setCalLimit(90);
    d.setLcdBackLight(30);
    d.setAlarmO2(1);
    // The setters above may raise upload flags themselves, so the flags are cleared after them and
    // before the read; what is raised afterwards comes from the file.
    d.ClearChangeFlags();
    writeFile(QStringLiteral("DefaultValue2\t1\t200\t0\t0\t1\r\n"));

    SettingsApply::Read();
    EXPECT_EQ(d.AlarmO2(), 0);
    // The file turns the 1 set above into 0, and this real change is what raises the flag.
    EXPECT_EQ(d.Change_AlarmO2(), kFlagTrue);
    EXPECT_EQ(d.CalLimit(), 90);
    EXPECT_EQ(d.Change_CalLimit(), kFlagFalse);
    EXPECT_EQ(d.LcdBackLight(), 30);
    EXPECT_EQ(d.Change_LcdBackLight(), kFlagFalse);
}
