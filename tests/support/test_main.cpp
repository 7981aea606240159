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
#include "shared/CommLog.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/DurableFiles.h"
#include "shared/LogDatabase.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/QtTranslation.h"
#include "shared/ShellStartup.h"
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/ChildRuns.h"
#include "support/LocaleRuns.h"
#include "support/ProcessStateList.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QRawFont>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
// libraries each seam's reset clears (as `nm -C` names them, with the library
// that holds them and how many), with the reset.
// The main runs every reset here before each test, in this order.
struct SeamReset {
    std::vector<ProcessStateList::Row> symbols;
    void (*reset)();
};

const std::vector<SeamReset> &seamResets()
{
    static const std::vector<SeamReset> table = {
        // Qt's translation of its own buttons goes with a Japanese text
        // language; a fresh process has none.
        {{{"shared", "QtTranslation::(anonymous namespace)::installed()::translator", 1}},
         [] {
             modMain::SetTextLanguage(modMain::TextLanguage::English);
             QtTranslation::Apply();
         }},
        {{{"shared", "(anonymous namespace)::g_forced", 1}},
         [] { modMain::SetTextLanguage(modMain::TextLanguage::System); }},
        {{{"ui", "MsgBox::(anonymous namespace)::handler()::h", 1}}, [] { MsgBox::SetHandler({}); }},
        {{{"ui", "MsgBox::(anonymous namespace)::operationRunning()::f", 1}},
         [] { MsgBox::SetOperationRunning({}); }},
        {{{"ui", "FileDialog::(anonymous namespace)::handler()::h", 1}},
         [] { FileDialog::SetSaveHandler({}); }},
        {{{"ui", "FileDialog::(anonymous namespace)::openHandler()::h", 1}},
         [] { FileDialog::SetOpenHandler({}); }},
        {{{"ui", "DialogRunner::(anonymous namespace)::handler()::h", 1}},
         [] { DialogRunner::SetHandler({}); }},
        {{{"ui", "(anonymous namespace)::g_handler", 1}}, [] { frmSetPrinter::SetHandler({}); }},
        {{{"ui", "(anonymous namespace)::modalHandler()::handler", 1}},
         [] { CertificateCommand::SetModalHandler({}); }},
        {{{"link", "(anonymous namespace)::lister()::f", 1}}, [] { modAddLib::SetDeviceLister({}); }},
        {{{"link", "(anonymous namespace)::messageHook()::f", 1}}, [] { modAddLib::SetMessageHook({}); }},
        {{{"shared", "(anonymous namespace)::g_heldFile", 1},
          {"shared", "(anonymous namespace)::g_heldWhy", 1},
          {"shared", "(anonymous namespace)::g_holdDone", 1},
          {"shared", "(anonymous namespace)::g_holdTotal", 1}},
         [] { LogDatabase::ReleaseWrites(); }},
        {{{"shared", "(anonymous namespace)::g_gateMutex", 1},
          {"shared", "(anonymous namespace)::g_letGo", 1},
          {"shared", "(anonymous namespace)::g_checked", 1}},
         [] { LogDatabase::ForgetGateForTest(); }},
        {{{"shared", "(anonymous namespace)::accessSeam()::seam", 1}},
         [] { LogDatabaseCheck::SetAccessForTest({}); }},
        {{{"shared", "DatabaseCheckWait::(anonymous namespace)::g_letGoCause", 1},
          {"shared", "DatabaseCheckWait::(anonymous namespace)::g_heldElsewhere", 1}},
         [] {
             DatabaseCheckWait::SetLetGoCause({});
             DatabaseCheckWait::SetHeldElsewhere(false);
         }},
        {{{"shared", "CommLog::(anonymous namespace)::g_heldMutex", 1},
          {"shared", "CommLog::(anonymous namespace)::g_holding", 1},
          {"shared", "CommLog::(anonymous namespace)::g_heldLines", 1}},
         [] { CommLog::ForgetHeldLinesForTest(); }},
        {{{"shared", "DurableFiles::(anonymous namespace)::g_syncForTest", 1}},
         [] { DurableFiles::SetSyncForTest({}); }},
        {{{"shared", "ShellStartup::(anonymous namespace)::g_testStep", 1},
          {"shared", "ShellStartup::(anonymous namespace)::g_failErrors", 1},
          {"shared", "ShellStartup::(anonymous namespace)::g_inlineCheckBytes", 1},
          {"shared", "ShellStartup::(anonymous namespace)::g_checkStep", 1}},
         [] {
             ShellStartup::SetInlineCheckLimitForTest(-1);
             ShellStartup::WholeFileCheck::SetStepForTest({});
             using Lock = ShellStartup::DatabaseLock;
             Lock::SetStepForTest({});
             for (const Lock::FailPoint point :
                  {Lock::FailPoint::Open, Lock::FailPoint::Lock, Lock::FailPoint::WriteNames})
                 Lock::SetFailureForTest(point, 0);
         }},
        {{{"ui", "(anonymous namespace)::printFunction()::f", 1}},
         [] { frmIntermittence::SetPrintFunction({}); }},
        // The printer list a test put in place and the printer chosen.
        {{{"ui", "(anonymous namespace)::g_testPrinters", 1}, {"ui", "(anonymous namespace)::g_current", 1}},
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
// print, no step inside the database lock's taking and giving up, and no handler in place of a message box,
// dialog, printer choice or the port finder's lister and message. A test's result then does not depend on
// which tests ran before it in its process. (tests/shared/ProcessStateResetTest.cpp checks that every
// writable data symbol of the built libraries is kept here, cleared by a seam's reset above or on the list of
// data that needs no reset below.)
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
                                       modMain::detail::settingsBeforeCommit,
                                       modMain::detail::settingsCommitStep, TrendSearchState::Keep,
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
// return. The record goes to a file with no name the runner opened, through
// the descriptor it names in MORVEX_SUITE_RECORD_FD: the main takes the
// descriptor before any test runs, out of the environment and out of every
// process a test starts, so nothing a test prints or starts can write it; the
// same line goes to the output for the reader. A test that ends the process,
// even with status 0, leaves the record out and fails its suite, so no test
// after it goes unrun unnoticed. A skip or a disabled test does not fail the
// suite; the line counts them.
class RunCompletion : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const ::testing::UnitTest &run) override
    {
        s_passed = run.successful_test_count();
        s_skipped = run.skipped_test_count();
        s_disabled = run.reportable_disabled_test_count();
        s_complete = run.Passed() && s_passed + s_skipped == run.test_to_run_count();
    }
    // Called first in main: the record's descriptor leaves the environment
    // and is closed on every exec, so no process a test starts holds it. A
    // number that names no open descriptor, or one of the standard three,
    // is no record (the run then fails for want of it).
    static void takeRecord()
    {
        const char *number = std::getenv("MORVEX_SUITE_RECORD_FD");
        char *end = nullptr;
        const long fd = number && *number ? std::strtol(number, &end, 10) : -1;
        ::unsetenv("MORVEX_SUITE_RECORD_FD");
        if (fd <= STDERR_FILENO || fd > 65535 || !end || *end != '\0')
            return;
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags < 0 || ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC) < 0)
            return;
        s_recordFd = int(fd);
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
        if (s_recordFd >= 0) {
            [[maybe_unused]] const auto recorded = ::write(s_recordFd, line, size_t(n));
            ::close(s_recordFd);
            s_recordFd = -1;
        }
    }
    // Set once main returns from the run.
    inline static bool s_complete = false;

