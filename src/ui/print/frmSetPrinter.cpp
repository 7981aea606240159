/*
 * Holds the current printer as one file-wide name and offers a modal dialog to pick an entry from
 * the printer list. The list is rebuilt on each call, and an index is a position in the list of
 * that moment. Choosing only returns an index; the current printer changes through SetCurrent
 * alone, which takes a name.
 */
#include "ui/print/frmSetPrinter.h"

#include "shared/modMainTexts.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/print/ReportTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>

namespace {
std::optional<QStringList> g_testPrinters;
std::optional<QString> g_current;
frmSetPrinter::Handler g_handler;

QStringList installedPrinters()
{
    return g_testPrinters ? *g_testPrinters : QPrinterInfo::availablePrinterNames();
}
} // namespace

namespace PrinterList {

QString PdfEntry()
{
    return modMain::LoadResText(ReportTexts::kPdfEntry);
}

QStringList Names()
{
    QStringList names = installedPrinters();
    names.append(PdfEntry());
    return names;
}

void SetInstalledForTest(std::optional<QStringList> names)
{
    g_testPrinters = std::move(names);
    // Forgets the remembered printer too, so that the next Current takes its default from the new
    // list, not a name the list may lack.
    g_current.reset();
}

// The PDF entry is kept as an empty name (no printer has one), so the
// choice holds whichever language names the entry.
QString Current()
{
    // The default is looked up once, on first use, and then kept: a later change of the system's
    // default printer goes unnoticed until a reset.
    if (!g_current)
        g_current = g_testPrinters ? (g_testPrinters->isEmpty() ? QString() : g_testPrinters->first())
                                   : QPrinterInfo::defaultPrinterName();
    return g_current->isEmpty() ? PdfEntry() : *g_current;
}

void SetCurrent(const QString &deviceName)
{
    g_current = deviceName == PdfEntry() ? QString() : deviceName;
}

int FindCurrentIndex()
{
    const QStringList names = Names();
    const QString current = Current();
    int found = -1;
    // Runs to the end without a break, so the last of equal names wins. With two printers and an
    // empty stored name, Current gives the PDF entry's text, which matches at index 2.
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == current)
            found = i;
    return found;
}

} // namespace PrinterList

frmSetPrinter::frmSetPrinter(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Printer List"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    lblTitle = new QLabel(QStringLiteral("Printer"), this);
    cmbList = new QComboBox(this);
    cmbList->setEditable(false);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCan = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    // Otherwise Cancel would become the default button when it has the focus, and Enter would
    // reject.
    cmdCan->setAutoDefault(false);

    auto place = [this](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(modMain::TwipsToPixels(x, this), modMain::TwipsToPixels(y, this),
                       modMain::TwipsToPixels(width, this), modMain::TwipsToPixels(height, this));
    };
    place(lblTitle, 0, 120, 972, 252);
    place(cmbList, 1080, 120, 3012, 276);
    place(cmdOk, 360, 480, 1452, 372);
    place(cmdCan, 1920, 480, 1452, 372);
    setFixedSize(modMain::TwipsToPixels(4200, this), modMain::TwipsToPixels(870, this));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        SelNo = cmbList->currentIndex();
        accept();
    });
    // Esc and the close box reject, which leaves SelNo at -1.
    connect(cmdCan, &QPushButton::clicked, this, [this] {
        SelNo = -1;
        reject();
    });

    SelNo = -1;
    modMain::ApplyAppFont(this);
    fill();
}

void frmSetPrinter::fill()
{
    cmbList->clear();
    cmbList->addItems(PrinterList::Names());
    // An index of -1 leaves the box without a selection; OK pressed then gives -1, the same answer
    // as Cancel.
    cmbList->setCurrentIndex(PrinterList::FindCurrentIndex());
}

int frmSetPrinter::Choose(QWidget *parent)
{
    if (g_handler)
        return g_handler(PrinterList::Names(), PrinterList::FindCurrentIndex());
    frmSetPrinter dialog(parent);
    dialog.exec();
    return dialog.SelNo;
}

void frmSetPrinter::SetHandler(Handler handler)
{
    g_handler = std::move(handler);
}
