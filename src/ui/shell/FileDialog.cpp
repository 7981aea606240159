#include "ui/shell/FileDialog.h"

#include <QFileDialog>

namespace FileDialog {
namespace {
SaveHandler &handler()
{
    static SaveHandler h;
    return h;
}
} // namespace

QString GetSaveFileName(QWidget *parent, const SaveRequest &request)
{
    if (handler())
        return handler()(request);
    QFileDialog dialog(parent, request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.selectFile(request.proposedPath);
    // Overwrite is asked by the dialog itself (its default); a name typed
    // without an extension is used as typed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetSaveHandler(SaveHandler h)
{
    handler() = std::move(h);
}

} // namespace FileDialog
