#pragma once
// What the log navigator asks of the window around it: the program password,
// message boxes, the detail preview and the log browse panel (which other
// panels own), the menu buttons and the information box. The main window
// implements it; tests implement it to answer and record without a display.

#include <QMessageBox>
#include <QString>

class LogNavigatorHost {
public:
    virtual ~LogNavigatorHost() = default;

    // The program password dialog; true when the password was entered.
    // Without an answer nothing is deleted.
    virtual bool AskPassword() = 0;
    virtual QMessageBox::StandardButton Ask(const QString &text, const QString &title,
                                            QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) = 0;
    // The detail preview of a list entry (a log's Property/Value grid).
    virtual void ShowDetailPreview(const QString &key, const QString &model)
    {
        (void)key;
        (void)model;
    }
    // The preview of a folder entry or an empty folder: "Property"/"Value",
    // "Type"/"Folder".
    virtual void ShowFolderPlaceholder() {}
    // The preview emptied: its headings alone (the log it showed is gone).
    virtual void ClearDetailPreview() {}
    // Loads the selected log and shows the log browse panel.
    virtual void OpenSelectedLog() {}
    // The left menu buttons, disabled while the tree is regrouped.
    virtual void SetMenuEnabled(bool enabled) { (void)enabled; }
    // A failure line for the operator (information box, red).
    virtual void ReportFailure(const QString &text) { (void)text; }
};
