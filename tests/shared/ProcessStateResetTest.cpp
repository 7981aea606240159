// The shared test main puts every process-wide value back before each test;
// a value it misses would leak from one test into the next. The check reads
// what the built libraries hold rather than how their sources spell it:
// every writable data symbol of each library (`nm`: the .data and .bss
// sections and their thread-local kind, with the unnamed-namespace variables
// and function-local statics of every source) lies inside a variable the
// main keeps and puts back, is held behind a seam whose reset the main runs,
// or is on the main's short list of data that needs no reset. A row of those
// lists names its library and how many symbols of its name that library
// holds: a name is often generic, and a new variable that shares it with a
// row elsewhere is not the row's.
// The libraries are the six layers, loaded in this process, and the static
// libraries linked into every test program (the simulator, the image builder
// and the tests' support, this main with it), read member by member from
// their archives. A name of internal linkage is held at most once in a
// library: a second one is a variable of a header without `inline`, one copy
// per source that includes it, so its count would differ between a build of
// one source at a time and the CI's build of one source per library.
#include "shared/DurableFiles.h"
#include "shared/ShellStartup.h"
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "support/ProcessStateList.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QCoreApplication>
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

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <functional>
#include <initializer_list>
#include <link.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// A writable data symbol of a library, as loaded in this process.
struct DataSymbol {
    QString library;
    QString name; // demangled, without a compiler's clone suffix
    QString section;
    std::uintptr_t at = 0; // 0 for thread-local data
    std::size_t size = 0;
    QByteArray mangled;
    bool global = false;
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
// the fuzz build) are not the program's. In an object file of a static
// library a variable of a group the linker merges (an inline variable, a
// template's static) has a section of its own named after it
// (".bss._ZN...", ".data.rel.local._ZN..."), which a linked library has put
// into its .data or .bss.
bool writableDataSection(const QString &section)
{
    if (section.startsWith(QLatin1String(".data.rel.ro")))
        return false;
    for (const QLatin1String kind :
         {QLatin1String(".data"), QLatin1String(".bss"), QLatin1String(".tdata"), QLatin1String(".tbss")}) {
        if (section == kind || (section.startsWith(kind) && section.at(kind.size()) == QLatin1Char('.')))
            return true;
    }
    return false;
}

// What the linker, the compiler's run-time support and Qt's headers put into
// those sections beside the program's data: the unwinder's references
// ("DW.ref."), a sanitizer's and the coverage counters' bookkeeping (UBSan's
// source locations and type descriptors are clang's "__unnamed_<n>"), and
// Qt's type registry the templates of its headers fill once per type (a
// type's id, its converters, a signal's argument types); and the standard
// library's starter of its streams, one in each source that includes
// <iostream>.
bool toolMade(const QString &name)
{
    static const QStringList exact = {QStringLiteral("__dso_handle"), QStringLiteral("__TMC_END__"),
                                      QStringLiteral("completed.0"),  QStringLiteral("__bss_start"),
                                      QStringLiteral("_edata"),       QStringLiteral("_end"),
                                      QStringLiteral("__data_start"), QStringLiteral("data_start")};
    return exact.contains(name) || name == QLatin1String("std::__ioinit") ||
           name.startsWith(QLatin1String("guard variable for ")) ||
           name.startsWith(QLatin1String("__asan")) || name.startsWith(QLatin1String("___asan")) ||
           name.startsWith(QLatin1String("__odr_asan")) || name.startsWith(QLatin1String("__sancov")) ||
           name.startsWith(QLatin1String("__ubsan")) || name.startsWith(QLatin1String("__unnamed_")) ||
           name.startsWith(QLatin1String("DW.ref.")) || name.startsWith(QLatin1String("QtPrivate::")) ||
           name.startsWith(QLatin1String("QMetaType::")) || name.startsWith(QLatin1String("QMetaTypeId"));
}

// Every writable data symbol an object file (a library, a program) defines,
// as its listing names it, under the file's name. Not yet located: `at` holds
// the symbol's value in the file.
std::vector<DataSymbol> listedDataSymbols(const QString &path, QString *error)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--defined-only"), QStringLiteral("--format=sysv"), path});
    if (!nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
        *error =
            QStringLiteral("nm %1 failed: %2").arg(path, QString::fromLocal8Bit(nm.readAllStandardError()));
        return {};
    }
    const QString library = QFileInfo(path).fileName();
    std::vector<DataSymbol> symbols;
    // Name|Value|Class|Type|Size|Line|Section
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 7)
            continue;
        const QString section = QString::fromLatin1(fields[6].trimmed());
        if (!writableDataSection(section))
            continue;
        DataSymbol symbol;
        symbol.library = library;
        symbol.name = demangled(fields[0].trimmed());
        symbol.section = section;
        if (toolMade(symbol.name))
            continue;
        symbol.mangled = fields[0].trimmed();
        symbol.at = std::uintptr_t(fields[1].trimmed().toULongLong(nullptr, 16));
        symbol.size = std::size_t(fields[4].trimmed().toULongLong(nullptr, 16));
        const QByteArray kind = fields[2].trimmed();
        symbol.global = kind != kind.toLower() || kind == "u" || kind == "v";
        symbols.push_back(symbol);
    }
    return symbols;
}

