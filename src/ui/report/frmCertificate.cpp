/*
 * Runs the modal window in which a calibration report is completed and sent to print.
 * CertificateFields carries the contents: SetFields puts them into the controls, and Fields reads
 * them back both for the check of texts that would be cut and for PrintCertificatePage, so the
 * paper gets what the controls hold at that moment. Pressing Print draws nothing; it raises
 * CertificatePrintFlag and hides the window, while every way of closing lowers the flag. The
 * controls stand on the tall page pic2, which VScroll1 moves behind the viewport pic1 when the
 * window is lower than the page. Positions are reckoned in twips and turned into pixels through
 * TwipScale. The controls must be built before they are laid out or filled.
 */
#include "ui/report/frmCertificate.h"

#include "shared/modMainTexts.h"
#include "ui/panels/PanelKit.h"
#include "ui/report/CertificatePage.h"
#include "ui/shell/MsgBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// "Calibration Report": the window's caption and the title of its messages.
constexpr int kCertificateTitle = 19700;
// "Part of these texts does not fit on the page and would not be printed: ~1 Print anyway?"
constexpr int kTextsCut = 19705;

// The line break of stored texts and of CertificatePage::Split. QTextEdit works with a bare line
// feed, so CertTextBox converts in both directions.
const QString kCrLf = QStringLiteral("\r\n");

// Page layout, twips: the table below the command strip, rows in units of R.
constexpr double kLeft = 120;
// Just clear of the command strip, whose frame ends at 660.
constexpr double kTableTop = 700;
constexpr double kRow = 300;
constexpr double kTableWidth = frmCertificate::kPageWidth - 2 * kLeft;
// The columns are shares of the table width: captions 0.24, values the other 0.76. Within the
// values the item captions take 0.23, which leaves 0.53 for the six gas columns, about 0.088 each.
// Widening one share narrows the gas columns, since kGasWidth is what remains.
constexpr double kLabelWidth = 0.24 * kTableWidth;
constexpr double kValueLeft = kLeft + kLabelWidth;
constexpr double kValueWidth = kTableWidth - kLabelWidth;
constexpr double kDetectorWidth = 0.15 * kTableWidth;
constexpr double kItemWidth = 0.23 * kTableWidth;
constexpr double kGasWidth = (kValueWidth - kItemWidth) / 6;

// Makes one ruled cell of the table. It has no position until LayoutPage places it, and its parent
// owns it.
QLabel *cell(QWidget *parent, const QString &name, const QString &text, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(align | Qt::AlignVCenter);
    // Long captions need more than one line in their narrow column; the value and gas cells turn
    // wrapping off again.
    l->setWordWrap(true);
    l->setMargin(2);
    return l;
}

} // namespace

// ---------------------------------------------------------------- CertTextBox

CertTextBox::CertTextBox(QWidget *parent) : QTextEdit(parent)
{
    // Only plain text is stored and printed, so pasted formatting is dropped at once.
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // The signal also comes for changes made by code, which is why setText and enforce raise
    // m_enforcing around their own edits.
    connect(this, &QTextEdit::textChanged, this, &CertTextBox::enforce);
}

// The length a text has once each line feed has become CR LF: "ab\ncd" is 5 characters in the box
// but counts 6. Limits are compared with this length, not with what the box shows.
int CertTextBox::StoredLength(const QString &plain)
{
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

QString CertTextBox::Text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), kCrLf);
    return t;
}

// Shows a stored text without trimming it, even when it is over the limit. With a limit set, the
// next change to the text runs enforce on the whole of it.
void CertTextBox::setText(const QString &crlfText)
{
    QString t = crlfText;
    t.replace(kCrLf, QStringLiteral("\n"));
    // The former state is put back rather than false, so a call made while enforcement is already
    // off does not switch it on early.
    const bool wasEnforcing = m_enforcing;
    m_enforcing = true; // a stored text is shown as it is
    setPlainText(t);
    m_enforcing = wasEnforcing;
}

void CertTextBox::setTextAlignment(Qt::Alignment a)
{
    // The option belongs to the whole document. QTextEdit::setAlignment would align only the
    // paragraph at the cursor or in the selection. Starting from the present option keeps its
    // other settings.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(a);
    document()->setDefaultTextOption(option);
}

