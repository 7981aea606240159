#pragma once
// A command button whose caption wraps onto further lines when the button is
// narrower than its text: the menu column is only 0.12 of the window wide.

#include <QPushButton>

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override;
};
