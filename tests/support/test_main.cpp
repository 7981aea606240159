// Shared main of every test program: a QApplication on the offscreen platform,
// so widget tests run without a display and core tests get an event loop.
// CTest runs a whole suite in one process, so each test starts from the
// process-wide state a fresh process has (ProcessStateReset below), and a run
// reports that every test it was given ended and passed (RunCompletion).
#include "download/DownloadPanelState.h"
#include "link/LinkGlobals.h"
#include "link/modAddLib.h"
#include "model/clsInstrument.h"
#include "records/TrendViewFlags.h"
#include "shared/AppGlobals.h"
#include "shared/DurableFiles.h"
#include "shared/QtTranslation.h"
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/ProcessStateList.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QLocale>
#include <QRawFont>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

std::vector<ProcessStateList::Span> &keptSpans()
{
    static std::vector<ProcessStateList::Span> spans;
    return spans;
}

// The values of the variables now; calling the result puts them back.
template <typename... T>
std::function<void()> keepValues(T &...vars)
{
    (keptSpans().push_back({&vars, sizeof vars}), ...);
    return [&vars..., values = std::make_tuple(vars...)] { std::tie(vars...) = values; };
}

// What a source keeps to itself behind a seam: the data symbols of the
// libraries each seam's reset clears (as `nm -C` names them), with the reset.
// The main runs every reset here before each test, in this order.
struct SeamReset {
    std::vector<const char *> symbols;
    void (*reset)();
};

const std::vector<SeamReset> &seamResets()
{
    static const std::vector<SeamReset> table = {
        // Qt's translation of its own buttons goes with a Japanese text
        // language; a fresh process has none.
        {{"QtTranslation::(anonymous namespace)::installed()::translator"},
         [] {
             modMain::SetTextLanguage(modMain::TextLanguage::English);
             QtTranslation::Apply();
         }},
        {{"(anonymous namespace)::g_forced"},
         [] { modMain::SetTextLanguage(modMain::TextLanguage::System); }},
        {{"MsgBox::(anonymous namespace)::handler()::h"}, [] { MsgBox::SetHandler({}); }},
        {{"FileDialog::(anonymous namespace)::handler()::h"}, [] { FileDialog::SetSaveHandler({}); }},
        {{"FileDialog::(anonymous namespace)::openHandler()::h"}, [] { FileDialog::SetOpenHandler({}); }},
        {{"DialogRunner::(anonymous namespace)::handler()::h"}, [] { DialogRunner::SetHandler({}); }},
        {{"(anonymous namespace)::g_handler"}, [] { frmSetPrinter::SetHandler({}); }},
        {{"(anonymous namespace)::modalHandler()::handler"}, [] { CertificateCommand::SetModalHandler({}); }},
        {{"(anonymous namespace)::lister()::f"}, [] { modAddLib::SetDeviceLister({}); }},
        {{"(anonymous namespace)::messageHook()::f"}, [] { modAddLib::SetMessageHook({}); }},
        {{"DurableFiles::(anonymous namespace)::g_syncForTest"}, [] { DurableFiles::SetSyncForTest({}); }},
        {{"(anonymous namespace)::printFunction()::f"}, [] { frmIntermittence::SetPrintFunction({}); }},
        // The printer list a test put in place and the printer chosen.
        {{"(anonymous namespace)::g_testPrinters", "(anonymous namespace)::g_current"},
         [] { PrinterList::SetInstalledForTest(std::nullopt); }},
    };
    return table;
}

