#pragma once
// The printer choice for one report: the installed printers in the system's
// order and, always last, a PDF file (a machine may have no printer at all).
// The current printer is preselected; OK gives its index, Cancel or the
// close box -1. Tests answer the choice through the handler, so no test
// waits on the modal dialog.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace PrinterList {
// The entry that prints into a PDF file.
QString PdfEntry();
// Device names in list order: the installed printers, then the PDF entry.
QStringList Names();
// Tests put a printer list of their own in place of the installed printers;
// nullopt restores the system's list.
void SetInstalledForTest(std::optional<QStringList> names);
// The current printer's device name (the system's default printer at start,
// the PDF entry when there is none).
QString Current();
void SetCurrent(const QString &deviceName);
// Index of the last entry whose name equals the current printer's; -1 when none.
int FindCurrentIndex();
} // namespace PrinterList

class frmSetPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmSetPrinter(QWidget *parent = nullptr);

    // The chosen index in the printer list, -1 when none was chosen.
    int SelNo = -1;

    QLabel *lblTitle = nullptr;
    QComboBox *cmbList = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCan = nullptr;

    // Shows the dialog modally (or asks the installed handler) and returns SelNo.
    static int Choose(QWidget *parent);
    // A handler answers in place of the dialog: it gets the list and the
    // preselected index and returns the choice; an empty one restores the dialog.
    using Handler = std::function<int(const QStringList &names, int preselected)>;
    static void SetHandler(Handler handler);

private:
    void fill();
};
