// A print to a PDF file puts the file in place whole or not at all: on a
// disk too small for it the earlier file of that name stays byte for byte
// and the box names the operator's file and the system's cause; a disk with
// room for one copy takes it; a PDF whose searchable text could not be
// written is kept (its pages are whole) and said so, never as a plain
// success. The file gets the mode the umask gives a new file, a replaced
// file keeps its own, and a print onto a link writes the link's target.

#include "PrintSupport.h"

#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/QStringPrinter.h"
#include "support/TmpfsDisk.h"
#include "ui/print/PdfTextMap.h"
#include "ui/print/ReportPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

using modMain::LoadResText;
using Mended = PdfTextMap::Mended;

// An alarm trend's table of samples in a source window: a report of a few
// pages, some tens of KiB as a PDF file.
struct SampleTableWindow : printtest::AlarmTableWindow {
    explicit SampleTableWindow(int samples = 240)
        : AlarmTableWindow(samples, QStringLiteral("2026/03/04"), 70, QStringLiteral("Boiler Room 7"))
    {
    }
};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Every name in a folder, hidden ones and links included.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The words for a full disk the box shows: the text table's for the error
// the write met (ENOSPC), in the language of the texts in force whatever the
// process locale.
QString noSpaceCause()
{
    return LoadResText(CauseTexts::kNoSpace);
}

// The table's words for a file system mounted read-only.
QString readOnlyCause()
{
    return LoadResText(CauseTexts::kReadOnlyFileSystem);
}

// The pages pdfinfo reads from a file (0 when it cannot read it).
int pagesRead(const QString &path)
{
    return printtest::pdfInfo(path).pages;
}

// The PDF of the sample report as a print to a file writes it, drawn text
// maps mended or as drawn (mended false): the size a disk must hold for it.
qint64 printedSize(bool mended)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("measure.pdf"));
    SampleTableWindow window;
    const ReportPrint::PdfMender asDrawn = [](QByteArray &, QString *) { return Mended::Unchanged; };
    const ReportPrint::Result r =
        ReportPrint::PrintToPdf(window.request(), path, mended ? ReportPrint::PdfMender{} : asDrawn);
    return r.outcome == ReportPrint::Outcome::Printed ? QFileInfo(path).size() : -1;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_saved;
};

const QByteArray kEarlierPrint = "%PDF-1.4 an earlier good print, kept byte for byte\n";

} // namespace

MORVEX_LOCALE_RUNS(PdfFileWrite, Japanese);

// A disk without room for the PDF: nothing takes the place of the earlier
// file, nothing is left beside it, and the box says that the operator's file
// could not be written and why, in the operator's language.
TEST(PdfFileWrite, AFullDiskKeepsTheEarlierFileAndNamesTheFileAndTheCause)
{
    struct Case {
        const char *name;
        bool earlier;
        double room; // the room the disk has, in PDF files
        int blocksLess;
    };
    const Case cases[] = {
        {"no room at all, an earlier file", true, 0, 0},
        {"room for half the PDF, an earlier file", true, 0.5, 0},
        {"room for all but a block of the PDF, an earlier file", true, 1, 1},
        {"room for half the PDF, no earlier file", false, 0.5, 0},
    };
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(language == modMain::TextLanguage::English ? "EN: " : "JP: ") + c.name);
            UserScope user(language);
            const qint64 size = printedSize(true);
            ASSERT_GT(size, 3 * TmpfsDisk::kBlock);
            const qint64 room = qint64(c.room * double(size)) - c.blocksLess * TmpfsDisk::kBlock;
            TmpfsDisk disk(4 * size + 64 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.SkipReason();
            const QString folder = disk.Root() + QStringLiteral("/reports");
            ASSERT_TRUE(QDir().mkdir(folder));
            printtest::PdfPrintSeams print;
            print.pdfPath = folder + QStringLiteral("/report.pdf");
            if (c.earlier)
                writeFile(print.pdfPath, kEarlierPrint, 0644);
            ASSERT_TRUE(disk.LeaveRoom(room));
            SampleTableWindow window;
            const ReportPrint::Result r = ReportPrint::GoPrinter(window.request());
            EXPECT_EQ(r.outcome, ReportPrint::Outcome::Failed);
            const QString failure = LoadResText(19770, print.pdfPath, noSpaceCause());
            EXPECT_EQ(print.messages,
                      QStringList{LoadResText(19751, c.earlier ? LoadResText(19772, failure) : failure)})
                << print.messages.join(QLatin1Char('\n')).toStdString();
            if (c.earlier) {
                EXPECT_EQ(bytesOf(print.pdfPath), kEarlierPrint);
                EXPECT_EQ(modeOf(print.pdfPath), 0644u);
            }
            EXPECT_EQ(namesIn(folder), c.earlier ? QStringList{"report.pdf"} : QStringList{});
        }
}

