#pragma once
// The calibration report window: the report as a page of bordered cells
// (fixed captions, value labels, the result table of six gases and the
// operator's seven texts), the alignment choice and Print and Close. It only
// shows and edits; the report command fills it, shows it modally and stores
// the report when it was closed by Print. For printing it is the report
// source: the page routine reads its controls by name.

#include "ui/print/ReportSource.h"
#include "ui/report/CertificateFields.h"
#include "ui/shell/WindowSizing.h"

#include <QDialog>
#include <QTextEdit>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// A multi-line box with a maximum length counted as the report stores the
// text (a line break is CR LF, two characters); typing or pasting past it
// drops what does not fit at the cursor.
class CertTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit CertTextBox(QWidget *parent = nullptr);
    // 0: no limit. A text longer already stays until it is edited.
    void setMaxLength(int n) { m_maxLength = n; }
    int maxLength() const { return m_maxLength; }
    // The text with CR LF line breaks, and back.
    QString Text() const;
    void setText(const QString &crlfText);
    void setTextAlignment(Qt::Alignment a);
    // The length of a text as stored: CR LF counts two.
    static int StoredLength(const QString &plain);

private:
    void enforce();
    int m_maxLength = 0;
    bool m_enforcing = false;
};

class frmCertificate : public QDialog, public ReportSource {
    Q_OBJECT
public:
    explicit frmCertificate(QWidget *parent = nullptr);

    // Design sizes in twips.
    static constexpr int kWindowWidth = 12450;
    static constexpr int kWindowHeight = 10680;
    static constexpr int kPageWidth = 12135;
    static constexpr int kPageHeight = 10650;
    // Space the window keeps below the scroll bar.
    static constexpr int kScrollMargin = 650;
    // The maximum lengths the report sets on its text boxes.
    static constexpr int kNameLength = 116, kAddressLength = 116, kStandardLength = 116, kTraceLength = 174,
                         kEnvironmentLength = 174, kObservationsLength = 291, kExecutorLength = 26;

    // Shows the fields in the controls (captions, values, texts, alignment).
    void SetFields(const CertificateFields &fields);
    // The controls as they stand now.
    CertificateFields Fields() const;
    // The maximum lengths of the seven text boxes.
    void SetMaxLengths();

    // Set by Print; cleared by Close and by closing the window.
    bool CertificatePrintFlag = false;

    // ---- the report source: the page is this window's content
    const VsGridModel *ReportGrid(Grid which) const override;
    bool PrintCertificatePage(ReportSurface &surface, QString *error) override;

    // ---- controls, named as the report's page reads them
    QWidget *pic1 = nullptr;
    QWidget *pic2 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optLeft = nullptr, *optCenter = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;
    std::array<QLabel *, 11> Label2{};
    std::array<QLabel *, 5> Label3{};
    std::array<QLabel *, 6> Label4{};
    QLabel *lblDate_val = nullptr, *lblNumber_val = nullptr, *lblSerial_val = nullptr, *lblManu_val = nullptr,
           *lblModel_val = nullptr, *lblStation_val = nullptr, *lblUser_val = nullptr;
    std::array<QLabel *, 6> lblGas{}, lblGasRange{}, lblGasCons{}, lblGasBefore{}, lblGasAfter{}, lblResult{};
    CertTextBox *txtLABO_NAME = nullptr, *txtLABO_ADR = nullptr, *txtSTD = nullptr, *txtTRACE = nullptr,
                *txtENV = nullptr, *txtOBSERV = nullptr;
    QLineEdit *txtEXEC = nullptr;

    // ---- handlers
    // Print: when a text would not print whole the operator is asked first;
    // then the flag is set and the modal display ends (the window stays for
    // the printer).
    void cmdPrint_Click();
    void cmdClose_Click();
    void optLeft_Click();
    void optCenter_Click();
    void VScroll1_Change(int value);
    // The load: the window's height against the desktop's work area. The
    // window's height is its outer one, its frame included (as the main
    // window's): it opens with its frame inside the work area, placed again
    // once a window manager has framed it. At any height lower than its page
    // the scroll bar stands, reaching the page's foot.
    void Form_Load(int workAreaTwips);

    int px(double twips) const;
    double twips(int pixels) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    WindowSizing m_sizing{*this};
    void BuildControls();
    void LayoutPage();
    void FitScrollBar();
    void SetAlignment(Qt::Alignment a);
    std::array<CertTextBox *, 6> Boxes() const;
};