// Every test starts from the process-wide state of CONVENTIONS.md as the
// process began, whatever a test before it left: the settings, the program's,
// link's and long operation's globals, the operating system values, the trend
// view switches, the default instrument, the trend search keep, the font and
// colour choosers, the text table and locale, Qt's translation, the system's
// printers and printer, the real settings commit, disk sync and trend search
// print, and no handler in place of a message box, dialog, printer choice or
// the port finder's lister and message. A test's result then does not depend
// on which tests ran before it in its process.
// (tests/shared/ProcessStateResetTest.cpp checks that every writable data
// symbol of the built libraries is kept here, cleared by a seam's reset above
// or on the list of data that needs no reset below.)
class ProcessStateReset : public ::testing::EmptyTestEventListener {
public:
    ProcessStateReset()
    {
        using namespace modSettings;
        m_restore.push_back(keepValues(
            ExecuteCount, SerialLogOn, FactoryRecordSuffix, ClearPollDelay, LinkTimeout, LinkRetry,
            CommPortNo, CommSettings, AutoLoad, AutoRemoveData, AutoTerminate, AppFont, GraphColors,
            GraphScaleColor, GraphBackColor, GraphCursorColor, DueLimitDays, CalibRange, GasLocked,
            FactAutoCal, DefaultInstrument, ChangedGasLists, PrintLineWidth, ProgramPassword,
            PasswordAccepted, CalUnitOnWait, CalSpanOnWait, CalSpanOffWait, CompletelyView, CompletelyRead,
            TrendSearchBefore, TrendSearchAfter, DataSelect, WindowState, WindowWidth, WindowHeight));
        using namespace AppGlobals;
        m_restore.push_back(keepValues(AppFolder, DatabasePath, DataLocation, DataFolder, CommandLineDataPath,
                                       DebugMode, HiddenMode, CertificateId));
        m_restore.push_back(keepValues(LinkGlobals::ReplySeen, LinkGlobals::LastReceiveTick,
                                       DownloadPanelState::RunState, TrendViewFlags::CondensedView,
                                       TrendViewFlags::ExportRawData));
        m_restore.push_back(keepValues(InstrumentDefaults()));
        m_restore.push_back(keepValues(modMain::OsPlatformId, modMain::OsVersionCode,
                                       modMain::detail::settingsBeforeCommit, TrendSearchState::Keep,
                                       OptionPanelControls::FontChooser, OptionPanelControls::ColourChooser));
    }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        for (const auto &restore : m_restore)
            restore();
        for (const SeamReset &seam : seamResets())
            seam.reset();
        if (QLocale() != m_locale)
            QLocale::setDefault(m_locale);
    }

private:
    std::vector<std::function<void()>> m_restore;
    QLocale m_locale;
};

// CTest passes a suite only on the record written here (tests/run_suite.sh
// asks for it with the number of tests it listed) and an exit status of 0:
// every test the run was given ended and passed or was skipped, the rest of
// the listed tests are disabled, and the process then ended through main's
// return. The record goes to the file the runner names in
// MORVEX_SUITE_RECORD, taken out of the environment before any test runs, so
// no test can write it; the same line goes to the output for the reader. A
// test that ends the process, even with status 0, leaves the record out and
// fails its suite, so no test after it goes unrun unnoticed. A skip or a
// disabled test does not fail the suite; the line counts them.
class RunCompletion : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const ::testing::UnitTest &run) override
    {
        s_passed = run.successful_test_count();
        s_skipped = run.skipped_test_count();
        s_disabled = run.reportable_disabled_test_count();
        s_complete = run.Passed() && s_passed + s_skipped == run.test_to_run_count();
    }
    // Called first in main: the record's file leaves the environment (and so
    // every process a test starts) before anything else reads it.
    static void takeRecordPath()
    {
        const char *path = std::getenv("MORVEX_SUITE_RECORD");
        if (path && *path && std::strlen(path) < sizeof s_recordPath)
            std::memcpy(s_recordPath, path, std::strlen(path) + 1);
        ::unsetenv("MORVEX_SUITE_RECORD");
    }
    // After the objects made during the run are gone (registered with
    // atexit before they are made, so it runs after their destructors).
    static void report()
    {
        if (!s_complete)
            return;
        char line[160];
        const int n =
            std::snprintf(line, sizeof line,
                          "[ MORVEX   ] all %d tests accounted for: %d passed, %d skipped, %d disabled\n",
                          s_passed + s_skipped + s_disabled, s_passed, s_skipped, s_disabled);
        std::fflush(stdout);
        [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line, size_t(n));
        if (s_recordPath[0] != '\0') {
            const int fd = ::open(s_recordPath, O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const auto recorded = ::write(fd, line, size_t(n));
                ::close(fd);
            }
        }
    }
    // Set once main returns from the run.
    inline static bool s_complete = false;

