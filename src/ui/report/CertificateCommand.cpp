#include "ui/report/CertificateCommand.h"

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "ui/print/ReportPrint.h"
#include "ui/report/CertificateFill.h"
#include "ui/report/frmCertificate.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/DeclaredFrame.h"
#include "ui/shell/MsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>

#include <memory>

namespace {

// "Calibration Report"
constexpr int kCommandTitle = 19700;
// "This calibration has no record number, so no report can be issued for it."
constexpr int kNoRecord = 19702;
// "The report could not be stored: ~1"
constexpr int kNotStored = 19703;
// "Report ~1 is stored, but it could not be printed: ~2 Printing it again keeps its number."
constexpr int kNotPrinted = 19704;
// "The report could not be prepared: ~1"
constexpr int kNotPrepared = 19706;
// "The log database is being checked for damage (~1% done): the report is
// stored and printed once the check has answered."
constexpr int kWaitsForCheck = 19709;
// "The report was not stored, and nothing was printed: the check found a
// problem in the log database ~1, and the program goes on without it." (its
// twin for a file that could not be read says why).
constexpr int kNotStoredLetGo = 19707;

CertificateCommand::ModalHandler &modalHandler()
{
    static CertificateCommand::ModalHandler handler;
    return handler;
}

void tell(QWidget *parent, const QString &text)
{
    MsgBox::Show(parent, text, modMain::LoadResText(kCommandTitle), QMessageBox::Ok, QMessageBox::Critical);
}

void tell(QWidget *parent, int number, const QVariantList &args = {})
{
    tell(parent, modMain::LoadResText(number, args));
}

} // namespace

CertificateCommand::Outcome CertificateCommand::Run(const Context &context)
{
    auto window = std::make_unique<frmCertificate>(context.parent);
    const Outcome made = MakeCertificate(*window, context);
    if (made != Outcome::Stored)
        return made;
    ReportRequest request;
    request.PrintType = 0;
    request.DataType = ReportKind::Certificate;
    request.frmObj = window.get();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ReportPrint::Result printed = Print(request, context.parent);
    QGuiApplication::restoreOverrideCursor();
    if (printed.outcome == ReportPrint::Outcome::Printed)
        return Outcome::Printed;
    // The report stays stored under its number; printing it again keeps it.
    if (printed.outcome == ReportPrint::Outcome::Failed)
        tell(context.parent, kNotPrinted,
             {CertificateStore::NumberText(LastStored.certificate, LastStored.number), printed.error});
    return Outcome::NotPrinted;
}

CertificateCommand::Outcome CertificateCommand::MakeCertificate(frmCertificate &w, const Context &c)
{
    LastStored = CertificateStore::Stored();
    if (!c.browse || !c.summary)
        return Outcome::Failed;
    const int R = int(c.beforeRow);
    // Without its record number a report could not be told from the reports
    // of other calibrations: none is issued.
    const std::optional<qint64> seqNo = CertificateFill::RecordNumber(*c.browse, R);
    if (!seqNo) {
        tell(c.parent, kNoRecord);
        return Outcome::NoRecord;
    }

    LogDatabase db;
    CertificateStore::Prepared prepared;
    CertificateStore::Calibration calibration;
    QString error;
    // The database the report is read from: what it stores must go to the
    // same file, or nowhere.
    const QString readFrom = AppGlobals::DatabasePath;
    if (!db.open(readFrom)) {
        tell(c.parent, kNotPrepared, {db.lastError()});
        return Outcome::Failed;
    }
    if (!CertificateStore::ReadCalibration(db, *seqNo, calibration, &error) ||
        !CertificateStore::Prepare(db, c.relNo, *seqNo, prepared, &error)) {
        tell(c.parent, kNotPrepared, {error});
        return Outcome::Failed;
    }
    db.close();

    CertificateFields fields;
    CertificateFill::FromGrids(fields, *c.browse, *c.summary, R, calibration);
    CertificateFill::SetTexts(fields, prepared.texts);
    fields.lblNumber_val = CertificateStore::NumberText(
        prepared.existing ? prepared.certificate : AppGlobals::CertificateId, prepared.number);
    w.SetFields(fields);
    w.SetMaxLengths();

    w.CertificatePrintFlag = false;
    ShowModal(w);
    if (!w.CertificatePrintFlag)
        return Outcome::Closed;

    switch (DatabaseCheckWait::OpenForWriting(db, readFrom,
                                              [&](const QString &path) { return WaitForCheck(path, c); })) {
    case DatabaseCheckWait::Outcome::Free:
        break;
    case DatabaseCheckWait::Outcome::Ending:
        // The program ends: nothing stored, nothing printed, and no box
        // holds its end.
        return Outcome::Failed;
    case DatabaseCheckWait::Outcome::LetGo:
        // Printed, the page would carry a number no database holds.
        tell(c.parent, DatabaseCheckWait::LetGoWords(kNotStoredLetGo, readFrom));
        return Outcome::Failed;
    }
    if (!db.isOpen()) {
        tell(c.parent, kNotStored, {db.lastError()});
        return Outcome::Failed;
    }
    CertificateStore::Stored stored;
    if (!CertificateStore::Store(db, c.relNo, *seqNo, AppGlobals::CertificateId,
                                 CertificateFill::TextsOf(w.Fields()), stored, &error)) {
        tell(c.parent, kNotStored, {error});
        return Outcome::Failed;
    }
    db.close();
    LastStored = stored;
    // The page prints the number the report was stored under.
    w.lblNumber_val->setText(CertificateStore::NumberText(stored.certificate, stored.number));
    return Outcome::Stored;
}

DatabaseCheckWait::Outcome CertificateCommand::WaitForCheck(const QString &path, const Context &context)
{
    if (!context.waitHost)
        return DatabaseCheckWait::Wait(path);
    return CheckWaitWindow::Wait(context.parent, *context.waitHost, path, kWaitsForCheck);
}

void CertificateCommand::SetModalHandler(ModalHandler handler)
{
    modalHandler() = std::move(handler);
}

void CertificateCommand::ShowModal(frmCertificate &window)
{
    if (modalHandler()) {
        modalHandler()(window);
        return;
    }
    window.Form_Load(int(window.twips(window.screen() ? DeclaredFrame::WorkArea(*window.screen()).height()
                                                      : frmCertificate::kWindowHeight)));
    window.exec();
}

ReportPrint::Result CertificateCommand::Print(const ReportRequest &request, QWidget *parent)
{
    return ReportPrint::GoPrinter(request, parent, false);
}
