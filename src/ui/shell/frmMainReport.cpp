// The main window's side of the calibration report: the browse table's
// Report command on a calibration group.
#include "ui/shell/frmMain.h"

#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/ViewState.h"

void frmMain::OpenCalibrationReport(qint64 beforeRow)
{
    CertificateCommand::Context c;
    c.browse = m_browse->vfgBrowse->gridModel();
    c.summary = m_browse->vfgSummary->gridModel();
    c.beforeRow = beforeRow;
    c.relNo = State().SelectedLog.SeqNo;
    c.parent = this;
    c.waitHost = &WaitHost();
    CertificateCommand command;
    command.Run(c);
}