// A print onto a read-only file system, a disk mounted read-only or a folder
// seen through a read-only mount, fails with the file system's own cause (not
// a symptom such as the file not being writable), whether a file of that name
// is there or not; the earlier file stays byte for byte, with its mode, and
// nothing is left beside it. In the operator's language.
TEST(PdfFileWrite, AReadOnlyFileSystemIsToldAsTheCauseAndTheEarlierFileStays)
{
    struct Case {
        const char *name;
        bool wholeDisk; // else a read-only view of the folder
        bool earlier;
    };
    const Case cases[] = {
        {"a disk mounted read-only, an earlier file", true, true},
        {"a disk mounted read-only, no earlier file", true, false},
        {"a folder seen read-only, an earlier file", false, true},
        {"a folder seen read-only, no earlier file", false, false},
    };
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(language == modMain::TextLanguage::English ? "EN: " : "JP: ") + c.name);
            UserScope user(language);
            TmpfsDisk disk(1024 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.SkipReason();
            const QString folder = disk.Root() + QStringLiteral("/reports");
            ASSERT_TRUE(QDir().mkdir(folder));
            if (c.earlier)
                writeFile(folder + QStringLiteral("/report.pdf"), kEarlierPrint, 0640);
            std::optional<ReadOnlyView> view;
            QString printed = folder;
            if (c.wholeDisk) {
                ASSERT_TRUE(disk.RemountReadOnly());
            } else {
                view.emplace(folder);
                if (!view->ReadOnly())
                    GTEST_SKIP() << view->SkipReason();
                printed = view->Root();
            }
            printtest::PdfPrintSeams print;
            print.pdfPath = printed + QStringLiteral("/report.pdf");
            SampleTableWindow window;
            const ReportPrint::Result r = ReportPrint::GoPrinter(window.request());
            EXPECT_EQ(r.outcome, ReportPrint::Outcome::Failed);
            const QString failure = LoadResText(19770, print.pdfPath, readOnlyCause());
            EXPECT_EQ(print.messages,
                      QStringList{LoadResText(19751, c.earlier ? LoadResText(19772, failure) : failure)})
                << print.messages.join(QLatin1Char('\n')).toStdString();
            if (c.earlier) {
                EXPECT_EQ(bytesOf(folder + QStringLiteral("/report.pdf")), kEarlierPrint);
                EXPECT_EQ(modeOf(folder + QStringLiteral("/report.pdf")), 0640u);
            }
            EXPECT_EQ(namesIn(folder), c.earlier ? QStringList{"report.pdf"} : QStringList{});
        }
}

// The PDF is drawn in memory and written once: a disk that holds the earlier
// file and room for one more copy of the new one (not two) takes the print
// whole, its text searchable as drawn.
TEST(PdfFileWrite, ADiskWithRoomForOneCopyTakesTheWholePrint)
{
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        SCOPED_TRACE(language == modMain::TextLanguage::English ? "EN" : "JP");
        UserScope user(language);
        const qint64 size = printedSize(true);
        const qint64 room =
            (size + TmpfsDisk::kBlock - 1) / TmpfsDisk::kBlock * TmpfsDisk::kBlock + TmpfsDisk::kBlock;
        ASSERT_LT(room, 2 * size) << "the sample report is too small to tell one copy from two";
        TmpfsDisk disk(4 * size + 64 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason();
        printtest::PdfPrintSeams print;
        print.pdfPath = disk.Root() + QStringLiteral("/reports/report.pdf");
        ASSERT_TRUE(QDir().mkdir(disk.Root() + QStringLiteral("/reports")));
        writeFile(print.pdfPath, kEarlierPrint, 0644);
        ASSERT_TRUE(disk.LeaveRoom(room));
        SampleTableWindow window;
        const ReportPrint::Result r = ReportPrint::GoPrinter(window.request());
        ASSERT_EQ(r.outcome, ReportPrint::Outcome::Printed) << r.error.toStdString();
        EXPECT_TRUE(print.messages.isEmpty()) << print.messages.join('\n').toStdString();
        EXPECT_TRUE(r.notice.isEmpty());
        EXPECT_GT(r.pages, 1);
        EXPECT_EQ(pagesRead(print.pdfPath), r.pages);
        const QStringList pages = printtest::pdfPages(print.pdfPath);
        ASSERT_EQ(pages.size(), r.pages);
        // The title and the header's caption as drawn, in the operator's
        // language, and the last sample.
        EXPECT_TRUE(pages[0].simplified().contains(QLatin1String("MORVEX Data Logger (Alarm Trend)")));
        EXPECT_TRUE(pages[0].contains(LoadResText(5604))) << pages[0].left(400).toStdString();
        EXPECT_TRUE(pages[0].contains(QLatin1String("Boiler Room 7")));
        EXPECT_TRUE(pages.last().contains(QLatin1String("2026/03/04 0240")));
        EXPECT_EQ(namesIn(disk.Root() + QStringLiteral("/reports")), QStringList{"report.pdf"});
    }
}

