#include "ui/print/ReportPrint.h"

#include "records/BrowseDatasType.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"
#include "ui/print/PdfTextMap.h"
#include "ui/print/ReportSource.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"
#include "ui/print/frmPrint.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

ReportRequest ReportRequest::ForSource(ReportSource &source)
{
    ReportRequest r;
    r.frmObj = &source;
    r.UnitCAT = source.ReportUnitCat();
    r.UnitIR = source.ReportUnitIr();
    const BrowseDatasType *log = source.ReportLog();
    if (!log)
        return r;
    r.DataType = log->Types;
    r.SeqNo = log->SeqNo;
    r.ModelName = log->ModelName();
    switch (log->Types) {
    case ReportKind::IntervalTrend:
    case ReportKind::BarHole:
        r.IntervalData = log->Interval;
        break;
    case ReportKind::AlarmTrend:
        r.AlarmData = log->Alarm;
        break;
    case ReportKind::CalHistory:
    case ReportKind::BumpTest:
        r.HistData = log->History;
        break;
    case ReportKind::SnapShot:
        r.SnapData = log->Snap;
        break;
    case ReportKind::BenzeneSnap:
        r.SnapData = log->Benzene;
        break;
    case ReportKind::LeakCheck:
        r.LeakData = log->Leak;
        break;
    case ReportKind::SettingEvents:
        r.SettingData = log->Setting;
        break;
    default:
        break;
    }
    const bool trend = log->Types == ReportKind::IntervalTrend || log->Types == ReportKind::AlarmTrend;
    r.PrintType = trend && source.ReportShowsGraph() ? -1 : 0;
    return r;
}

namespace ReportPrint {

int OrientationOf(int dataType)
{
    switch (dataType) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 14:
    case 15:
        return 1;
    default:
        return 2;
    }
}

namespace {

// The steps of the print command from the title on, by the request's report
// window. False with the cause in *error.
bool printReport(frmPrint &report, ReportSurface &surface, QString *error)
{
    try {
        const int kind = report.Request.DataType;
        if (report.Request.PrintType != 0 && (kind == 1 || kind == 2 || kind == 9))
            report.LoadPrintGraph(true, true);
        report.PrintBody(surface);
        if (!surface.Failure.isEmpty())
            throw ReportError(surface.Failure);
        return true;
    } catch (const ReportError &e) {
        if (error)
            *error = e.cause();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
    }
    return false;
}

// mendsPdfFile: false when the caller mends the text maps of the PDF file
// the printer writes itself.
Result printOn(frmPrint &report, QPrinter &printer, bool mendsPdfFile = true,
               const std::function<void(int)> &pageBegun = {})
{
    Result result;
    // A printer that refuses the orientation prints in its own.
    printer.setPageOrientation(OrientationOf(report.Request.DataType) == 1 ? QPageLayout::Portrait
                                                                           : QPageLayout::Landscape);
    PainterSurface surface(printer);
    surface.MendsPdfFile = mendsPdfFile;
    surface.PageBegun = pageBegun;
    if (!surface.Active()) {
        result.outcome = Outcome::Failed;
        result.error = surface.Failure;
        return result;
    }
    QString error;
    if (!printReport(report, surface, &error)) {
        printer.abort();
        result.outcome = Outcome::Failed;
        result.error = error;
        return result;
    }
    result.pages = surface.PageCount;
    if (!surface.EndDoc()) {
        result.outcome = Outcome::Failed;
        result.error = surface.Failure;
        return result;
    }
    result.outcome = Outcome::Printed;
    result.notice = surface.Notice;
    return result;
}

} // namespace

bool PrintReport(const ReportRequest &request, ReportSurface &surface, QString *error)
{
    frmPrint report(request);
    return printReport(report, surface, error);
}

Result PrintOn(const ReportRequest &request, QPrinter &printer)
{
    frmPrint report(request);
    return printOn(report, printer);
}

namespace {

// An anonymous file in memory that the printer writes the PDF into through
// its name under /proc: the target's disk holds nothing of a print until it
// is whole, and then it is written in one step.
class PdfDraft {
public:
    PdfDraft() : m_fd(::memfd_create("morvex-print", MFD_CLOEXEC)), m_error(m_fd < 0 ? errno : 0) {}
    ~PdfDraft()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PdfDraft(const PdfDraft &) = delete;
    PdfDraft &operator=(const PdfDraft &) = delete;

    // False with the system's cause in *cause when no draft could be made.
    bool Made(QString *cause) const
    {
        if (m_fd < 0)
            *cause = SystemWords::Of(m_error);
        return m_fd >= 0;
    }
    QString Path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }
    // What the printer wrote; false with the cause in *cause.
    bool Read(QByteArray &bytes, QString *cause) const
    {
        QFile file(Path());
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *cause = SystemWords::OfFile(file);
            return false;
        }
        return true;
    }

