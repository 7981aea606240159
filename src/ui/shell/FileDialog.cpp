/*
 * Saving and opening take the same path: a handler installed for that kind answers alone, and only
 * without one is a modal QFileDialog filled from the request and run. The two handlers are
 * separate statics, so replacing one leaves the other dialog real.
 */
#include "ui/shell/FileDialog.h"

#include <QFileDialog>

namespace FileDialog {
namespace {
SaveHandler &handler()
{
    // Starts as an empty function, which tests false, so the real dialog runs until a handler is
    // set.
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
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // For "csv file (*.csv);;All (*)" 2 selects at(1), "All (*)"; 0 or 3 fails the check and
    // leaves the dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    dialog.selectFile(request.proposedPath);
    // Overwrite is asked by the dialog itself unless the caller asks; a name
    // typed without an extension is used as typed.
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Cancel has returned already and leaves the caller's value as it was; a filter not found
    // gives -1 + 1 = 0.
    if (request.chosenFilter)
        *request.chosenFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

void SetSaveHandler(SaveHandler h)
{
    handler() = std::move(h);
}

namespace {
SaveHandler &openHandler()
{
    static SaveHandler h;
    return h;
}
} // namespace

QString GetOpenFileName(QWidget *parent, const SaveRequest &request)
{
    if (openHandler())
        return openHandler()(request);
    QFileDialog dialog(parent, request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Takes only a file that exists, where AnyFile also takes a new name.
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    dialog.selectFile(request.proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetOpenHandler(SaveHandler h)
{
    openHandler() = std::move(h);
}

} // namespace FileDialog
