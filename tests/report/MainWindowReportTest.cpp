// In the running main window: a downloaded calibration history browsed as a
// table, a right-click on a calibration and its Report command, the report
// filled in and printed to a PDF file through the printer choice.
#include "PdfWords.h"
#include "browse/BrowseRecords.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/MenuStandIn.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/report/frmCertificate.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Delivers the press and the release straight to the viewport through sendEvent, which returns
// once they have been handled. What the click sets off in a handler has therefore already happened
// when the caller goes on. The point p is in viewport coordinates; the global position is worked
// out from it for a popup to open at.
void rightClick(QWidget *viewport, QPoint p)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), viewport->mapToGlobal(QPointF(p)), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
    // In Qt the buttons of a release event no longer include the released one, so the state is
    // NoButton here, while the press above carries the right button in both arguments.
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), viewport->mapToGlobal(QPointF(p)), Qt::RightButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &r);
}

// Takes the test's handlers out again when it goes out of scope, also when an ASSERT returns
// early. They are set through static calls and capture the test's local variables by reference, so
// one left in place would refer to dead variables in a later test.
struct Seams {
    ~Seams()
    {
        CertificateCommand::SetModalHandler({});
        frmSetPrinter::SetHandler({});
        FileDialog::SetSaveHandler({});
        MsgBox::SetHandler({});
    }
};

TEST(MainWindowReport, RightClickReportFillInAndPrintToPdf)
{
    // English, because the texts expected below, such as PASS and CALIBRATION REPORT, are compared
    // word for word. Declared first, so its folder outlives the window and the files in it.
    mainwindowtest::WindowScope scope(modMain::TextLanguage::English);
    Seams seams;
    QStringList messages;
    // Answers OK to each message so that none waits for a user; the texts are gathered and must be
    // empty after the print. The list is declared before the window and so outlives it.
    MsgBox::SetHandler([&messages](const MsgBox::Request &r) {
        messages << r.text;
        return QMessageBox::Ok;
    });
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    DataPanel &data = *m.dataPanel();
    LogNavigator &nav = data.navigator();
    // The history was stored after Load, directly and not through the window, so the tree is
    // marked stale before it is built again.
    nav.setStale(true);
    nav.MakeLogTree();

    // The first calibration history folder, its first log, Detail.
    mainwindowtest::openFirstLogOf(m, LogNodeKey::KindByTypes(3)->folderLetter);
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 3);
    BrowsePanel &browse = *m.browsePanel();
    ASSERT_TRUE(browse.vfgBrowse->isVisible());
    ASSERT_GE(browse.vfgBrowse->Rows(), 4);

    // The operator: Report from the popup, texts typed, Print, the PDF entry, a file.
    QStringList menus;
    // Chooses the first entry of the certificate popup and nothing from another menu. value(0)
    // gives null for a menu without entries, where an index would be out of range.
    browse.Graph->PopupMenu = menutest::StandIn([&menus](QMenu &menu) -> QAction * {
        menus << menu.objectName();
        return menu.objectName() == QLatin1String("mnuCertificate") ? menu.actions().value(0) : nullptr;
    });
    CertificateFields shown;
    int reportsShown = 0;
    // Runs in place of the modal display. The fields are copied before anything is typed, so they
    // show what the program itself filled in; the typed texts are checked in the database and the
    // PDF instead.
    CertificateCommand::SetModalHandler([&shown, &reportsShown](frmCertificate &w) {
        ++reportsShown;
        shown = w.Fields();
        w.txtLABO_NAME->setText("Gas Lab Ltd");
        w.txtEXEC->setText("A. Tester");
        w.cmdPrint->click();
    });
    QStringList printers;
    frmSetPrinter::SetHandler([&printers](const QStringList &names, int) {
        printers = names;
        return int(names.size()) - 1; // the PDF file, always offered last
    });
    const QString pdf = scope.dir.filePath(QStringLiteral("certificate.pdf"));
    FileDialog::SetSaveHandler([&pdf](const FileDialog::SaveRequest &) { return pdf; });

    // Row 2 is the grid's own numbering, as in TextMatrix and CertificateRow; toViewRow turns it
    // into the model's row before the index is made.
    const QModelIndex cell =
        browse.vfgBrowse->gridModel()->index(browse.vfgBrowse->gridModel()->toViewRow(2), 3);
    // The popup, the report, the printer choice and the file name are all gone through inside this
    // call, so the handlers have to be set before it and the results can be read right after it.
    rightClick(browse.vfgBrowse->viewport(), browse.vfgBrowse->visualRect(cell).center());

    EXPECT_EQ(menus, QStringList{"mnuCertificate"});
    EXPECT_EQ(reportsShown, 1); // after Print the report does not come back
    EXPECT_EQ(m.State().CertificateRow, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(shown.lblSerial_val, "SN-STORE");
    EXPECT_EQ(shown.lblUser_val.trimmed(), "O'Neil");
    EXPECT_EQ(shown.lblNumber_val, AppGlobals::CertificateId + "-1");
    EXPECT_EQ(shown.lblResult[0], "PASS");
    EXPECT_FALSE(printers.isEmpty());

    // A separate connection reads what was really stored, not what the window still holds.
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    ASSERT_TRUE(db.select(QStringLiteral("SELECT * FROM T_CERTIFICATE"), {}, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("RelNo").toLongLong(), m.State().SelectedLog.SeqNo);
    // RelNo points to the history log and SeqNo to the single calibration in it, whose number the
    // grid has in column 10 of the clicked row.
    EXPECT_EQ(rows[0].value("SeqNo").toString(), browse.vfgBrowse->TextMatrix(2, 10));
    EXPECT_EQ(rows[0].value("LABO_NAME").toString(), "Gas Lab Ltd");
    db.close();

    const QList<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The PDF is read word by word, so a title such as CALIBRATION REPORT comes as two words and
    // is only found once they are joined with a space.
    const QString text = pages[0].texts().join(' ');
    for (const char *expected :
         {"CALIBRATION REPORT", "SN-STORE", "O'Neil", "Gas Lab Ltd", "A. Tester", "1/1"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " in " << text.toStdString();
    m.Unload();
}

} // namespace
