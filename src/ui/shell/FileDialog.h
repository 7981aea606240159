#pragma once
// Every file dialog of the program goes through here, so that tests choose the
// file (or cancel) instead of a person and no test ever waits on a modal window.

#include <QString>

#include <functional>

class QWidget;

namespace FileDialog {

struct SaveRequest {
    QString caption;
    QString proposedPath; // folder and file name the dialog opens with
    QString filter;       // "csv file (*.csv);;All (*)"
    // The file type the dialog opens with, counted from 1 in the filter.
    int filterIndex = 1;
    // False when the caller asks its own overwrite question.
    bool confirmOverwrite = true;
    // Receives the file type chosen (counted from 1), when not null.
    int *chosenFilter = nullptr;
};
// The chosen path, or an empty text for Cancel.
using SaveHandler = std::function<QString(const SaveRequest &)>;

// Asks for a file to write. The dialog asks before an existing file is
// overwritten and accepts only a folder that exists. Empty for Cancel.
QString GetSaveFileName(QWidget *parent, const SaveRequest &request);
// Installs a handler in place of the real dialog; an empty one restores it.
void SetSaveHandler(SaveHandler handler);

// Asks for an existing file to read (the request's overwrite and chosen-type
// fields are not used). Empty for Cancel.
QString GetOpenFileName(QWidget *parent, const SaveRequest &request);
// Installs a handler in place of the real open dialog; an empty one restores it.
void SetOpenHandler(SaveHandler handler);

} // namespace FileDialog
