#pragma once
// What the log browse panel asks of the window around it: the view state the
// windows share (the selected log, the table's and the graph's units), the
// information box, the current instrument's channels and the layout pass,
// and the windows the panel opens (trend search, calibration report).

#include "shared/OaDate.h"

#include <QString>

#include <array>

class frmUpload;
struct ViewState;

// The alarm trend found around an event the operator pressed, handed to the
// trend search window together with what that window takes over from the
// browse panel (model, graph units, view choice and series boxes).
struct TrendSearchRequest {
    qint64 seqNo = 0;                    // Log_head SeqNo of the alarm trend found
    int kind = 2;                        // the log kind to show: always an alarm trend
    OaDate eventTime;                    // the time of the event pressed
    QString modelName;                   // the browsed log's model
    qint16 unitIr = -10131;              // the browse graph's IR range code
    qint16 unitCat = -10132;             // the browse graph's CAT range code
    bool tableChosen = true;             // the panel's Table option
    bool graphChosen = false;            // the panel's Graph option
    std::array<bool, 8> seriesChecked{}; // series boxes: six gases, temperature, events
    bool summaryShown = false;           // the panel's summary grid is visible
};

class BrowsePanelHost {
public:
    virtual ~BrowsePanelHost() = default;
    virtual ViewState &State() = 0;
    // A failed load, for the operator (the panel shows what it could load).
    virtual void ReportBrowseFailure(const QString &text) { (void)text; }
    // Whether the current instrument's gas slot is enabled.
    virtual bool CurrentGasEnabled(int slot)
    {
        (void)slot;
        return false;
    }
    // The window's layout pass (table or graph by the panel's options).
    virtual void LayoutBrowse() {}
    // The operator has hidden the summary: the height the window took for the
    // graph under it is no longer needed.
    virtual void SummaryHidden() {}
    // Shows the trend search window for the alarm trend found, modally: the
    // call returns when the operator has closed it.
    virtual void OpenTrendSearch(const TrendSearchRequest &request) { (void)request; }
    // The Report command of a calibration group: ViewState::CertificateRow
    // holds the group's before row of the browse table when this is called.
    virtual void OpenCalibrationReport(qint64 beforeRow) { (void)beforeRow; }
    // The left menu's Data command (the log tree and list rebuilt and shown).
    virtual void ShowDataPanel() {}
    // The progress window that shows while a Data Sample file is written
    // or a report printed; none by default.
    virtual frmUpload *WritingWindow() { return nullptr; }
    // Locks the window's commands that would start other work (a download,
    // the settings, the program's end) while a print runs, and gives each
    // back the state it had.
    virtual void LockCommands() {}
    virtual void RestoreCommands() {}
};