// A PDF file a printer wrote itself (straight into its place) whose text
// maps cannot be written back, its disk holding the drawn file but not the
// mended copy beside it: the drawn file stays, whole, and the print says it
// was saved without its searchable text; not a failure, nor a plain success.
// A disk too small for even the drawn file leaves it cut short: the print
// fails and says that the file could not be written, never "printed".
TEST(PdfFileWrite, APrintersPdfIsSavedWithoutItsTextMapsOrFailsButIsNeverCalledWhole)
{
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const bool roomForTheDrawnFile : {true, false}) {
            SCOPED_TRACE(std::string(language == modMain::TextLanguage::English ? "EN" : "JP") +
                         (roomForTheDrawnFile ? ", room for the drawn file" : ", room for half of it"));
            UserScope user(language);
            const qint64 drawn = printedSize(false);
            ASSERT_GT(drawn, 3 * TmpfsDisk::kBlock);
            TmpfsDisk disk(4 * drawn + 64 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.SkipReason();
            const QString path = disk.Root() + QStringLiteral("/drawn.pdf");
            ASSERT_TRUE(disk.LeaveRoom(roomForTheDrawnFile ? drawn + TmpfsDisk::kBlock : drawn / 2));
            SampleTableWindow window;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            const ReportPrint::Result r = ReportPrint::PrintOn(window.request(), printer);
            if (roomForTheDrawnFile) {
                ASSERT_EQ(r.outcome, ReportPrint::Outcome::Printed) << r.error.toStdString();
                EXPECT_EQ(r.notice, LoadResText(19769, path, noSpaceCause()));
                EXPECT_EQ(pagesRead(path), r.pages);
            } else {
                EXPECT_EQ(r.outcome, ReportPrint::Outcome::Failed);
                // The cause is the PDF reader's, in its place after the file's name.
                const QString form = LoadResText(19770, path, QStringLiteral("\x01"));
                const QString before = form.section(QLatin1Char('\x01'), 0, 0);
                const QString after = form.section(QLatin1Char('\x01'), 1);
                EXPECT_TRUE(r.error.startsWith(before) && r.error.endsWith(after)) << r.error.toStdString();
                EXPECT_GT(r.error.size(), before.size() + after.size());
                EXPECT_TRUE(r.notice.isEmpty());
            }
            EXPECT_EQ(namesIn(disk.Root()), (QStringList{"drawn.pdf", "filler-0"}));
        }
}

// What the print to a file does with each outcome of the text maps' mending:
// only a whole PDF is written; one whose maps could not be rewritten is saved
// as drawn with the notice, which the print's boxes show; a draft that is not
// a whole PDF fails and leaves the earlier file.
TEST(PdfFileWrite, EachOutcomeOfTheTextMapsIsToldAsItIs)
{
    struct Case {
        const char *name;
        std::optional<Mended> mended; // none: the real mending
        bool written;
        int notice; // the text of the notice, 0 for none
        int failure;
    };
    const Case cases[] = {
        {"mended", std::nullopt, true, 0, 0},
        {"maps not rewritten", Mended::NotRewritten, true, 19769, 0},
        {"no whole PDF drawn", Mended::NotRead, false, 0, 19770},
    };
    const QString cause = QStringLiteral("cause 7");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        writeFile(path, kEarlierPrint, 0644);
        ReportPrint::PdfMender mend;
        if (c.mended)
            mend = [&](QByteArray &, QString *error) {
                *error = cause;
                return *c.mended;
            };
        SampleTableWindow window;
        const ReportPrint::Result r = ReportPrint::PrintToPdf(window.request(), path, mend);
        EXPECT_EQ(r.outcome, c.written ? ReportPrint::Outcome::Printed : ReportPrint::Outcome::Failed);
        EXPECT_EQ(r.notice, c.notice ? LoadResText(c.notice, path, cause) : QString());
        EXPECT_EQ(r.error, c.failure ? LoadResText(19772, LoadResText(c.failure, path, cause)) : QString());
        if (c.written)
            EXPECT_EQ(pagesRead(path), r.pages);
        else
            EXPECT_EQ(bytesOf(path), kEarlierPrint);
        EXPECT_EQ(namesIn(dir.path()), QStringList{"report.pdf"});

        // The boxes: a failure in the failure box, a notice as a warning.
        QList<MsgBox::Request> shown;
        MsgBox::SetHandler([&shown](const MsgBox::Request &request) {
            shown << request;
            return QMessageBox::Ok;
        });
        ReportPrint::Tell(nullptr, r);
        MsgBox::SetHandler({});
        if (c.notice) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, r.notice);
            EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        } else if (c.failure) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, LoadResText(19751, r.error));
            EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

