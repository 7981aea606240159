/*
 * Runs a small modal window with a prompt, a password box and two buttons, and hands each press
 * with the typed text to a PasswordSteps object, which decides what follows. The outcome comes
 * back through one routine that can show a message, clear the box or close the window, and that
 * refreshes the texts in between. Places are worked out in twips by one layout function and turned
 * into pixels again on each resize, with line heights that follow the font in force.
 */
#include "ui/dialogs/frmPassword.h"

#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

frmPassword::frmPassword(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    lblPass = new QLabel(this);
    txtPass = new QLineEdit(this);
    txtPass->setEchoMode(QLineEdit::Password);
    for (int i = 0; i < 2; ++i)
        cmdPass[size_t(i)] = new QPushButton(this);
    cmdPass[0]->setDefault(true); // Enter presses "Continue"
    cmdPass[0]->setAutoDefault(true);
    cmdPass[1]->setAutoDefault(false);
    connect(cmdPass[0], &QPushButton::clicked, this, &frmPassword::pressContinue);
    connect(cmdPass[1], &QPushButton::clicked, this, &frmPassword::pressChange);

    // The font goes on before anything is measured, because fitToTexts takes its sizes from the
    // font in force. The last call to arrange is needed as well: a window not yet shown gets no
    // resize event until it is.
    modMain::ApplyAppFont(this);
    showTexts();
    txtPass->clear();
    const int width = modMain::TwipsToPixels(kDesignWidth, this);
    resize(width, modMain::TwipsToPixels(LayoutFor(kDesignWidth).windowHeight, this));
    fitToTexts();
    arrange();
}

void frmPassword::fitToTexts()
{
    // The design's sizes unless the font in force (any family, the one the
    // platform gives under the user's locale) draws the texts larger: the
    // lines as high as the font's line, the buttons as wide as their
    // captions, the window as wide as the prompt and the two buttons.
    const auto twips = [this](int pixels) { return int(std::ceil(modMain::PixelsToTwips(pixels, this))); };
    const int line = twips(fontMetrics().height());
    // The box and the buttons keep the design's room around their line.
    constexpr int kAroundLine = kBoxHeight - kLabelHeight;
    // With a line of 300 twips the label grows to 300 and the box and buttons to 420 (300 + 372 -
    // 252). A line of 252 or less keeps the design's sizes.
    m_labelHeight = std::max(kLabelHeight, line);
    m_boxHeight = std::max(kBoxHeight, line + kAroundLine);
    m_buttonHeight = std::max(kButtonHeight, line + kAroundLine);
    // Continue is half the width less 60, Change the other half.
    const int need = std::max({kDesignWidth, twips(lblPass->sizeHint().width()),
                               2 * (twips(cmdPass[0]->sizeHint().width()) + 60),
                               2 * twips(cmdPass[1]->sizeHint().width())});
    const Layout l = LayoutFor(need, m_labelHeight, m_boxHeight, m_buttonHeight);
    const int w = modMain::TwipsToPixels(need, this), h = modMain::TwipsToPixels(l.windowHeight, this);
    // The window only grows here, so a step with shorter texts keeps the size an earlier one
    // needed.
    if (w > width() || h > height())
        resize(std::max(w, width()), std::max(h, height()));
}

bool frmPassword::Ask(QWidget *parent)
{
    // Cleared first, so that a yes left from an earlier call cannot be read as the answer to this
    // one.
    modSettings::PasswordAccepted = false;
    frmPassword window(parent);
    window.exec();
    return modSettings::PasswordAccepted;
}

// At the design sizes (width 4365) the box starts at 252 and the buttons at 252 + 372 + 60 = 684.
// Continue is 4365 / 2 - 60 = 2122 wide, Change starts at 2182, and the window height is (684 +
// 372) * 1.4 = 1478 after rounding.
frmPassword::Layout frmPassword::LayoutFor(int innerWidth, int labelHeight, int boxHeight, int buttonHeight)
{
    Layout l;
    l.label = QRect(0, 0, innerWidth, labelHeight);
    l.box = QRect(0, l.label.height(), innerWidth, boxHeight);
    const int buttonTop = l.box.top() + l.box.height() + 60;
    l.continueButton = QRect(0, buttonTop, innerWidth / 2 - 60, buttonHeight);
    l.changeButton = QRect(innerWidth / 2, buttonTop, innerWidth / 2, buttonHeight);
    l.windowHeight = int(std::lround((buttonTop + buttonHeight) * 1.4));
    return l;
}

void frmPassword::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrange();
}

void frmPassword::arrange()
{
    const int innerTwips = int(std::lround(modMain::PixelsToTwips(width(), this)));
    const Layout l = LayoutFor(innerTwips, m_labelHeight, m_boxHeight, m_buttonHeight);
    auto place = [this](QWidget *w, const QRect &r) {
        w->setGeometry(modMain::TwipsToPixels(r.x(), this), modMain::TwipsToPixels(r.y(), this),
                       modMain::TwipsToPixels(r.width(), this), modMain::TwipsToPixels(r.height(), this));
    };
    place(lblPass, l.label);
    place(txtPass, l.box);
    place(cmdPass[0], l.continueButton);
    place(cmdPass[1], l.changeButton);
}

void frmPassword::showTexts()
{
    lblPass->setText(m_steps.prompt());
    cmdPass[0]->setText(m_steps.continueCaption());
    cmdPass[1]->setText(m_steps.changeCaption());
}

void frmPassword::pressContinue()
{
    apply(m_steps.pressContinue(txtPass->text()));
}

void frmPassword::pressChange()
{
    apply(m_steps.pressChange(txtPass->text()));
}

// The message comes first and blocks until it is answered, so the old prompt stays visible behind
// it. The texts are set before the size is fitted to them, and closing comes last.
void frmPassword::apply(const PasswordSteps::Outcome &outcome)
{
    if (outcome.message.text != 0)
        MsgBox::Show(this, modMain::LoadResText(outcome.message.text),
                     modMain::LoadResText(outcome.message.title), QMessageBox::Ok,
                     outcome.message.error ? QMessageBox::Critical : QMessageBox::Information);
    if (outcome.clearBox)
        txtPass->clear();
    showTexts();
    fitToTexts();
    if (outcome.focusBox)
        txtPass->setFocus();
    if (outcome.close)
        accept();
}