private:
    inline static int s_passed = 0;
    inline static int s_skipped = 0;
    inline static int s_disabled = 0;
    inline static int s_recordFd = -1;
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
    if (localeruns::DrawsJapanese(font, &missing))
        return true;
    std::fprintf(stderr, "!! under %s the application font \"%s\" (resolved to \"%s\") cannot draw %s\n",
                 qPrintable(QLocale::system().name()), qPrintable(QApplication::font().family()),
                 qPrintable(font.familyName()), missing.toUtf8().constData());
    return false;
}

// A run that names the face its application font must resolve to
// (MORVEX_EXPECT_FONT, the family, and MORVEX_EXPECT_FONT_STYLE, the face's
// style name as fontconfig gives it: TestSuites.cmake names both for every
// run, from its locale and its font configuration) fails at once where it
// resolves to another: a missing font package would otherwise let fontconfig
// pick another family and the run measure a font it does not stand for, or
// repeat another run. The family alone is not enough: with the regular face
// of a family missing, fontconfig takes another face of the same family (a
// condensed or a bold one), of other widths.
bool applicationFontIsTheOneExpected()
{
    const QString expected = qEnvironmentVariable("MORVEX_EXPECT_FONT");
    const QString expectedStyle = qEnvironmentVariable("MORVEX_EXPECT_FONT_STYLE");
    if (expected.isEmpty() && expectedStyle.isEmpty())
        return true;
    const QRawFont font = QRawFont::fromFont(QApplication::font());
    const QString resolved = font.familyName();
    const QString resolvedStyle = font.styleName();
    if (expected.isEmpty() || expectedStyle.isEmpty()) {
        std::fprintf(stderr,
                     "!! MORVEX_EXPECT_FONT (\"%s\") and MORVEX_EXPECT_FONT_STYLE (\"%s\") name the "
                     "application font's face together; the application font resolved to \"%s\" \"%s\"\n",
                     qPrintable(expected), qPrintable(expectedStyle), qPrintable(resolved),
                     qPrintable(resolvedStyle));
        return false;
    }
    if (resolved == expected && resolvedStyle == expectedStyle)
        return true;
    std::fprintf(stderr, "!! the application font \"%s\" resolved to \"%s\" \"%s\", not to \"%s\" \"%s\"\n",
                 qPrintable(QApplication::font().family()), qPrintable(resolved), qPrintable(resolvedStyle),
                 qPrintable(expected), qPrintable(expectedStyle));
    return false;
}