// Holds the text to m_maxLength stored characters after each change, taking the excess from before
// the cursor first and then from the end. A limit of zero or less means no limit.
void CertTextBox::enforce()
{
    if (m_maxLength <= 0 || m_enforcing)
        return;
    // Cursor positions index this string directly, as a line feed takes one position in the
    // document just as it does here.
    const QString plain = toPlainText();
    int excess = StoredLength(plain) - m_maxLength;
    if (excess <= 0)
        return;
    // The removals below emit textChanged again; without the flag enforce would call itself in the
    // middle of its work.
    m_enforcing = true;
    // What was just typed or pasted stands before the cursor: that goes.
    QTextCursor c = textCursor();
    const int end = c.position();
    int from = end;
    // Walks back from the cursor until enough is covered. With a limit of 10 and "abcdefghi" in
    // the box, Enter makes the stored length 11 and the excess 1; the line feed counts 2, so the
    // excess becomes -1 and only the line feed goes.
    while (excess > 0 && from > 0) {
        excess -= plain.at(from - 1) == QLatin1Char('\n') ? 2 : 1;
        --from;
    }
    // The first call drops any selection and sets the anchor, the second extends the selection to
    // the old cursor, so exactly the characters walked over are removed.
    c.setPosition(from);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // Still too long (the cursor stood early): the end goes.
    while (StoredLength(toPlainText()) > m_maxLength) {
        // Each pass removes one character and measures the text anew, since the earlier snapshot
        // no longer matches the document.
        QTextCursor tail(document());
        tail.movePosition(QTextCursor::End);
        tail.deletePreviousChar();
    }
    // The cursor ends where the excess was removed, so typing goes on at the same place.
    setTextCursor(c);
    m_enforcing = false;
}

// ---------------------------------------------------------------- frmCertificate

frmCertificate::frmCertificate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCertificate"));
    // A fixed border without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowTitle(modMain::LoadResText(kCertificateTitle));
    BuildControls();
    resize(px(kWindowWidth), px(kWindowHeight));
    // Only the width is fixed; Form_Load may still make the window lower than its page.
    setFixedWidth(px(kWindowWidth));
    LayoutPage();
}

int frmCertificate::px(double twips) const
{
    return TwipScale(this).px(twips);
}
double frmCertificate::twips(int pixels) const
{
    return TwipScale(this).twips(pixels);
}

