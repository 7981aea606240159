#pragma once
// What the log navigator asks of the window around it: the program password,
// message boxes, the detail preview and the log browse panel (which other
// panels own), the menu buttons and the information box. The main window
// implements it; tests implement it to answer and record without a display.

#include <QMessageBox>
#include <QString>

class CheckWaitHost;
class LinkHold;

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
    // The one record of which operation holds the program: a deletion holds
    // it from its password to its end, so nothing else (an automatic run, a
    // store, another deletion) runs inside it. Every host has one: a
    // deletion never runs unheld.
    virtual LinkHold &OperationHold() = 0;
    // The program's end, for a deletion's wait for the check of the log
    // database.
    virtual CheckWaitHost &WaitHost() = 0;
};
