#pragma once
// What the log browse panel asks of the window around it: the view state the
// windows share (the selected log, the table's and the graph's units), the
// information box, the current instrument's channels and the layout pass.

#include <QString>

struct ViewState;

class BrowsePanelHost {
public:
    virtual ~BrowsePanelHost() = default;
    virtual ViewState &State() = 0;
    // A failed load, for the operator (the panel shows what it could load).
    virtual void ReportBrowseFailure(const QString &text) { (void)text; }
    // Whether the current instrument's gas slot is enabled.
    virtual bool CurrentGasEnabled(int slot) { (void)slot; return false; }
    // The window's layout pass (table or graph by the panel's options).
    virtual void LayoutBrowse() {}
};