// Creates the controls without placing them. Each has a parent, which deletes it, and an object
// name equal to its member's name, with an index for the arrays.
void frmCertificate::BuildControls()
{
    // pic1 is the viewport and clips its child pic2, the full-height page. Scrolling moves pic2
    // alone, and everything placed on it follows.
    pic1 = new QWidget(this);
    pic1->setObjectName(QStringLiteral("pic1"));
    pic2 = new QWidget(pic1);
    pic2->setObjectName(QStringLiteral("pic2"));
    pic2->setAutoFillBackground(true);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmCertificate::VScroll1_Change);

    Frame1 = new QGroupBox(QStringLiteral("Align"), pic2);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optLeft = new QRadioButton(QStringLiteral("Left"), Frame1);
    optLeft->setObjectName(QStringLiteral("optLeft"));
    optCenter = new QRadioButton(QStringLiteral("Center"), Frame1);
    optCenter->setObjectName(QStringLiteral("optCenter"));
    // setChecked does not emit clicked, so the click handlers stay silent here; the SetAlignment
    // call at the end of this function sets the matching alignment.
    optLeft->setChecked(true);
    connect(optLeft, &QRadioButton::clicked, this, &frmCertificate::optLeft_Click);
    connect(optCenter, &QRadioButton::clicked, this, &frmCertificate::optCenter_Click);
    cmdPrint = new QPushButton(QStringLiteral("Print"), pic2);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Close"), pic2);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
    // executor's line edit would then press one of them.
    cmdPrint->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCertificate::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCertificate::cmdClose_Click);

    // A default CertificateFields already holds the captions, so the window takes its wording from
    // the same place as the page.
    const CertificateFields captions;
    for (int i = 0; i < int(Label2.size()); ++i)
        Label2[size_t(i)] =
            cell(pic2, PanelKit::Indexed("Label2", i), captions.Label2[size_t(i)], Qt::AlignHCenter);
    for (int i = 0; i < int(Label3.size()); ++i)
        Label3[size_t(i)] =
            cell(pic2, PanelKit::Indexed("Label3", i), captions.Label3[size_t(i)], Qt::AlignLeft);
    for (int i = 0; i < int(Label4.size()); ++i)
        Label4[size_t(i)] = cell(pic2, PanelKit::Indexed("Label4", i), captions.Label4[size_t(i)],
                                 i == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    QFont bold = Label2[0]->font();
    bold.setBold(true);
    for (QLabel *l : Label2)
        l->setFont(bold);

    lblDate_val = cell(pic2, QStringLiteral("lblDate_val"), QString(), Qt::AlignHCenter);
    lblNumber_val = cell(pic2, QStringLiteral("lblNumber_val"), QString(), Qt::AlignHCenter);
    lblSerial_val = cell(pic2, QStringLiteral("lblSerial_val"), QString(), Qt::AlignLeft);
    lblManu_val = cell(pic2, QStringLiteral("lblManu_val"), QString(), Qt::AlignLeft);
    lblModel_val = cell(pic2, QStringLiteral("lblModel_val"), QString(), Qt::AlignLeft);
    lblStation_val = cell(pic2, QStringLiteral("lblStation_val"), QString(), Qt::AlignLeft);
    lblUser_val = cell(pic2, QStringLiteral("lblUser_val"), QString(), Qt::AlignLeft);
    // These rows have room for one line only.
    for (QLabel *l :
         {lblDate_val, lblNumber_val, lblSerial_val, lblManu_val, lblModel_val, lblStation_val, lblUser_val})
        l->setWordWrap(false);
    // Each entry points to the member array itself, because the loop below stores the new labels
    // through it.
    const std::pair<std::array<QLabel *, 6> *, const char *> gasRows[] = {
        {&lblGas, "lblGas"},           {&lblGasRange, "lblGasRange"},
        {&lblGasCons, "lblGasCons"},   {&lblGasBefore, "lblGasBefore"},
        {&lblGasAfter, "lblGasAfter"}, {&lblResult, "lblResult"}};
    // The gas cells are narrow: one line each, a size smaller, as printed.
    QFont small = lblDate_val->font();
    // A 9 point font gives 8 and 6.5 gives 6. A font sized in pixels reports -1 and so also ends
    // at 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    for (const auto &[row, name] : gasRows) {
        for (int g = 0; g < 6; ++g) {
            QLabel *l = cell(pic2, PanelKit::Indexed(name, g), QString(),
                             row == &lblGas ? Qt::AlignHCenter : Qt::AlignLeft);
            l->setWordWrap(false);
            l->setFont(small);
            (*row)[size_t(g)] = l;
        }
    }

    auto box = [this](const char *name) {
        auto *b = new CertTextBox(pic2);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    txtLABO_NAME = box("txtLABO_NAME");
    txtLABO_ADR = box("txtLABO_ADR");
    txtSTD = box("txtSTD");
    txtTRACE = box("txtTRACE");
    txtENV = box("txtENV");
    txtOBSERV = box("txtOBSERV");
    // The executor is one line without breaks, so a line edit serves, and the page prints it
    // without splitting it.
    txtEXEC = new QLineEdit(pic2);
    txtEXEC->setObjectName(QStringLiteral("txtEXEC"));
    SetAlignment(Qt::AlignLeft);
}

