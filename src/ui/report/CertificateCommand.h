#pragma once
// The Report command of a calibration in the browse table: the report window
// is filled from the browse grids and the stored reports, numbered and shown
// modally; when the operator closes it by Print the report is stored (one
// transaction, see CertificateStore) and then printed through the report
// printer. Closing it stores and prints nothing, and the number shown stays
// free for the next report.
//
// The modal display and the printing are virtual so that tests type into the
// window and print to a PDF file instead of a person and a printer.

#include "records/CertificateStore.h"
#include "shared/DatabaseCheckWait.h"
#include "ui/print/ReportPrint.h"

#include <QString>

#include <functional>

class CheckWaitHost;
class QWidget;
class VsGridModel;
class frmCertificate;

class CertificateCommand {
public:
    virtual ~CertificateCommand() = default;

    struct Context {
        const VsGridModel *browse = nullptr;  // the browse table (vfgBrowse)
        const VsGridModel *summary = nullptr; // the summary grid (vfgSummary)
        qint64 beforeRow = 0;                 // the group's before row (CertificateRow)
        qint64 relNo = 0;                     // Log_head SeqNo of the browsed history
        QWidget *parent = nullptr;
        // Asked of the program while Print waits for the check of the log
        // database (its end); none: the wait shows no window.
        CheckWaitHost *waitHost = nullptr;
    };
    // The report is read from, and stored into, the program's log database
    // as it is at each moment (AppGlobals::DatabasePath), under its report
    // identity (AppGlobals::CertificateId): never a path or identity kept
    // while the window stood. Print pressed while the check of the database
    // has not answered waits for it, the typed texts kept; a database the
    // program let go of meanwhile takes nothing, and nothing is printed.

    enum class Outcome {
        NoRecord,   // the calibration has no record number: no report
        Failed,     // the database could not be read or the report stored (or the
                    // program ended while Print waited for the database's check)
        Closed,     // closed without printing: nothing stored
        Stored,     // closed by Print and stored (not printed yet)
        Printed,    // stored and printed
        NotPrinted, // stored; the printer choice was cancelled or printing failed
    };

    // The whole command: MakeCertificate, then the print.
    Outcome Run(const Context &context);

    // Fills, numbers and shows the window; stores the report when it was
    // closed by Print. Messages go to the operator through the message seam.
    Outcome MakeCertificate(frmCertificate &window, const Context &context);

    // Tests answer the modal window here (type, then press Print or Close)
    // instead of a person; an empty handler restores the modal display.
    using ModalHandler = std::function<void(frmCertificate &)>;
    static void SetModalHandler(ModalHandler handler);

    // What the last store wrote (valid after MakeCertificate answered Stored).
    CertificateStore::Stored LastStored;

protected:
    // Waits while the check of the log database at path holds its writes
    // (the wait's window over the parent when the context has a host).
    virtual DatabaseCheckWait::Outcome WaitForCheck(const QString &path, const Context &context);
    // Shows the window modally until it is hidden or closed (or hands it to
    // the installed handler).
    virtual void ShowModal(frmCertificate &window);
    // Prints the request through the printer choice (the command tells the
    // operator of a failure itself).
    virtual ReportPrint::Result Print(const ReportRequest &request, QWidget *parent);
};
