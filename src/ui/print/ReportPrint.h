#pragma once
// The one road by which the program prints: a window describes the report
// (its kind, the log, the units, the window whose grids are copied) in a
// ReportRequest and calls ReportPrint::GoPrinter. The operator chooses the
// printer (or a PDF file) for this one report; the page is set portrait or
// landscape by kind, the title printed and the report of the kind drawn.
// An error is shown with its cause and the job is aborted, never left half
// printed. Nothing is shown on screen but the printer choice, the progress
// the calling window shows (Progress) and the error.

#include "ui/print/PdfTextMap.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class ReportSource;
class ReportSurface;
class clsAlarm;
class clsHistory;
class clsInterval;
class clsLeak;
class clsSettingEvent;
class clsSnapShot;

// Report kinds (DataType); the log kinds keep their Log_head Types codes.
namespace ReportKind {
inline constexpr int IntervalTrend = 1, AlarmTrend = 2, CalHistory = 3, LastCalibration = 4, AlarmEvents = 5,
                     TroubleEvents = 6, PowerEvents = 7, SensorHistory = 8, BarHole = 9, BumpTest = 10,
                     SnapShot = 11, LastBumpTest = 12, LeakCheck = 13, SettingEvents = 14, Certificate = 15,
                     BenzeneSnap = 16;
}

struct ReportRequest {
    int DataType = 0;
    // 0 prints the table; any other value (callers use -1) the trend graph.
    int PrintType = 0;
    qint64 SeqNo = 0;
    QString ModelName;
    qint16 UnitCAT = 0;
    qint16 UnitIR = 0;
    // The loaded log object of the kind (none for the event lists 5 to 8).
    std::shared_ptr<clsInterval> IntervalData;
    std::shared_ptr<clsAlarm> AlarmData;
    std::shared_ptr<clsSnapShot> SnapData;
    std::shared_ptr<clsLeak> LeakData;
    std::shared_ptr<clsHistory> HistData;
    std::shared_ptr<clsSettingEvent> SettingData;
    // The window whose grids are printed (the main window, the trend search
    // window or the calibration report).
    ReportSource *frmObj = nullptr;
    // The main window: the interval summary and the history boards are always
    // its own. Null takes frmObj.
    ReportSource *MainWindow = nullptr;
    // The database the event lists read; empty takes the program's database.
    QString DatabasePath;
    // The interval table prints its tenth column (hidden mode).
    bool HiddenMode = false;

    // A request for the log the source shows: kind, record number, model,
    // log object and units from the source; graph printing when the source
    // shows its graph and the log is an interval or alarm trend.
    static ReportRequest ForSource(ReportSource &source);
};

namespace ReportPrint {

enum class Outcome { Printed, Cancelled, Failed };
struct Result {
    Outcome outcome = Outcome::Cancelled;
    QString error; // the cause, for Failed
    int pages = 0;
    // For Printed: what the operator should know of the document all the same
    // (a PDF file saved without its searchable text); empty when nothing.
    QString notice = {};
};

// What the window that runs a print shows while the report is drawn and
// written, which takes seconds for a long trend: begin once the printer (and
// the file) are chosen and before the first page is drawn, page as each new
// page is begun, end when the report is done and before any box tells of it.
// The print never yields to the event loop meanwhile: begin locks the
// window's commands and shows the progress window, page repaints it.
struct Progress {
    std::function<void()> begin;
    std::function<void(int pages)> page;
    std::function<void()> end;
};

// Runs one request: the printer choice (Cancel prints nothing and leaves the
// earlier printer current), then the report on the chosen printer or PDF file
// (asked for through the file dialog; see PrintToPdf), with progress shown
// meanwhile. A failure is shown with its cause in a message box before the
// call returns, unless the caller shows it itself (showFailure false); a
// notice of a printed report is always shown.
Result GoPrinter(const ReportRequest &request, QWidget *parent = nullptr, bool showFailure = true,
                 const Progress &progress = {});

// The message boxes of GoPrinter for a result: a failure (unless showFailure
// is false) and a printed report's notice.
void Tell(QWidget *parent, const Result &result, bool showFailure = true);

// What a print to a PDF file does to the text maps of the file it drew
// before the file is written: PdfTextMap::MendBytes.
using PdfMender = std::function<PdfTextMap::Mended(QByteArray &pdf, QString *error)>;

// Prints the request into the PDF file target as the PDF entry of GoPrinter
// does, without a dialog or a message. The report is drawn in memory, its
// text maps mended (mend; empty takes PdfTextMap::MendBytes) and the file put
// in place in one step only when it was written whole. A
// failure leaves an earlier file of that name as it was and names target and
// the cause. A file whose text maps could not be mended is saved as drawn,
// with a notice that says so.
Result PrintToPdf(const ReportRequest &request, const QString &target, const PdfMender &mend = {},
                  const std::function<void(int pages)> &pageBegun = {});

// Prints the request on a printer already set up (a PDF file in tests): sets
// the orientation of the kind and draws every page. No dialog, no message;
// a failure aborts the printer's job and is returned.
Result PrintOn(const ReportRequest &request, QPrinter &printer);

// Draws the report of the request from the title on onto any surface (a
// recording surface in tests). False with the cause in *error.
bool PrintReport(const ReportRequest &request, ReportSurface &surface, QString *error);

// Orientation of a kind: 1 portrait, 2 landscape.
int OrientationOf(int dataType);

} // namespace ReportPrint