// Places every control in the coordinates of its own parent: pic1 in the window, the two options
// in Frame1, the table and buttons on pic2. Row heights are the window's own and differ from the
// printed ones; the report number, for instance, takes 1.2 units here and 2 on paper.
void frmCertificate::LayoutPage()
{
    const TwipScale scale(this);
    using R = modLayout::TwipRect;
    scale.place(pic1, R{0, 0, double(kPageWidth), double(kWindowHeight)});
    scale.place(pic2, R{0, 0, double(kPageWidth), double(kPageHeight)});

    scale.place(Frame1, R{kLeft, 0, 3200, 660});
    scale.place(optLeft, R{200, 300, 1300, 300});
    scale.place(optCenter, R{1600, 300, 1400, 300});
    const double right = kLeft + kTableWidth;
    // The buttons are set from the table's right edge: Close fills the last 1500 twips, and Print
    // ends 100 twips before it.
    scale.place(cmdClose, R{right - 1500, 160, 1500, 440});
    scale.place(cmdPrint, R{right - 3100, 160, 1500, 440});

    double top = kTableTop;
    // A row of the table: its caption cell; answers the row's top.
    auto row = [&](QLabel *label, double units) {
        // Each call moves top down by the row's height, so the rows must be laid in page order.
        scale.place(label, R{kLeft, top, kLabelWidth, units * kRow});
        const double t = top;
        top += units * kRow;
        return t;
    };
    const R value{kValueLeft, 0, kValueWidth, 0};
    auto valueAt = [&](QWidget *w, double t, double units) {
        scale.place(w, R{value.left, t, value.width, units * kRow});
    };

    // The height is given twice, once for the caption and once for the value; the two must agree
    // or the cells no longer line up. 1.2 units are 360 twips.
    valueAt(lblDate_val, row(Label2[0], 1.2), 1.2);
    valueAt(txtLABO_NAME, row(Label2[1], 2), 2);
    valueAt(txtLABO_ADR, row(Label2[2], 2), 2);
    valueAt(lblNumber_val, row(Label2[3], 1.2), 1.2);
    // One tall caption cell; its top is kept so that five sub-rows of one unit fill exactly its
    // height.
    double t = row(Label2[4], 5);
    QLabel *const detector[5] = {lblSerial_val, lblManu_val, lblModel_val, lblStation_val, lblUser_val};
    for (int i = 0; i < 5; ++i) {
        scale.place(Label3[size_t(i)], R{kValueLeft, t + i * kRow, kDetectorWidth, kRow});
        scale.place(detector[i],
                    R{kValueLeft + kDetectorWidth, t + i * kRow, kValueWidth - kDetectorWidth, kRow});
    }
    valueAt(txtSTD, row(Label2[5], 2), 2);
    valueAt(txtTRACE, row(Label2[6], 3), 3);
    t = row(Label2[7], 6);
    const std::array<QLabel *, 6> *items[6] = {&lblGas,       &lblGasRange, &lblGasCons,
                                               &lblGasBefore, &lblGasAfter, &lblResult};
    for (int i = 0; i < 6; ++i) {
        scale.place(Label4[size_t(i)], R{kValueLeft, t + i * kRow, kItemWidth, kRow});
        for (int g = 0; g < 6; ++g)
            scale.place((*items[i])[size_t(g)],
                        R{kValueLeft + kItemWidth + g * kGasWidth, t + i * kRow, kGasWidth, kRow});
    }
    valueAt(txtENV, row(Label2[8], 3), 3);
    valueAt(txtOBSERV, row(Label2[9], 4.4), 4.4);
    // The rows add up to 31.2 units, so the table ends at 700 + 9360 = 10060 twips. A row added or
    // raised must still end within kPageHeight, as pic2 clips whatever lies below it.
    valueAt(txtEXEC, row(Label2[10], 1.4), 1.4);
}

// The multi-line boxes only. The executor's field is of another class, so code that treats all
// seven texts must handle it separately.
std::array<CertTextBox *, 6> frmCertificate::Boxes() const
{
    return {txtLABO_NAME, txtLABO_ADR, txtSTD, txtTRACE, txtENV, txtOBSERV};
}

void frmCertificate::SetFields(const CertificateFields &f)
{
    for (size_t i = 0; i < Label2.size(); ++i)
        Label2[i]->setText(f.Label2[i]);
    for (size_t i = 0; i < Label3.size(); ++i)
        Label3[i]->setText(f.Label3[i]);
    for (size_t i = 0; i < Label4.size(); ++i)
        Label4[i]->setText(f.Label4[i]);
    lblDate_val->setText(f.lblDate_val);
    lblNumber_val->setText(f.lblNumber_val);
    lblSerial_val->setText(f.lblSerial_val);
    lblManu_val->setText(f.lblManu_val);
    lblModel_val->setText(f.lblModel_val);
    lblStation_val->setText(f.lblStation_val);
    lblUser_val->setText(f.lblUser_val);
    for (size_t g = 0; g < 6; ++g) {
        lblGas[g]->setText(f.lblGas[g]);
        lblGasRange[g]->setText(f.lblGasRange[g]);
        lblGasCons[g]->setText(f.lblGasCons[g]);
        lblGasBefore[g]->setText(f.lblGasBefore[g]);
        lblGasAfter[g]->setText(f.lblGasAfter[g]);
        lblResult[g]->setText(f.lblResult[g]);
    }
    txtLABO_NAME->setText(f.txtLABO_NAME);
    txtLABO_ADR->setText(f.txtLABO_ADR);
    txtSTD->setText(f.txtSTD);
    txtTRACE->setText(f.txtTRACE);
    txtENV->setText(f.txtENV);
    txtOBSERV->setText(f.txtOBSERV);
    // Unlike the boxes above, a QLineEdit cuts a text that is longer than its maximum length.
    txtEXEC->setText(f.txtEXEC);
    // Checking a button from code does not run its click handler, so it is called here; otherwise
    // the fields would keep their former alignment.
    if (f.optLeft) {
        optLeft->setChecked(true);
        optLeft_Click();
    } else {
        optCenter->setChecked(true);
        optCenter_Click();
    }
}

