#pragma once
// Every message box of the program goes through here, so that tests answer
// them instead of a person and no test ever waits on a modal window.
//
// A box that only tells (its one button OK) while an operation of the program
// runs is shown without waiting for its OK. The operation waits for the
// instrument in an event loop of its own; a box waiting for its OK runs
// another loop above it, and the operation could not go on before the OK,
// whatever the instrument answered meanwhile. A box that asks (Yes/No) still
// waits: its caller needs the answer; so does any box said inside a modal
// window (its own loop stands above the operation's already).

#include <QMessageBox>
#include <functional>

namespace MsgBox {

struct Request {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};
using Handler = std::function<QMessageBox::StandardButton(const Request &)>;

// Shows the box (or asks the installed handler) and returns the button chosen;
// a box that only tells, shown while an operation runs, returns Ok at once and
// stays on screen until its OK.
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
// Whether an operation runs now (the main window's: one holds the link);
// empty: none ever does.
void SetOperationRunning(std::function<bool()> running);

} // namespace MsgBox
