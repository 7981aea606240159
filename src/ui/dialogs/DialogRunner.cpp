/*
 * Sends each dialog to one shared handler if set, otherwise to its own modal loop, returning the
 * result code.
 */
#include "ui/dialogs/DialogRunner.h"

#include <QDialog>

namespace DialogRunner {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

int Exec(QDialog &dialog)
{
    if (handler())
        return handler()(dialog);
    return dialog.exec();
}

void SetHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace DialogRunner