private:
    inline static int s_passed = 0;
    inline static int s_skipped = 0;
    inline static int s_disabled = 0;
    inline static char s_recordPath[4096] = {};
};

// Under a Japanese locale the program shows its Japanese texts in the
// application font fontconfig chose for that locale. When no installed font
// can draw Japanese there, fontconfig quietly falls back to another family,
// and a check of the windows would measure texts a Japanese desktop never
// shows: such a run fails at once. The font's own glyph table decides, for
// the family it actually resolved to (not a fallback the text would pick up
// glyph by glyph).
bool applicationFontDrawsTheLocalesScript()
{
    if (QLocale::system().language() != QLocale::Japanese)
        return true;
    const QRawFont font = QRawFont::fromFont(QApplication::font());
    QString missing;
    for (const char32_t c : U"\u65E5\u672C\u8A9E\u306E\u30C7\u30FC\u30BF\u8868\u793A\u3001\u3002") {
        if (c != 0 && !font.supportsCharacter(c))
            missing += QString::fromUcs4(&c, 1);
    }
    if (missing.isEmpty())
        return true;
    std::fprintf(stderr, "!! under %s the application font \"%s\" (resolved to \"%s\") cannot draw %s\n",
                 qPrintable(QLocale::system().name()), qPrintable(QApplication::font().family()),
                 qPrintable(font.familyName()), missing.toUtf8().constData());
    return false;
}

// A run that names the family its application font must resolve to
// (MORVEX_EXPECT_FONT, set with a font configuration by TestSuites.cmake)
// fails at once where it resolves to another: a missing font package would
// otherwise let fontconfig pick a third family and the run repeat another.
bool applicationFontIsTheOneExpected()
{
    const QString expected = qEnvironmentVariable("MORVEX_EXPECT_FONT");
    if (expected.isEmpty())
        return true;
    const QString resolved = QRawFont::fromFont(QApplication::font()).familyName();
    if (resolved == expected)
        return true;
    std::fprintf(stderr, "!! the application font \"%s\" resolved to \"%s\", not to \"%s\"\n",
                 qPrintable(QApplication::font().family()), qPrintable(resolved), qPrintable(expected));
    return false;
}

} // namespace

const std::vector<ProcessStateList::Span> &ProcessStateList::KeptVariables()
{
    return keptSpans();
}

std::vector<const char *> ProcessStateList::SeamHeldSymbols()
{
    std::vector<const char *> names;
    for (const SeamReset &seam : seamResets())
        names.insert(names.end(), seam.symbols.begin(), seam.symbols.end());
    return names;
}