// Every writable data symbol a library file defines, located in this process.
std::vector<DataSymbol> dataSymbols(const QString &path, QString *error)
{
    std::vector<DataSymbol> symbols = listedDataSymbols(path, error);
    if (!error->isEmpty())
        return {};
    const QString library = QFileInfo(path).fileName();
    const std::uintptr_t base = loadAddress(library);
    if (base == 0) {
        *error = QStringLiteral("%1 is not loaded in this process").arg(library);
        return {};
    }
    for (DataSymbol &symbol : symbols) {
        if (symbol.section.startsWith(QLatin1String(".t"))) {
            symbol.at = 0;
            continue;
        }
        // A global symbol may be defined in several of the loaded objects
        // (an inline variable); the one in use is the one the dynamic linker
        // binds, which is where the main's reset writes.
        void *bound = symbol.global ? dlsym(RTLD_DEFAULT, symbol.mangled.constData()) : nullptr;
        symbol.at = bound ? std::uintptr_t(bound) : base + symbol.at;
    }
    return symbols;
}

// Every writable data symbol a static library defines, as the program that
// links it holds them: a global one (an inline variable, a static of a
// template) is defined by each member that uses it and kept once by the
// linker, where the dynamic linker binds it (a variable of a header the main
// keeps is found at its address); the others are read by name only.
std::vector<DataSymbol> archiveDataSymbols(const QString &path, QString *error)
{
    std::vector<DataSymbol> symbols;
    QSet<QByteArray> globals;
    for (DataSymbol &symbol : listedDataSymbols(path, error)) {
        symbol.at = 0;
        if (symbol.global && !symbol.section.startsWith(QLatin1String(".t")))
            symbol.at = std::uintptr_t(dlsym(RTLD_DEFAULT, symbol.mangled.constData()));
        if (!symbol.global || !globals.contains(symbol.mangled))
            symbols.push_back(symbol);
        if (symbol.global)
            globals.insert(symbol.mangled);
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

// A library whose data the check reads.
struct Library {
    QString name; // as the main's lists name it: "ui", "sim", "test_support"
    QString file; // "libmorvex_ui.so", "libmorvex_sim.a"
    QString path;
    bool archive = false;
};

struct Libraries {
    std::vector<Library> all;
    QString error; // why the list of the static libraries could not be read
};

// The six layers and the static libraries the build lists as linked into
// every test program (tests/CMakeLists.txt writes the list).
const Libraries &checkedLibraries()
{
    static const Libraries libraries = [] {
        Libraries read;
        for (const char *layer : {"shared", "model", "link", "records", "download", "ui"}) {
            const QString file = QStringLiteral("libmorvex_%1.so").arg(QLatin1String(layer));
            read.all.push_back(
                {QLatin1String(layer), file, QStringLiteral(MORVEX_BINARY_DIR "/") + file, false});
        }
        QFile list(QStringLiteral(MORVEX_BINARY_DIR "/tests/static_libraries.txt"));
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
            read.error = QStringLiteral("%1: %2").arg(list.fileName(), list.errorString());
            return read;
        }
        const QLatin1String prefix("libmorvex_");
        const QLatin1String suffix(".a");
        for (const QByteArray &line : list.readAll().split('\n')) {
            const QString path = QString::fromUtf8(line.trimmed());
            if (path.isEmpty())
                continue;
            const QString file = QFileInfo(path).fileName();
            if (!file.startsWith(prefix) || !file.endsWith(suffix)) {
                read.error = QStringLiteral("%1 is no libmorvex_<name>.a").arg(path);
                continue;
            }
            read.all.push_back({file.mid(prefix.size()).chopped(suffix.size()), file, path, true});
        }
        return read;
    }();
    return libraries;
}

QString libraryFile(const QString &library)
{
    for (const Library &known : checkedLibraries().all)
        if (known.name == library)
            return known.file;
    return library; // no library of the program; the check names the row
}

// One row of the main's lists for one of its libraries.
struct ListedRow {
    QString library; // the file's name
    QString name;
    int count = 0;
    const char *list = ""; // which of the main's lists holds it
};

std::vector<ListedRow> listedRows()
{
    std::vector<ListedRow> rows;
    const auto add = [&rows](const char *libraries, const char *symbol, int count, const char *list) {
        const QStringList names = QString::fromUtf8(libraries).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &library : names)
            rows.push_back({libraryFile(library), QString::fromUtf8(symbol), count, list});
        if (names.isEmpty())
            rows.push_back({QString(), QString::fromUtf8(symbol), count, list});
    };
    for (const ProcessStateList::Row &row : ProcessStateList::SeamHeldSymbols())
        add(row.libraries, row.symbol, row.count, "seam-held");
    for (const ProcessStateList::Unreset &row : ProcessStateList::UnresetSymbols())
        add(row.libraries, row.symbol, row.count, "needs-no-reset");
    return rows;
}

