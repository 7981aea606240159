// The shared test main puts every process-wide value back before each test;
// a value it misses would leak from one test into the next. The check reads
// what the built libraries hold rather than how their sources spell it:
// every writable data symbol of each library (`nm`: the .data and .bss
// sections and their thread-local kind, with the unnamed-namespace variables
// and function-local statics of every source) lies inside a variable the
// main keeps and puts back, is held behind a seam whose reset the main runs,
// or is on the main's short list of data that needs no reset.
#include "shared/DurableFiles.h"
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "support/ProcessStateList.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <string>

namespace {
// A writable data symbol of a library, as loaded in this process.
struct DataSymbol {
    QString library;
    QString name; // demangled, without a compiler's clone suffix
    QString section;
    std::uintptr_t at = 0; // 0 for thread-local data
    std::size_t size = 0;
};

QString demangled(QByteArray mangled)
{
    int status = -1;
    std::unique_ptr<char, decltype(&std::free)> text(nullptr, &std::free);
    // A compiler that splits or shrinks a variable names the part after it
    // ("_ZN...E.0"), which not every demangler reads; the variable is the
    // name before the suffix.
    for (;;) {
        text.reset(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status));
        const qsizetype dot = mangled.lastIndexOf('.');
        if ((status == 0 && text) || !mangled.startsWith("_Z") || dot < 0)
            break;
        mangled.truncate(dot);
    }
    QString name = status == 0 && text ? QString::fromUtf8(text.get()) : QString::fromUtf8(mangled);
    const qsizetype clone = name.indexOf(QLatin1String(" [clone "));
    if (clone > 0)
        name.truncate(clone);
    return name;
}

// Where a library the process loaded starts, by the name of its file.
std::uintptr_t loadAddress(const QString &fileName)
{
    struct Search {
        QByteArray suffix;
        std::uintptr_t base = 0;
    } search{QByteArray("/") + fileName.toUtf8()};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (info->dlpi_name && QByteArray(info->dlpi_name).endsWith(s->suffix)) {
                s->base = info->dlpi_addr;
                return 1;
            }
            return 0;
        },
        &search);
    return search.base;
}

// The sections that hold data a program writes while it runs: constant
// tables with relocations (.data.rel.ro) are read-only once the library is
// loaded, and the tools' sections (a sanitizer's, the coverage counters of
// the fuzz build) are not the program's.
bool writableDataSection(const QString &section)
{
    return section == QLatin1String(".data") || section == QLatin1String(".bss") ||
           section == QLatin1String(".tdata") || section == QLatin1String(".tbss");
}

// What the linker, the compiler's run-time support and Qt's headers put into
// those sections beside the program's data: the unwinder's references
// ("DW.ref."), a sanitizer's and the coverage counters' bookkeeping (UBSan's
// source locations and type descriptors are clang's "__unnamed_<n>"), and
// Qt's type registry the templates of its headers fill once per type (a
// type's id, its converters, a signal's argument types).
bool toolMade(const QString &name)
{
    static const QStringList exact = {QStringLiteral("__dso_handle"), QStringLiteral("__TMC_END__"),
                                      QStringLiteral("completed.0"),  QStringLiteral("__bss_start"),
                                      QStringLiteral("_edata"),       QStringLiteral("_end"),
                                      QStringLiteral("__data_start"), QStringLiteral("data_start")};
    return exact.contains(name) || name.startsWith(QLatin1String("guard variable for ")) ||
           name.startsWith(QLatin1String("__asan")) || name.startsWith(QLatin1String("___asan")) ||
           name.startsWith(QLatin1String("__odr_asan")) || name.startsWith(QLatin1String("__sancov")) ||
           name.startsWith(QLatin1String("__ubsan")) || name.startsWith(QLatin1String("__unnamed_")) ||
           name.startsWith(QLatin1String("DW.ref.")) || name.startsWith(QLatin1String("QtPrivate::")) ||
           name.startsWith(QLatin1String("QMetaType::")) || name.startsWith(QLatin1String("QMetaTypeId"));
}

// Every writable data symbol a library file defines, located in this process.
std::vector<DataSymbol> dataSymbols(const QString &path, QString *error)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--defined-only"), QStringLiteral("--format=sysv"), path});
    if (!nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
        *error =
            QStringLiteral("nm %1 failed: %2").arg(path, QString::fromLocal8Bit(nm.readAllStandardError()));
        return {};
    }
    const QString library = QFileInfo(path).fileName();
    const std::uintptr_t base = loadAddress(library);
    if (base == 0) {
        *error = QStringLiteral("%1 is not loaded in this process").arg(library);
        return {};
    }
    std::vector<DataSymbol> symbols;
    // Name|Value|Class|Type|Size|Line|Section
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 7)
            continue;
        const QString section = QString::fromLatin1(fields[6].trimmed());
        if (!writableDataSection(section))
            continue;
        const QByteArray mangled = fields[0].trimmed();
        DataSymbol symbol{library, demangled(mangled), section};
        if (toolMade(symbol.name))
            continue;
        symbol.size = std::size_t(fields[4].trimmed().toULongLong(nullptr, 16));
        if (section.startsWith(QLatin1String(".t")))
            symbols.push_back(symbol);
        else {
            // A global symbol may be defined in several of the loaded objects
            // (an inline variable); the one in use is the one the dynamic
            // linker binds, which is where the main's reset writes.
            const bool global = fields[2].trimmed() != fields[2].trimmed().toLower() ||
                                fields[2].trimmed() == "u" || fields[2].trimmed() == "v";
            void *bound = global ? dlsym(RTLD_DEFAULT, mangled.constData()) : nullptr;
            symbol.at = bound ? std::uintptr_t(bound) : base + fields[1].trimmed().toULongLong(nullptr, 16);
            symbols.push_back(symbol);
        }
    }
    return symbols;
}