// A run that stands for a desktop with further families installed
// (MORVEX_EXPECT_FAMILIES, their names separated by commas, as
// TestSuites.cmake names them for its "@desktop-fonts" runs) fails at once
// where one of them is not among the families the platform lists: without
// the package it would pass as the plain run does and check nothing of them.
bool expectedFamiliesAreInstalled()
{
    const QStringList expected =
        qEnvironmentVariable("MORVEX_EXPECT_FAMILIES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const QString &family : expected)
        if (!installed.contains(family.trimmed()))
            missing << family.trimmed();
    if (missing.isEmpty())
        return true;
    std::fprintf(stderr, "!! the families %s this run stands for are not installed\n",
                 qPrintable(missing.join(QStringLiteral(", "))));
    return false;
}

} // namespace

const std::vector<ProcessStateList::Span> &ProcessStateList::KeptVariables()
{
    return keptSpans();
}

std::vector<ProcessStateList::Row> ProcessStateList::SeamHeldSymbols()
{
    std::vector<ProcessStateList::Row> names;
    for (const SeamReset &seam : seamResets())
        names.insert(names.end(), seam.symbols.begin(), seam.symbols.end());
    return names;
}

const std::vector<ProcessStateList::Unreset> &ProcessStateList::UnresetSymbols()
{
    // Constants: a `const` object whose value is computed when its library
    // loads or at its first use (a text, a table, a regular expression); the
    // compiler refuses a write.
    static const ProcessStateList::Row constants[] = {
        {"link", "(anonymous namespace)::ErasedLine", 1},
        {"ui", "(anonymous namespace)::PartNumber", 1},
        {"imagebuilder", "EventEncoders::(anonymous namespace)::kSpareBytes", 1},
        {"records", "(anonymous namespace)::historyHeadColumns()::columns", 1},
        {"shared", "(anonymous namespace)::isIdentifier(QString const&)::re", 1},
        {"records", "(anonymous namespace)::kAlarmTroubleHead", 1},
        {"records", "(anonymous namespace)::kBumpTestName", 1},
        {"records", "(anonymous namespace)::kCalibrationName", 1},
        {"records", "(anonymous namespace)::kCloseFolder", 1},
        {"ui", "(anonymous namespace)::kCrLf", 1},
        {"records", "(anonymous namespace)::kDashes16", 1},
        {"records", "(anonymous namespace)::kDashes20", 1},
        {"ui", "(anonymous namespace)::kDropBrush", 1},
        {"shared", "(anonymous namespace)::kEpoch", 1},
        {"records", "(anonymous namespace)::kFirstGases", 1},
        {"records", "(anonymous namespace)::kHeadMatch", 1},
        {"ui", "(anonymous namespace)::kHigh", 1},
        {"records", "(anonymous namespace)::kLaterGases", 1},
        {"ui", "(anonymous namespace)::kListFilter", 1},
        {"model", "(anonymous namespace)::kMainRange", 1},
        {"ui", "(anonymous namespace)::kNoEndDate", 1},
        {"model", "(anonymous namespace)::kNoValueText", 1},
        {"ui", "(anonymous namespace)::kNotAvailable", 1},
        {"ui", "(anonymous namespace)::kNotSet", 1},
        {"records", "(anonymous namespace)::kOpenFolder", 1},
        {"records", "(anonymous namespace)::kPowerSettingGases", 1},
        {"records", "(anonymous namespace)::kPowerSettingHead", 1},
        {"records", "(anonymous namespace)::kRootImage", 1},
        {"records", "(anonymous namespace)::kStoredFolderId", 1},
        {"records", "(anonymous namespace)::kTemperatureName", 1},
        {"shared", "(anonymous namespace)::table(modMain::TextLanguage)::english", 1},
        {"shared", "(anonymous namespace)::table(modMain::TextLanguage)::japanese", 1},
        {"download", "AutoDownload::(anonymous namespace)::kDat", 1},
        {"ui", "BrowseCatMenu::(anonymous namespace)::kStars", 1},
        {"ui", "BrowseEventSearch::(anonymous namespace)::kDashes", 1},
        {"ui",
         "BrowseEventSearch::FindAlarmTrend(LogDatabase&, BrowseEventSearch::Query const&, long long&, "
         "QString*)::kSql",
         1},
        {"ui", "BrowseEventSearch::IsSearchableCell(QString const&)::kHeads", 1},
        {"ui", "BrowseEventSearch::IsSearchableMark(QString const&)::kWords", 1},
        {"ui", "BrowseEventTables::(anonymous namespace)::kSensorHistory", 1},
        {"ui", "BrowseHistoryTables::(anonymous namespace)::kFail", 1},
        {"ui", "BrowseHistoryTables::(anonymous namespace)::kPass", 1},
        {"ui", "BrowseSnapTables::(anonymous namespace)::kTemperature", 1},
        {"ui", "BrowseSummary::(anonymous namespace)::kDashes", 1},
        {"ui", "BrowseSummary::(anonymous namespace)::kGasHeaderBack", 1},
        {"ui", "BrowseTrendTables::(anonymous namespace)::kDashes", 1},
        {"ui", "CertificateFill::(anonymous namespace)::kLifeMark", 1},
        {"ui", "CertificateFill::kManufacturer", 1},
        {"ui", "CertificateFill::kModel", 1},
        {"ui", "CertificateFill::kNoReading", 1},
        {"ui", "CertificatePage::(anonymous namespace)::kCrLf", 1},
        {"records", "CertificateStore::(anonymous namespace)::kCounterKey", 1},
        {"records", "CertificateStore::(anonymous namespace)::kReportColumns", 1},
        {"ui", "DataSampleExport::(anonymous namespace)::kDashes", 1},
        {"ui", "DataSampleExport::(anonymous namespace)::kTemperature", 1},
        {"ui", "DataSampleExport::(anonymous namespace)::kTitlePrefix", 1},
        {"download", "DownloadRoad::(anonymous namespace)::kClockReply", 1},
        {"download",
         "FramDump::(anonymous namespace)::listingComplete(QString const&, QString const&, QString*)::tail",
         1},
        {"download ui", "FramDump::ListingName", 1},
        {"ui", "HistoryBoard::(anonymous namespace)::kDashCell", 1},
        {"ui", "InstrumentPanelFill::(anonymous namespace)::kDashes", 1},
        {"ui", "InstrumentPanelFill::(anonymous namespace)::kNoGas", 1},
        {"shared", "LogDatabase::addColumn(QString const&, QString const&, QString const&)::typeRe", 1},
        {"records", "LogDeletion::DetailTables()::tables", 1},
        {"ui", "LogDetail::(anonymous namespace)::kBump", 1},
        {"ui", "LogDetail::(anonymous namespace)::kHistory", 1},
        {"ui", "LogDetail::(anonymous namespace)::kKinds", 1},
        {"ui", "LogDetail::parts::kDashes", 1},
        {"records", "LogHead::gasColumnName(int, LogGasColumn)::names", 1},
        {"records", "LogHeadQuery::(anonymous namespace)::logHeadColumns()::names", 1},
        {"records", "LogNodeKey::Kinds()::kinds", 1},
        {"shared", "LogSchema::(anonymous namespace)::parseType(QString const&, int*)::varchar", 1},
        {"shared", "LogSchema::laterColumns()::list", 1},
        {"shared", "LogSchema::tables()::list", 1},
        {"ui", "OptionPanelFill::(anonymous namespace)::kDashes", 1},
        {"ui", "SensorEntryRules::(anonymous namespace)::kHigh", 1},
        {"ui", "SensorEntryRules::(anonymous namespace)::kLow", 1},
        {"records", "SettingItems::BlockItems()::items", 1},
        {"records", "SettingItems::RecordItems()::items", 1},
        {"download", "SettingsCsv::(anonymous namespace)::FileExtension", 1},
        {"download", "SettingsCsv::(anonymous namespace)::FileStem", 1},
        {"download", "SettingsCsv::(anonymous namespace)::OverMark", 1},
        {"download", "SettingsCsv::(anonymous namespace)::RowEnd", 1},
        {"download ui", "SettingsCsv::NoValue", 1},
        {"records",
         "TimeChronology::(anonymous namespace)::sortRows(std::vector<TimeChronology::Row, "
         "std::allocator<TimeChronology::Row> >&)::none",
         1},
        {"download", "UnreadLogs::KeyOffset(QString const&)::digits", 1},
        {"records", "clsHistory::unheldEntry(int)::blank", 1},
        {"records", "clsHistory::unheldEntry(int)::cleared", 1},
        {"records", "clsSnapShot::store(LogDatabase&, int, bool)::headColumns", 1},
        {"link", "modAddLib::ParseHardwareId(QString const&, unsigned short*, unsigned short*)::re", 1},
        {"shared", "modGasCommon::(anonymous namespace)::kNoDataText", 1},
        {"shared", "modGasCommon::(anonymous namespace)::kOverMarkText", 1},
        {"shared", "modGasCommon::(anonymous namespace)::kOverText", 1},
        {"shared", "modGasCommon::StoredUnit(QString const&)::kShiftJisDegrees", 1},
        {"shared model link records download ui", "modGasCommon::kEmptyGasHeader", 1},
        {"shared model link records download ui", "modGasCommon::kNoGasName", 1},
        {"shared model link records download ui", "modGasCommon::kNoGasRecord", 1},
        {"shared model link records download ui", "modGasCommon::kTemperatureUnit", 1},
        {"shared", "modMain::(anonymous namespace)::formatPieces(QString const&)::letters", 1},
        {"shared", "modTrendFile::SafeFileName(QString const&)::unsafe", 1},
        {"shared", "SystemWords::(anonymous namespace)::cLocale()::c", 1},
        {"shared", "modTrendFile::TrendFilePath(QString const&, QString const&, QString const&)::key", 1},
        {"ui", "qtzgraph::(anonymous namespace)::kProbe", 1},
        {"ui", "qtzgraph::CursorReadout(qtzgraph::GraphData&, int)::crlf", 1},
        {"ui", "qtzgraph::CursorReadout(qtzgraph::GraphData&, int)::qtFormat", 1},
        {"link", "uclZnif::parseDumpPage(QByteArray const&)::digits", 1},
        {"link", "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::ackWrites", 1},
        {"link", "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::donePolls", 1},
        {"link", "uclZnif::parseLinkRow(QByteArray const&, QString const&, bool*)::plainWrites", 1},
        {"link",
         "uclZnif::parseModelRow(QByteArray const&, QString const&, clsInstrument&, bool*)::specTypes", 1},
    };
    static const std::vector<Unreset> list = [] {
        std::vector<Unreset> all = {
            {"ui", "NavigatorIcons::icon(QString const&)::cache", 1,
             "icons drawn from their key alone: a key gives the same icon whoever asked first"},
            {"records", "DueDate::GetDateText(OaDate)::cache", 1,
             "date and time texts, filled again whenever the default "
             "locale differs from the one they were made in"},
            {"ui", "CutText::(anonymous namespace)::formsInForce()::forms", 1,
             "the forms the program writes dates in, read again whenever the default locale differs from "
             "the one they were read in"},
            {"ui", "DetailSettingsRules::Rows()::rows", 1,
             "the settings rows, made anew at every call in the language then in force"},
            {"ui", "(anonymous namespace)::extentsAtom(xcb_connection_t*)::extents", 1,
             "the X server's number for the frame extents' name, the same for the process's one connection"},
            {"ui", "(anonymous namespace)::managerAtoms(xcb_connection_t*)::atoms", 1,
             "the X server's numbers for the names a window manager declares itself by, the same for the "
             "process's one connection"},
            {"ui", "(anonymous namespace)::stateAtoms(xcb_connection_t*)::atoms", 1,
             "the X server's numbers for the window state's names, the same for the process's one "
             "connection"},
            {"shared", "DurableFiles::(anonymous namespace)::t_current", 1,
             "the batch of the write under way, set only inside a batch's scope, which ends with it"},
            {"shared", "(anonymous namespace)::threadConnections()::map", 1,
             "weak references to the database connections open on this thread, each gone when its last user "
             "closes it"},
            {"shared", "(anonymous namespace)::g_connectionCounter", 1,
             "only makes each database connection's name unique"},
            {"link", "LinkGlobals::TickCount()::clock", 1,
             "the start of the tick count, read only for differences"},
            {"shared", "(anonymous namespace)::countedVfs()::registered", 1,
             "whether the database engine took the file layer that counts a check's reads, registered with "
             "it once for the process"},
            {"shared", "(anonymous namespace)::dummy", 1,
             "registers the compiled-in text tables with Qt's resources when the library loads"},
            // The main's own: what it keeps and how the run went, none of it
            // written by a test.
            {"test_support", "(anonymous namespace)::keptSpans()::spans", 1,
             "where the kept values lie, noted once as the main's reset is made, before the first test"},
            {"test_support", "(anonymous namespace)::seamResets()::table", 1,
             "the table of seam resets, made once at its first use"},
            {"test_support", "ProcessStateList::UnresetSymbols()::list", 1,
             "this list, made once at its first use"},
            {"test_support", "(anonymous namespace)::RunCompletion::s_recordFd", 1,
             "the run's record, taken before the first test and written after the last"},
            {"test_support", "(anonymous namespace)::RunCompletion::s_complete", 1,
             "the run's tally, set once the last test has ended"},
            {"test_support", "(anonymous namespace)::RunCompletion::s_passed", 1,
             "the run's tally, set once the last test has ended"},
            {"test_support", "(anonymous namespace)::RunCompletion::s_skipped", 1,
             "the run's tally, set once the last test has ended"},
            {"test_support", "(anonymous namespace)::RunCompletion::s_disabled", 1,
             "the run's tally, set once the last test has ended"},
            {"test_support", "localeruns::(anonymous namespace)::declarations()::list", 1,
             "the suites' runs under the Japanese locale, declared before main runs"},
            {"test_support", "childruns::(anonymous namespace)::declarations()::list", 1,
             "the suites that run tests in processes of their own, declared before main runs"},
        };
        for (const ProcessStateList::Row &name : constants)
            all.push_back({name.libraries, name.symbol, name.count,
                           "a constant made once; the compiler refuses a write"});
        return all;
    }();
    return list;
}

int main(int argc, char **argv)
{
    RunCompletion::takeRecord();
    std::atexit(RunCompletion::report);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    auto *completion = new RunCompletion;
    {
        QApplication app(argc, argv);
        if (!applicationFontDrawsTheLocalesScript() || !applicationFontIsTheOneExpected() ||
            !expectedFamiliesAreInstalled())
            return 1;
        auto &listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new ProcessStateReset);
        listeners.Append(localeruns::NewCheck());
        listeners.Append(completion);
        result = RUN_ALL_TESTS();
        if (GTEST_FLAG_GET(list_tests)) {
            const bool localeRunsSound = localeruns::ListForCTest();
            const bool childRunsSound = childruns::ListForCTest();
            if (!localeRunsSound || !childRunsSound)
                result = 1;
        }
    }
    if (result != 0)
        RunCompletion::s_complete = false;
    return result;
}