// What the libraries' data the main does not keep holds against the rows of
// its lists, one message for each row or symbol that does not agree (none
// when all do): a symbol no row names, a listed name in a library its row does
// not name, a row's count other than what its library holds, a row whose
// symbol is gone, a row given twice; and a name of internal linkage a library
// holds more than once, listed or not.
QStringList findings(const std::vector<DataSymbol> &unkept, const std::vector<ListedRow> &rows)
{
    QStringList found;
    QHash<QString, const ListedRow *> rowAt; // library + '\n' + name
    QHash<QString, QStringList> rowLibraries;
    for (const ListedRow &row : rows) {
        const QString key = row.library + QLatin1Char('\n') + row.name;
        const std::vector<Library> &libraries = checkedLibraries().all;
        if (std::none_of(libraries.begin(), libraries.end(),
                         [&row](const Library &library) { return library.file == row.library; }))
            found << QStringLiteral("the %1 row %2 names no library of the program (\"%3\")")
                         .arg(QLatin1String(row.list), row.name, row.library);
        else if (rowAt.contains(key))
            found << QStringLiteral("%1 is listed twice for %2").arg(row.name, row.library);
        rowAt.insert(key, &row);
        rowLibraries[row.name] << row.library;
    }
    QHash<QString, int> held; // library + '\n' + name
    QHash<QString, int> heldLocal;
    QHash<QString, QString> section;
    for (const DataSymbol &symbol : unkept) {
        const QString key = symbol.library + QLatin1Char('\n') + symbol.name;
        ++held[key];
        if (!symbol.global)
            ++heldLocal[key];
        section.insert(key, symbol.section);
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const QString library = it.key().section(QLatin1Char('\n'), 0, 0);
        const QString name = it.key().section(QLatin1Char('\n'), 1);
        if (heldLocal.value(it.key()) > 1)
            found << QStringLiteral("%1 holds %2 of %3 of internal linkage, one per source that defines it: "
                                    "a variable of a header is inline (CONVENTIONS.md)")
                         .arg(library)
                         .arg(heldLocal.value(it.key()))
                         .arg(name);
        if (const ListedRow *row = rowAt.value(it.key())) {
            if (row->count != it.value())
                found << QStringLiteral("%1 holds %2 of %3, its %4 row covers %5")
                             .arg(library)
                             .arg(it.value())
                             .arg(name, QLatin1String(row->list))
                             .arg(row->count);
            continue;
        }
        QString message = QStringLiteral("%1 %2: %3 is not put back before each test "
                                         "(tests/support/test_main.cpp)")
                              .arg(library, section.value(it.key()), name);
        if (rowLibraries.contains(name))
            message += QStringLiteral("; the row of that name covers %1 only")
                           .arg(rowLibraries.value(name).join(QLatin1String(", ")));
        found << message;
    }
    for (const ListedRow &row : rows) {
        if (!row.library.isEmpty() && !held.contains(row.library + QLatin1Char('\n') + row.name))
            found << QStringLiteral("the %1 row %2 of %3: %3 holds none of it any more")
                         .arg(QLatin1String(row.list), row.name, row.library);
    }
    return found;
}