// Reads every member back from the controls, captions included, so no default of CertificateFields
// is left in the result.
CertificateFields frmCertificate::Fields() const
{
    CertificateFields f;
    for (size_t i = 0; i < Label2.size(); ++i)
        f.Label2[i] = Label2[i]->text();
    for (size_t i = 0; i < Label3.size(); ++i)
        f.Label3[i] = Label3[i]->text();
    for (size_t i = 0; i < Label4.size(); ++i)
        f.Label4[i] = Label4[i]->text();
    f.lblDate_val = lblDate_val->text();
    f.lblNumber_val = lblNumber_val->text();
    f.lblSerial_val = lblSerial_val->text();
    f.lblManu_val = lblManu_val->text();
    f.lblModel_val = lblModel_val->text();
    f.lblStation_val = lblStation_val->text();
    f.lblUser_val = lblUser_val->text();
    for (size_t g = 0; g < 6; ++g) {
        f.lblGas[g] = lblGas[g]->text();
        f.lblGasRange[g] = lblGasRange[g]->text();
        f.lblGasCons[g] = lblGasCons[g]->text();
        f.lblGasBefore[g] = lblGasBefore[g]->text();
        f.lblGasAfter[g] = lblGasAfter[g]->text();
        f.lblResult[g] = lblResult[g]->text();
    }
    // Text() restores CR LF. Split looks for that pair, and with bare line feeds it would take a
    // short text of several lines for a single one.
    f.txtLABO_NAME = txtLABO_NAME->Text();
    f.txtLABO_ADR = txtLABO_ADR->Text();
    f.txtSTD = txtSTD->Text();
    f.txtTRACE = txtTRACE->Text();
    f.txtENV = txtENV->Text();
    f.txtOBSERV = txtOBSERV->Text();
    f.txtEXEC = txtEXEC->text();
    f.optLeft = optLeft->isChecked();
    return f;
}

// The limits count stored characters, so each line break in a box uses up two.
void frmCertificate::SetMaxLengths()
{
    txtLABO_NAME->setMaxLength(kNameLength);
    txtLABO_ADR->setMaxLength(kAddressLength);
    txtSTD->setMaxLength(kStandardLength);
    txtTRACE->setMaxLength(kTraceLength);
    txtENV->setMaxLength(kEnvironmentLength);
    txtOBSERV->setMaxLength(kObservationsLength);
    txtEXEC->setMaxLength(kExecutorLength);
}

// Gives null whichever grid is asked for, so a caller must be ready for no grid; the report's
// contents reach the printer through PrintCertificatePage.
const VsGridModel *frmCertificate::ReportGrid(Grid which) const
{
    (void)which;
    return nullptr;
}

// Reads the fields at the time of the call, so the window must still exist then, though it may be
// hidden. It reports success in every case and leaves error untouched.
bool frmCertificate::PrintCertificatePage(ReportSurface &surface, QString *error)
{
    (void)error;
    CertificatePage::Print(surface, Fields(), CertificatePage::ReportFace());
    return true;
}

// Changes the display only. The page takes its alignment from optLeft through Fields, so the
// buttons and this call have to be kept in step.
void frmCertificate::SetAlignment(Qt::Alignment a)
{
    for (CertTextBox *b : Boxes())
        b->setTextAlignment(a);
    txtEXEC->setAlignment(a);
}

void frmCertificate::cmdPrint_Click()
{
    // Nothing typed may go missing from the page without the operator knowing.
    const QStringList cut = CertificatePage::Overflowing(Fields());
    // The message names the boxes by their row captions, such as "TRACEABILITY, OBSERVATIONS". Any
    // answer but Yes leaves the window open with its texts, and the flag as it was.
    if (!cut.isEmpty() &&
        MsgBox::Show(this, modMain::LoadResText(kTextsCut, cut.join(QStringLiteral(", "))),
                     modMain::LoadResText(kCertificateTitle), QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::Question) != QMessageBox::Yes)
        return;
    // A QDialog that is merely hidden does not report acceptance, so this flag is what tells
    // printing from closing.
    CertificatePrintFlag = true;
    hide(); // ends the modal display; the window stays for the printer
}

void frmCertificate::cmdClose_Click()
{
    CertificatePrintFlag = false;
    QDialog::reject();
}

