#pragma once
// The password window: asks for the program password before stored logs or
// history rows are deleted, and lets the operator change it in four steps.
// What the buttons do lives in PasswordSteps; this window mirrors its texts,
// shows its messages and closes when told.

#include "shared/PasswordSteps.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // Clears PasswordAccepted, shows the window modally and tells whether the
    // program password was entered.
    static bool Ask(QWidget *parent);

    // The layout of the design, in twips, for an inner width: the label, the
    // box and the two buttons side by side, and the window height that fits.
    struct Layout {
        QRect label, box, continueButton, changeButton;
        int windowHeight = 0;
    };
    static Layout LayoutFor(int innerWidth, int labelHeight = kLabelHeight, int boxHeight = kBoxHeight,
                            int buttonHeight = kButtonHeight);

    QLabel *lblPass = nullptr;
    QLineEdit *txtPass = nullptr;
    std::array<QPushButton *, 2> cmdPass{};

    // Design sizes, twips.
    static constexpr int kDesignWidth = 4365;
    static constexpr int kLabelHeight = 252;
    static constexpr int kBoxHeight = 372;
    static constexpr int kButtonHeight = 372;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressContinue();
    void pressChange();
    void apply(const PasswordSteps::Outcome &outcome);
    void showTexts();
    void arrange();
    void fitToTexts();

    PasswordSteps m_steps;
    int m_labelHeight = kLabelHeight, m_boxHeight = kBoxHeight, m_buttonHeight = kButtonHeight;
};
