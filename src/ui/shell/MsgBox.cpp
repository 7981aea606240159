#include "ui/shell/MsgBox.h"

#include <QApplication>

namespace MsgBox {
namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
std::function<bool()> &operationRunning()
{
    static std::function<bool()> f;
    return f;
}
} // namespace

QMessageBox::StandardButton Show(QWidget *parent, const QString &text, const QString &title,
                                 QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (handler())
        return handler()(Request{text, title, icon, buttons});
    // Inside a modal window (a dialog's own loop already stands above the
    // operation's) the box waits as the window does: a box left standing
    // would go with a dialog that closes after it.
    if (buttons == QMessageBox::Ok && !QApplication::activeModalWidget() && operationRunning() &&
        operationRunning()()) {
        // Modeless: a box modal to the window would also shut out the
        // progress window's Cancel of the operation that runs.
        auto *box = new QMessageBox(icon, title, text, buttons, parent ? parent->window() : nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
        return QMessageBox::Ok;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void SetHandler(Handler h)
{
    handler() = std::move(h);
}

void SetOperationRunning(std::function<bool()> running)
{
    operationRunning() = std::move(running);
}

} // namespace MsgBox