private:
    int m_fd;
    int m_error;
};

Result printToPdf(frmPrint &report, const QString &target, const PdfMender &mend,
                  const std::function<void(int)> &pageBegun)
{
    const QString shown = QDir::toNativeSeparators(target);
    // Asked before anything is written: the failure names the earlier file
    // only where there was one.
    const bool earlierFile = QFileInfo::exists(target);
    QString cause;
    const auto notWritten = [&shown, &cause, earlierFile] {
        Result failed;
        failed.outcome = Outcome::Failed;
        const QString failure = modMain::LoadResText(ReportTexts::kPdfNotWritten, shown, cause);
        failed.error =
            earlierFile ? modMain::LoadResText(ReportTexts::kEarlierFileKept, failure) : failure;
        return failed;
    };
    PdfDraft draft;
    if (!draft.Made(&cause))
        return notWritten();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(draft.Path());
    Result result = printOn(report, printer, false, pageBegun);
    if (result.outcome != Outcome::Printed)
        return result;
    QByteArray pdf;
    if (!draft.Read(pdf, &cause))
        return notWritten();
    // Only a whole PDF file is written; one whose text maps could not be
    // mended still shows every page as drawn, and is saved with a notice.
    switch (mend ? mend(pdf, &cause) : PdfTextMap::MendBytes(pdf, &cause)) {
    case PdfTextMap::Mended::NotRead:
        return notWritten();
    case PdfTextMap::Mended::NotRewritten:
        result.notice = modMain::LoadResText(ReportTexts::kNoTextMap, shown, cause);
        break;
    case PdfTextMap::Mended::Rewritten:
    case PdfTextMap::Mended::Unchanged:
        break;
    }
    if (!AtomicFile::Write(target, pdf, &cause))
        return notWritten();
    return result;
}

} // namespace

Result PrintToPdf(const ReportRequest &request, const QString &target, const PdfMender &mend,
                  const std::function<void(int)> &pageBegun)
{
    frmPrint report(request);
    return printToPdf(report, target, mend, pageBegun);
}

void Tell(QWidget *parent, const Result &result, bool showFailure)
{
    const QString title = modMain::LoadResText(ReportTexts::kPrintTitle);
    if (result.outcome == Outcome::Failed && showFailure)
        MsgBox::Show(parent, modMain::LoadResText(ReportTexts::kNotPrinted, result.error), title,
                     QMessageBox::Ok, QMessageBox::Critical);
    if (result.outcome == Outcome::Printed && !result.notice.isEmpty())
        MsgBox::Show(parent, result.notice, title, QMessageBox::Ok, QMessageBox::Warning);
}

namespace {

// The progress of one print, shown from begin to the end of the scope.
class ProgressShown {
public:
    explicit ProgressShown(const Progress &progress) : m_progress(progress)
    {
        if (m_progress.begin)
            m_progress.begin();
    }
    ~ProgressShown()
    {
        if (m_progress.end)
            m_progress.end();
    }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;

private:
    const Progress &m_progress;
};

} // namespace

Result GoPrinter(const ReportRequest &request, QWidget *parent, bool showFailure, const Progress &progress)
{
    // The report window is loaded for the request before the printer
    // choice and remembers the printer current then.
    frmPrint window(request);
    window.FindPrinterIndex();
    Result result;
    const int sel = frmSetPrinter::Choose(parent);
    const QStringList names = PrinterList::Names();
    if (sel >= 0 && sel < names.size()) {
        const QString name = names[sel];
        PrinterList::SetCurrent(name);
        if (name == PrinterList::PdfEntry() && sel == names.size() - 1) {
            FileDialog::SaveRequest ask;
            ask.caption = modMain::LoadResText(ReportTexts::kPdfCaption);
            ask.proposedPath = QDir(AppGlobals::AppFolder).filePath(QStringLiteral("Report.pdf"));
            ask.filter = modMain::LoadResText(ReportTexts::kPdfFilter);
            const QString path = FileDialog::GetSaveFileName(parent, ask);
            if (!path.isEmpty()) {
                const ProgressShown shown(progress);
                result = printToPdf(window, path, {}, progress.page);
            }
        } else {
            const ProgressShown shown(progress);
            QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
            result = printOn(window, printer, true, progress.page);
        }
    }
    // The choice held for this report only.
    if (window.SavedPrinter >= 0 && window.SavedPrinter < names.size())
        PrinterList::SetCurrent(names[window.SavedPrinter]);
    Tell(parent, result, showFailure);
    return result;
}

} // namespace ReportPrint