void frmCertificate::optLeft_Click()
{
    SetAlignment(Qt::AlignLeft);
}
void frmCertificate::optCenter_Click()
{
    SetAlignment(Qt::AlignHCenter);
}

// The value is in twips: at 15 twips to the pixel, 1500 puts the page's top 100 pixels above the
// viewport's.
void frmCertificate::VScroll1_Change(int value)
{
    pic2->move(pic2->x(), -px(value));
}

// Sets the opening height for a work area given in twips.
void frmCertificate::Form_Load(int workAreaTwips)
{
    // The window's outer height, its frame included, against the work area:
    // where it does not fit, the window takes the work area's height and
    // its page scrolls. The frame is the one the platform knows by now (a
    // window manager declares it only once the window shows, and the window
    // gives way to it then: FitScrollBar follows every height it takes).
    const QMargins frame = m_sizing.Frame();
    const int frameTwips = int(std::lround(twips(frame.top() + frame.bottom())));
    // resize() sets the height without the frame, so the frame comes off first: a work area of
    // 9000 with a frame of 600 leaves at most 8400 for the page.
    const int inner = std::min(int(kWindowHeight), workAreaTwips - frameTwips);
    resize(px(kWindowWidth), px(inner));
    // Qt holds back the resize event of a window that is not yet shown, and sends none if the size
    // stays the same, so the bar is fitted directly.
    FitScrollBar();
    // Where the frame does not fit, the window gives way to it.
    m_sizing.OpenAt(std::nullopt);
}

void frmCertificate::FitScrollBar()
{
    // The scroll bar stands whenever the window is lower than its page, so
    // that the page's foot can be brought into view at any height.
    if (height() >= pic2->height()) {
        // Going back to 0 moves the page to its top through VScroll1_Change. Hiding the bar alone
        // would leave a scrolled page shifted, with no means to bring it back.
        VScroll1->setValue(0);
        VScroll1->setEnabled(false);
        VScroll1->hide();
        pic1->setGeometry(0, 0, px(kPageWidth), px(kWindowHeight));
        return;
    }
    VScroll1->setMinimum(0);
    // The hidden part of the page plus a margin below it. When the window grows and the maximum
    // falls under the present value, the bar lowers its value, and the page moves down with it.
    VScroll1->setMaximum(std::max(0, int(std::lround(kPageHeight + kScrollMargin - twips(height())))));
    // The bar counts twips: an arrow moves the page a line of its text, a
    // click in the trough the height in view, as a scroll view does (a
    // step of one twip, a fifteenth of a pixel, would not move it at all).
    VScroll1->setSingleStep(std::max(1, int(std::lround(twips(fontMetrics().lineSpacing())))));
    VScroll1->setPageStep(std::max(1, int(std::lround(twips(height())))));
    VScroll1->setGeometry(px(kPageWidth), 0, px(kWindowWidth - kPageWidth), height());
    VScroll1->setEnabled(true);
    VScroll1->show();
    // The viewport gives up the bar's width, which is read after the bar has received its geometry
    // above.
    pic1->setGeometry(0, 0, width() - VScroll1->width(), height());
}

void frmCertificate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_sizing.OnShow();
}

void frmCertificate::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // A window manager reports the frame after the window showed.
    m_sizing.OnMove();
}

void frmCertificate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // FitScrollBar uses all three, so a resize that comes before they are built is passed over.
    if (VScroll1 && pic1 && pic2)
        FitScrollBar();
}

void frmCertificate::wheelEvent(QWheelEvent *event)
{
    // The wheel over the page (a caption, a field that does not scroll
    // itself, the page's ground) turns the page's scroll bar, as a scroll
    // view's does.
    if (!VScroll1 || !VScroll1->isVisible() || !VScroll1->isEnabled()) {
        QDialog::wheelEvent(event);
        return;
    }
    // sendEvent delivers at once and leaves the event with its owner; posting it would need an
    // event of its own on the heap.
    QCoreApplication::sendEvent(VScroll1, event);
}

// While the window is visible, QDialog::closeEvent goes on to reject(). Lowering the flag here
// also covers a window that is already hidden.
void frmCertificate::closeEvent(QCloseEvent *event)
{
    CertificatePrintFlag = false;
    QDialog::closeEvent(event);
}

// Escape arrives here as well. cmdPrint_Click therefore hides the window instead of ending it
// through reject() or close(), either of which would lower the flag it has just raised.
void frmCertificate::reject()
{
    CertificatePrintFlag = false;
    QDialog::reject();
}