// The file the operator names is the operator's: a new one gets the mode
// the umask gives, a replaced one keeps its own.
TEST(PdfFileWrite, ANewFileTakesTheUmasksModeAndAReplacedOneKeepsItsOwn)
{
    struct Case {
        mode_t umask;
        std::optional<mode_t> earlier;
        mode_t expected;
    };
    const Case cases[] = {
        {022, std::nullopt, 0644}, {002, std::nullopt, 0664}, {077, std::nullopt, 0600},
        {022, 0640, 0640},         {002, 0600, 0600},         {022, 0666, 0666},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("umask %1, earlier %2")
                         .arg(c.umask, 3, 8, QLatin1Char('0'))
                         .arg(c.earlier ? QString::number(*c.earlier, 8) : QStringLiteral("none"))
                         .toStdString());
        QTemporaryDir dir;
        printtest::PdfPrintSeams print;
        print.pdfPath = dir.filePath(QStringLiteral("report.pdf"));
        if (c.earlier)
            writeFile(print.pdfPath, kEarlierPrint, *c.earlier);
        UmaskScope mask(c.umask);
        SampleTableWindow window(20);
        const ReportPrint::Result r = ReportPrint::GoPrinter(window.request());
        ASSERT_EQ(r.outcome, ReportPrint::Outcome::Printed) << r.error.toStdString();
        EXPECT_EQ(modeOf(print.pdfPath), c.expected);
        EXPECT_EQ(pagesRead(print.pdfPath), r.pages);
    }
}

// A print onto a link writes the file the link points to; the link stays.
TEST(PdfFileWrite, APrintOntoALinkWritesItsTargetAndTheLinkStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("archive")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("desk")));
    const QString target = dir.filePath(QStringLiteral("archive/report.pdf"));
    writeFile(target, kEarlierPrint, 0640);
    printtest::PdfPrintSeams print;
    print.pdfPath = dir.filePath(QStringLiteral("desk/latest.pdf"));
    ASSERT_EQ(::symlink("../archive/report.pdf", QFile::encodeName(print.pdfPath).constData()), 0);
    SampleTableWindow window(20);
    const ReportPrint::Result r = ReportPrint::GoPrinter(window.request());
    ASSERT_EQ(r.outcome, ReportPrint::Outcome::Printed) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo(print.pdfPath).isSymLink());
    char link[256] = {};
    ASSERT_GT(::readlink(QFile::encodeName(print.pdfPath).constData(), link, sizeof link - 1), 0);
    EXPECT_STREQ(link, "../archive/report.pdf");
    EXPECT_NE(bytesOf(target), kEarlierPrint);
    EXPECT_EQ(pagesRead(target), r.pages);
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(namesIn(dir.filePath(QStringLiteral("desk"))), QStringList{"latest.pdf"});
    EXPECT_EQ(namesIn(dir.filePath(QStringLiteral("archive"))), QStringList{"report.pdf"});
}

// A PDF cut short is not a whole PDF: the mending refuses it and leaves it
// as it was, wherever it was cut.
TEST(PdfFileWrite, APdfCutShortIsNotReadAsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.pdf"));
    SampleTableWindow window(20);
    ASSERT_EQ(ReportPrint::PrintToPdf(window.request(), path).outcome, ReportPrint::Outcome::Printed);
    const QByteArray whole = bytesOf(path);
    const qsizetype trailer = whole.lastIndexOf("trailer");
    const qsizetype startXref = whole.lastIndexOf("startxref");
    ASSERT_GT(trailer, 0);
    ASSERT_GT(startXref, trailer);
    for (const qsizetype length : {qsizetype(0), qsizetype(4096), whole.size() / 2, trailer, startXref}) {
        SCOPED_TRACE(length);
        QByteArray cut = whole.left(length);
        QString error;
        EXPECT_EQ(PdfTextMap::MendBytes(cut, &error), Mended::NotRead);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(cut, whole.left(length));
    }
    QByteArray again = whole;
    EXPECT_NE(PdfTextMap::MendBytes(again), Mended::NotRead);
}
