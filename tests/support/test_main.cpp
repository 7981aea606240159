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
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// The values of the variables now; calling the result puts them back.
template <typename... T>
std::function<void()> keepValues(T &...vars)
{
    return [&vars..., values = std::make_tuple(vars...)] { std::tie(vars...) = values; };
}

// Every test starts from the process-wide state of CONVENTIONS.md as the
// process began, whatever a test before it left: the settings, the program's,
// link's and long operation's globals, the operating system values, the trend
// view switches, the default instrument, the trend search keep, the text table
// and locale, the system's printers and printer, the real settings commit, disk
// sync and trend search print, and no handler in place of a message box,
// dialog, printer choice or the port finder's lister and message. A test's
// result then does not depend on which tests ran before it in its process.
// (tests/shared/ProcessStateResetTest.cpp checks that every variable and test
// seam the headers under src/ declare is in the list.)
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
                                       modMain::detail::settingsBeforeCommit, TrendSearchState::Keep));
    }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        for (const auto &restore : m_restore)
            restore();
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        if (QLocale() != m_locale)
            QLocale::setDefault(m_locale);
        MsgBox::SetHandler({});
        FileDialog::SetSaveHandler({});
        FileDialog::SetOpenHandler({});
        DialogRunner::SetHandler({});
        frmSetPrinter::SetHandler({});
        CertificateCommand::SetModalHandler({});
        OptionPanelControls::FontChooser = {};
        OptionPanelControls::ColourChooser = {};
        modAddLib::SetDeviceLister({});
        modAddLib::SetMessageHook({});
        DurableFiles::SetSyncForTest({});
        frmIntermittence::SetPrintFunction({});
        PrinterList::SetInstalledForTest(std::nullopt);
    }

private:
    std::vector<std::function<void()>> m_restore;
    QLocale m_locale;
};

// CTest passes a suite only on the line written here (TestSuites.cmake asks
// for it with the number of tests it listed) followed by an exit status of 0:
// every test the run was given ended and passed or was skipped, the rest of
// the listed tests are disabled, and the process then ended through main's
// return. A test that ends the process, even with status 0, leaves the line
// out and fails its suite, so no test after it goes unrun unnoticed. A skip
// or a disabled test does not fail the suite; the line counts them.
class RunCompletion : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const ::testing::UnitTest &run) override
    {
        s_passed = run.successful_test_count();
        s_skipped = run.skipped_test_count();
        s_disabled = run.reportable_disabled_test_count();
        s_complete = run.Passed() && s_passed + s_skipped == run.test_to_run_count();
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
    }
    // Set once main returns from the run.
    inline static bool s_complete = false;

private:
    inline static int s_passed = 0;
    inline static int s_skipped = 0;
    inline static int s_disabled = 0;
};

} // namespace

int main(int argc, char **argv)
{
    std::atexit(RunCompletion::report);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    auto *completion = new RunCompletion;
    {
        QApplication app(argc, argv);
        auto &listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new ProcessStateReset);
        listeners.Append(completion);
        result = RUN_ALL_TESTS();
    }
    if (result != 0)
        RunCompletion::s_complete = false;
    return result;
}