bool keptByTheMain(const DataSymbol &symbol)
{
    if (symbol.at == 0)
        return false;
    for (const auto &kept : ProcessStateList::KeptVariables()) {
        const auto from = std::uintptr_t(kept.at);
        // Where the symbol starts: AddressSanitizer gives a variable a
        // red zone after it, and its symbol the size of both.
        if (symbol.at >= from && symbol.at < from + kept.size)
            return true;
    }
    return false;
}

const QStringList kLibraries = {
    QStringLiteral("libmorvex_shared.so"),   QStringLiteral("libmorvex_model.so"),
    QStringLiteral("libmorvex_link.so"),     QStringLiteral("libmorvex_records.so"),
    QStringLiteral("libmorvex_download.so"), QStringLiteral("libmorvex_ui.so")};
} // namespace

TEST(ProcessStateReset, EveryWritableDataSymbolOfTheLibrariesIsPutBackOrNeedsNoReset)
{
    QSet<QString> seamHeld;
    for (const char *name : ProcessStateList::SeamHeldSymbols())
        seamHeld.insert(QString::fromUtf8(name));
    QHash<QString, QString> unreset;
    for (const auto &entry : ProcessStateList::UnresetSymbols()) {
        EXPECT_GT(qstrlen(entry.reason), 10u) << entry.symbol << ": say why it needs no reset";
        unreset.insert(QString::fromUtf8(entry.symbol), QString::fromUtf8(entry.reason));
    }
    QSet<QString> seen;
    int kept = 0;
    int symbols = 0;
    for (const QString &library : kLibraries) {
        QString error;
        const auto found = dataSymbols(QStringLiteral(MORVEX_BINARY_DIR "/") + library, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const DataSymbol &symbol : found) {
            ++symbols;
            seen.insert(symbol.name);
            if (keptByTheMain(symbol)) {
                ++kept;
                continue;
            }
            EXPECT_TRUE(seamHeld.contains(symbol.name) || unreset.contains(symbol.name))
                << library.toStdString() << " " << symbol.section.toStdString() << ": "
                << symbol.name.toStdString()
                << " is not put back before each test (tests/support/test_main.cpp)";
        }
    }
    // A seam's reset whose data no library holds under that name any more
    // clears something else, or nothing. (A constant one compiler folds away
    // and another keeps may be missing from a build.)
    for (const QString &name : seamHeld)
        EXPECT_TRUE(seen.contains(name)) << "seam-held " << name.toStdString() << " is in no library";
    // The reading still sees the libraries' data: the settings alone are
    // three dozen values the main keeps.
    EXPECT_GT(kept, 50);
    EXPECT_GT(symbols, kept);
}

// Each instance checks first that it starts with every seam, the printer
// choice and the values in the state a fresh process has, then sets them all
// and leaves them set. Whichever runs second, in any order, shuffled or
// repeated, finds what the first left behind if the main did not put it back.
// The stand-ins count their calls in values that outlive the test.
class SeamsLeftSet : public ::testing::TestWithParam<int> {
protected:
    inline static int s_leftSyncs = 0;
    inline static int s_leftPrints = 0;
};

TEST_P(SeamsLeftSet, DoNotReachTheNextTest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The disk sync: a written file goes through the real sync.
    const int syncsBefore = s_leftSyncs;
    {
        QFile file(dir.filePath(QStringLiteral("probe")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        EXPECT_TRUE(DurableFiles::Written(file));
    }
    EXPECT_EQ(s_leftSyncs, syncsBefore);
    // The trend search print: the real print road, which asks for the printer.
    int choices = 0;
    frmSetPrinter::SetHandler([&](const QStringList &, int) {
        ++choices;
        return -1;
    });
    MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    const int printsBefore = s_leftPrints;
    {
        TrendSearchKeep keep;
        frmIntermittence window(keep);
        window.cmdBrowse_Click(0); // Print
    }
    EXPECT_EQ(s_leftPrints, printsBefore);
    EXPECT_EQ(choices, 1);
    // The settings commit, the operating system values, the trend search keep.
    EXPECT_FALSE(modMain::detail::settingsBeforeCommit);
    EXPECT_EQ(modMain::OsPlatformId, 0);
    EXPECT_EQ(modMain::OsVersionCode, 0);
    EXPECT_EQ(TrendSearchState::Keep.selection.Types, 0);
    EXPECT_TRUE(TrendSearchState::Keep.lastFileName.isEmpty());
    // The printer list and choice are the system's.
    EXPECT_FALSE(PrinterList::Names().contains(QStringLiteral("Left Behind")));
    EXPECT_NE(PrinterList::Current(), QStringLiteral("Left Behind"));

    DurableFiles::SetSyncForTest([](const QString &, QString *) { return ++s_leftSyncs > 0; });
    modMain::detail::settingsBeforeCommit = [](QSaveFile &file) { file.cancelWriting(); };
    modMain::OsPlatformId = 2;
    modMain::OsVersionCode = 7;
    TrendSearchState::Keep.selection.Types = 3;
    TrendSearchState::Keep.lastFileName = QStringLiteral("left.txt");
    frmIntermittence::SetPrintFunction([](const ReportRequest &, QWidget *) { ++s_leftPrints; });
    PrinterList::SetInstalledForTest(QStringList{QStringLiteral("Left Behind")});
    PrinterList::SetCurrent(QStringLiteral("Left Behind"));
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Left Behind"));
}

INSTANTIATE_TEST_SUITE_P(TwoInARow, SeamsLeftSet, ::testing::Values(1, 2));
