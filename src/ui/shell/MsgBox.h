#pragma once
// Every message box of the program goes through here, so that tests answer
// them instead of a person and no test ever waits on a modal window.

#include <QMessageBox>
#include <functional>

namespace MsgBox {

struct Request {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};
using Handler = std::function<QMessageBox::StandardButton(const Request &)>;

// Shows the box (or asks the installed handler) and returns the button chosen.
QMessageBox::StandardButton Show(QWidget *parent, const QString &text, const QString &title,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::Icon icon = QMessageBox::NoIcon);
// The text as the box lays it out: a Japanese paragraph may break between
// any two characters, so its last line could hold a piece of a word alone
// (「い。」); the kana that end each paragraph, with the character before
// them and the closing marks, are joined so that they move to a line
// together. Joined with word joiners, which draw nothing.
QString KeepEndsWhole(const QString &text);
// Installs a handler in place of the real box; an empty one restores the box.
void SetHandler(Handler handler);

} // namespace MsgBox