// The writable data of the built libraries the main does not keep by value.
std::vector<DataSymbol> unkeptLibraryData(int *kept, int *symbols, QString *error)
{
    *error = checkedLibraries().error;
    if (!error->isEmpty())
        return {};
    std::vector<DataSymbol> unkept;
    for (const Library &library : checkedLibraries().all) {
        const auto found =
            library.archive ? archiveDataSymbols(library.path, error) : dataSymbols(library.path, error);
        if (!error->isEmpty())
            return {};
        for (const DataSymbol &symbol : found) {
            ++*symbols;
            if (keptByTheMain(symbol))
                ++*kept;
            else
                unkept.push_back(symbol);
        }
    }
    return unkept;
}

// Names the lists hold, given again as a new source would: in its unnamed
// namespace, each written by a function. The check must not take them for
// the listed data.
QString g_current;
QString kNotSet;
int dummy = 0;
std::function<void()> g_handler;

int writeGenericNames(const QString &text)
{
    g_current = text;
    kNotSet = text;
    dummy = int(text.size());
    g_handler = [] {};
    return int(g_current.size() + kNotSet.size()) + dummy + (g_handler ? 1 : 0);
}
} // namespace

TEST(ProcessStateReset, EveryWritableDataSymbolOfTheLibrariesIsPutBackOrNeedsNoReset)
{
    for (const auto &entry : ProcessStateList::UnresetSymbols())
        EXPECT_GT(qstrlen(entry.reason), 10u) << entry.symbol << ": say why it needs no reset";
    int kept = 0;
    int symbols = 0;
    QString error;
    const std::vector<DataSymbol> unkept = unkeptLibraryData(&kept, &symbols, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList found = findings(unkept, listedRows());
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    // The reading still sees the libraries' data: the settings alone are
    // three dozen values the main keeps.
    EXPECT_GT(kept, 50);
    EXPECT_GT(symbols, kept);
}

// The check against the libraries' own data changed as a source might change
// it: every row's symbol gone, once more in its own library, in another; and
// the generic names above, as this program's compiler made them, added to
// each library in turn.
TEST(ProcessStateReset, ListedNamesElsewhereOnceMoreOrGoneFailTheCheck)
{
    int kept = 0;
    int symbols = 0;
    QString error;
    const std::vector<DataSymbol> unkept = unkeptLibraryData(&kept, &symbols, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<ListedRow> rows = listedRows();
    ASSERT_TRUE(findings(unkept, rows).isEmpty());

    const auto failsNaming = [&rows](const std::vector<DataSymbol> &data, const QString &name,
                                     const QString &library) {
        const QStringList found = findings(data, rows);
        return !found.filter(name).filter(library).isEmpty();
    };
    for (const ListedRow &row : rows) {
        // A library the row's name is not listed for, where there is one.
        QString other;
        for (const Library &library : checkedLibraries().all) {
            if (other.isEmpty() && std::none_of(rows.begin(), rows.end(), [&](const ListedRow &listed) {
                    return listed.name == row.name && listed.library == library.file;
                }))
                other = library.file;
        }
        std::vector<DataSymbol> gone;
        std::vector<DataSymbol> onceMore = unkept;
        std::vector<DataSymbol> elsewhere = unkept;
        for (const DataSymbol &symbol : unkept) {
            if (symbol.library != row.library || symbol.name != row.name) {
                gone.push_back(symbol);
            } else if (onceMore.size() == unkept.size()) {
                onceMore.push_back(symbol);
                elsewhere.push_back(symbol);
                elsewhere.back().library = other;
            }
        }
        const std::string what = row.library.toStdString() + " " + row.name.toStdString();
        ASSERT_GT(onceMore.size(), unkept.size()) << what;
        EXPECT_TRUE(failsNaming(gone, row.name, row.library)) << "gone: " << what;
        EXPECT_TRUE(failsNaming(onceMore, row.name, row.library)) << "once more: " << what;
        if (!other.isEmpty()) {
            EXPECT_TRUE(failsNaming(elsewhere, row.name, other))
                << "in " << other.toStdString() << ": " << what;
        }
        // Of internal linkage and held twice, as a variable of a header
        // without `inline` is where two sources include it: a row that
        // counts both does not pass it.
        if (!onceMore.back().global) {
            std::vector<ListedRow> countingBoth = rows;
            for (ListedRow &listed : countingBoth)
                if (listed.library == row.library && listed.name == row.name)
                    ++listed.count;
            const QStringList found = findings(onceMore, countingBoth);
            EXPECT_FALSE(found.filter(row.name).filter(QLatin1String("inline")).isEmpty())
                << "twice, both counted: " << what;
        }
    }

    EXPECT_EQ(writeGenericNames(QStringLiteral("x")), 4);
    const std::vector<DataSymbol> own = listedDataSymbols(QCoreApplication::applicationFilePath(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList generic = {
        QStringLiteral("(anonymous namespace)::g_current"), QStringLiteral("(anonymous namespace)::kNotSet"),
        QStringLiteral("(anonymous namespace)::dummy"), QStringLiteral("(anonymous namespace)::g_handler")};
    QStringList made;
    for (const DataSymbol &symbol : own) {
        if (!generic.contains(symbol.name))
            continue;
        made << symbol.name;
        ASSERT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const ListedRow &row) { return row.name == symbol.name; }))
            << symbol.name.toStdString() << " is no longer a listed name";
        for (const Library &library : checkedLibraries().all) {
            std::vector<DataSymbol> added = unkept;
            added.push_back(symbol);
            added.back().library = library.file;
            EXPECT_TRUE(failsNaming(added, symbol.name, library.file))
                << symbol.name.toStdString() << " added to " << library.name.toStdString();
        }
    }
    made.sort();
    QStringList expected = generic;
    expected.sort();
    EXPECT_EQ(made, expected);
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
    inline static int s_leftLockSteps = 0;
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
    // The database lock: no step runs in its taking or giving up, and no
    // failure set for it reaches this test (the lock is taken).
    const int lockStepsBefore = s_leftLockSteps;
    {
        ShellStartup::DatabaseLock lock;
        EXPECT_EQ(lock.Acquire(dir.filePath(QStringLiteral("MORVEX.LCK"))),
                  ShellStartup::DatabaseLock::Result::Acquired);
        lock.Release();
    }
    EXPECT_EQ(s_leftLockSteps, lockStepsBefore);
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
    ShellStartup::DatabaseLock::SetStepForTest(
        [](ShellStartup::DatabaseLock::TestStep) { ++s_leftLockSteps; });
    ShellStartup::DatabaseLock::SetFailureForTest(ShellStartup::DatabaseLock::FailPoint::Open, EROFS);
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
