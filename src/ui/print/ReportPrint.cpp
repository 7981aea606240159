#include "ui/print/ReportPrint.h"

#include "records/BrowseDatasType.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/modMainTexts.h"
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
#include <QTemporaryFile>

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

Result printOn(frmPrint &report, QPrinter &printer)
{
    Result result;
    // A printer that refuses the orientation prints in its own.
    printer.setPageOrientation(OrientationOf(report.Request.DataType) == 1 ? QPageLayout::Portrait
                                                                           : QPageLayout::Landscape);
    PainterSurface surface(printer);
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

// A PDF file is drawn beside its target and put in place only when the
// whole report was printed, so a failure leaves an earlier file as it was.
Result printToPdf(frmPrint &report, const QString &target)
{
    Result result;
    QString partPath;
    {
        QTemporaryFile part(QFileInfo(target).absolutePath() + QStringLiteral("/.print-XXXXXX.pdf"));
        if (!part.open()) {
            result.outcome = Outcome::Failed;
            result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), part.errorString());
            return result;
        }
        part.setAutoRemove(false);
        partPath = part.fileName();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partPath);
    result = printOn(report, printer);
    if (result.outcome == Outcome::Printed) {
        QString error;
        if (!AtomicFile::Replace(partPath, target, &error)) {
            result.outcome = Outcome::Failed;
            result.error = error;
        }
    }
    if (result.outcome != Outcome::Printed)
        QFile::remove(partPath);
    return result;
}

} // namespace

Result GoPrinter(const ReportRequest &request, QWidget *parent, bool showFailure)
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
            if (!path.isEmpty())
                result = printToPdf(window, path);
        } else {
            QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
            result = printOn(window, printer);
        }
    }
    // The choice held for this report only.
    if (window.SavedPrinter >= 0 && window.SavedPrinter < names.size())
        PrinterList::SetCurrent(names[window.SavedPrinter]);
    if (result.outcome == Outcome::Failed && showFailure)
        MsgBox::Show(parent, modMain::LoadResText(ReportTexts::kNotPrinted, result.error),
                     modMain::LoadResText(ReportTexts::kPrintTitle), QMessageBox::Ok, QMessageBox::Critical);
    return result;
}

} // namespace ReportPrint
