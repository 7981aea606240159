#include "ui/shell/MsgBox.h"

namespace MsgBox {
namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

QMessageBox::StandardButton Show(QWidget *parent, const QString &text, const QString &title,
                                 QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (handler())
        return handler()(Request{text, title, icon, buttons});
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void SetHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MsgBox