const std::vector<ProcessStateList::Unreset> &ProcessStateList::UnresetSymbols()
{
    // Constants: a `const` object whose value is computed when its library
    // loads or at its first use (a text, a table, a regular expression); the
    // compiler refuses a write.
    static const char *const constants[] = {
        "(anonymous namespace)::ErasedLine",
        "(anonymous namespace)::PartNumber",
        "(anonymous namespace)::historyHeadColumns()::columns",
        "(anonymous namespace)::isIdentifier(QString const&)::re",
        "(anonymous namespace)::kAlarmTroubleHead",
        "(anonymous namespace)::kBumpTestName",
        "(anonymous namespace)::kCalibrationName",
        "(anonymous namespace)::kCloseFolder",
        "(anonymous namespace)::kCrLf",
        "(anonymous namespace)::kDashes16",
        "(anonymous namespace)::kDashes20",
        "(anonymous namespace)::kDropBrush",
        "(anonymous namespace)::kEpoch",
        "(anonymous namespace)::kFirstGases",
        "(anonymous namespace)::kHeadMatch",
        "(anonymous namespace)::kHigh",
        "(anonymous namespace)::kLaterGases",
        "(anonymous namespace)::kListFilter",
        "(anonymous namespace)::kMainRange",
        "(anonymous namespace)::kNoEndDate",
        "(anonymous namespace)::kNoValueText",
        "(anonymous namespace)::kNotAvailable",
        "(anonymous namespace)::kNotSet",
        "(anonymous namespace)::kOpenFolder",
        "(anonymous namespace)::kPowerSettingGases",
        "(anonymous namespace)::kPowerSettingHead",
        "(anonymous namespace)::kRootImage",
        "(anonymous namespace)::kScheme",
        "(anonymous namespace)::kStoredFolderId",
        "(anonymous namespace)::kTemperatureName",
        "(anonymous namespace)::table(modMain::TextLanguage)::english",
        "(anonymous namespace)::table(modMain::TextLanguage)::japanese",
        "AutoDownload::(anonymous namespace)::kDat",
        "BrowseCatMenu::(anonymous namespace)::kStars",
        "BrowseEventSearch::(anonymous namespace)::kDashes",
        "BrowseEventSearch::FindAlarmTrend(LogDatabase&, BrowseEventSearch::Query const&, long long&, "
        "QString*)::kSql",
        "BrowseEventSearch::IsSearchableCell(QString const&)::kHeads",
        "BrowseEventSearch::IsSearchableMark(QString const&)::kWords",
        "BrowseEventTables::(anonymous namespace)::kSensorHistory",
        "BrowseHistoryTables::(anonymous namespace)::kFail",
        "BrowseHistoryTables::(anonymous namespace)::kPass",
        "BrowseSnapTables::(anonymous namespace)::kTemperature",
        "BrowseSummary::(anonymous namespace)::kDashes",
        "BrowseSummary::(anonymous namespace)::kGasHeaderBack",
        "BrowseTrendTables::(anonymous namespace)::kDashes",
        "CertificateFill::(anonymous namespace)::kLifeMark",
        "CertificateFill::kManufacturer",
        "CertificateFill::kModel",
        "CertificateFill::kNoReading",
        "CertificatePage::(anonymous namespace)::kCrLf",
        "CertificateStore::(anonymous namespace)::kCounterKey",
        "CertificateStore::(anonymous namespace)::kReportColumns",
        "DataSampleExport::(anonymous namespace)::kDashes",
        "DataSampleExport::(anonymous namespace)::kTemperature",
        "DataSampleExport::(anonymous namespace)::kTitlePrefix",
        "DownloadRoad::(anonymous namespace)::kClockReply",
        "FramDump::(anonymous namespace)::listingComplete(QString const&, QString const&, QString*)::tail",
        "FramDump::ListingName",
        "HistoryBoard::(anonymous namespace)::kDashCell",
        "InstrumentPanelFill::(anonymous namespace)::kDashes",
        "InstrumentPanelFill::(anonymous namespace)::kNoGas",
        "LogDatabase::addColumn(QString const&, QString const&, QString const&)::typeRe",
        "LogDeletion::DetailTables()::tables",
        // Tables of texts whose pointers are not const, never written: one
        // compiler keeps them among the writable data.
        "BrowseGraph::BrowseGraph(BrowseGraphControls const&, ViewState&, BrowsePanelHost&, bool&, "
        "QObject*)::kItemNames",
        "uclZnif::buildReadTable()::blocks",
        "uclZnif::buildReadTable()::pairs",
        "LogDetail::(anonymous namespace)::kBump",
        "LogDetail::(anonymous namespace)::kHistory",
        "LogDetail::(anonymous namespace)::kKinds",
        "LogDetail::parts::kDashes",
        "LogHead::gasColumnName(int, LogGasColumn)::names",
        "LogHeadQuery::(anonymous namespace)::logHeadColumns()::names",
        "LogNodeKey::Kinds()::kinds",
        "LogSchema::(anonymous namespace)::parseType(QString const&, int*)::varchar",
        "LogSchema::laterColumns()::list",
        "LogSchema::tables()::list",
        "OptionPanelFill::(anonymous namespace)::kDashes",
        "SensorEntryRules::(anonymous namespace)::kHigh",
        "SensorEntryRules::(anonymous namespace)::kLow",
        "SettingItems::BlockItems()::items",
        "SettingItems::RecordItems()::items",
        "SettingsCsv::(anonymous namespace)::FileExtension",
        "SettingsCsv::(anonymous namespace)::FileStem",
        "SettingsCsv::(anonymous namespace)::OverMark",
        "SettingsCsv::(anonymous namespace)::RowEnd",
        "SettingsCsv::NoValue",
        "TimeChronology::(anonymous namespace)::sortRows(std::vector<TimeChronology::Row, "
        "std::allocator<TimeChronology::Row> >&)::none",
        "UnreadLogs::KeyOffset(QString const&)::digits",
        "clsHistory::unheldEntry(int)::blank",
        "clsHistory::unheldEntry(int)::cleared",
        "clsSnapShot::store(LogDatabase&, int, bool)::headColumns",
        "modAddLib::ParseHardwareId(QString const&, unsigned short*, unsigned short*)::re",
        "modGasCommon::(anonymous namespace)::kNoDataText",
        "modGasCommon::(anonymous namespace)::kOverMarkText",
        "modGasCommon::(anonymous namespace)::kOverText",
        "modGasCommon::StoredUnit(QString const&)::kShiftJisDegrees",
        "modGasCommon::kEmptyGasHeader",
        "modGasCommon::kNoGasName",
        "modGasCommon::kNoGasRecord",
        "modGasCommon::kTemperatureUnit",
        "modMain::(anonymous namespace)::formatPieces(QString const&)::letters",
        "modTrendFile::SafeFileName(QString const&)::unsafe",
        "modTrendFile::TrendFilePath(QString const&, QString const&, QString const&)::key",
        "qtzgraph::(anonymous namespace)::kProbe",
        "qtzgraph::CursorReadout(qtzgraph::GraphData&, int)::crlf",
        "qtzgraph::CursorReadout(qtzgraph::GraphData&, int)::qtFormat",
        "uclZnif::parseDumpPage(QByteArray const&)::digits",
        "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::ackWrites",
        "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::donePolls",
        "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::plainWrites",
        "uclZnif::parseModelRow(QByteArray const&, QString const&, clsInstrument&, bool*)::specTypes",
    };
    static const std::vector<Unreset> list = [] {
        std::vector<Unreset> all = {
            {"NavigatorIcons::icon(QString const&)::cache",
             "icons drawn from their key alone: a key gives the same icon whoever asked first"},
            {"DueDate::GetDateText(OaDate)::cache", "date and time texts, filled again whenever the default "
                                                    "locale differs from the one they were made in"},
            {"DetailSettingsRules::Rows()::rows",
             "the settings rows, made anew at every call in the language then in force"},
            {"DurableFiles::(anonymous namespace)::t_current",
             "the batch of the write under way, set only inside a batch's scope, which ends with it"},
            {"(anonymous namespace)::threadConnections()::map",
             "weak references to the database connections open on this thread, each gone when its last user "
             "closes it"},
            {"(anonymous namespace)::g_connectionCounter",
             "only makes each database connection's name unique"},
            {"LinkGlobals::TickCount()::clock", "the start of the tick count, read only for differences"},
            {"(anonymous namespace)::dummy",
             "registers the compiled-in text tables with Qt's resources when the library loads"},
        };
        for (const char *name : constants)
            all.push_back({name, "a constant made once; the compiler refuses a write"});
        return all;
    }();
    return list;
}

int main(int argc, char **argv)
{
    RunCompletion::takeRecordPath();
    std::atexit(RunCompletion::report);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    auto *completion = new RunCompletion;
    {
        QApplication app(argc, argv);
        if (!applicationFontDrawsTheLocalesScript() || !applicationFontIsTheOneExpected())
            return 1;
        auto &listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new ProcessStateReset);
        listeners.Append(completion);
        result = RUN_ALL_TESTS();
    }
    if (result != 0)
        RunCompletion::s_complete = false;
    return result;
}
