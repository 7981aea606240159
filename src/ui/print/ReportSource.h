#pragma once
// What a printed report reads of the window that asked for it: the grids the
// window shows (read by position through their models: cell text, back
// colour, hidden columns), the log it shows with its display units, and for
// the calibration report the fields of its form. The main window, the trend
// search window and the calibration report implement it, so reports print
// without a visible window and tests hand a source of their own.

#include "shared/modMainTexts.h"
#include "ui/print/ReportTexts.h"

#include <QString>

class BrowseDatasType;
class ReportSurface;
class VsGridModel;

class ReportSource {
public:
    virtual ~ReportSource() = default;

    // The grids a report copies. Summary and Browse are the log's summary
    // and table ("vfgSummary", "vfgBrowse"); the history boards are the main
    // window's ("vfgHistory", "vfgBumpHistory").
    enum class Grid { Summary, Browse, CalHistory, BumpHistory };
    // The grid's model as the window filled it; nullptr when the window has no such grid.
    virtual const VsGridModel *ReportGrid(Grid which) const = 0;

    // The log the window shows (the selection record with the loaded log
    // object of its kind); nullptr when the window shows none.
    virtual const BrowseDatasType *ReportLog() const { return nullptr; }
    // The range codes the window's graph shows the combustible gas in
    // (-10131 %LEL, -10132 ppm, -10133 vol%) and the dual-range gas in
    // (-10131 its second range, anything else its first).
    virtual qint16 ReportUnitCat() const { return -10132; }
    virtual qint16 ReportUnitIr() const { return -10131; }
    // Whether the window shows its graph (graph printing) rather than its table.
    virtual bool ReportShowsGraph() const { return false; }

    // The calibration report page: the form draws itself on the surface below
    // the page title. False with the cause in *error stops the job; the
    // default has no page to print.
    virtual bool PrintCertificatePage(ReportSurface &surface, QString *error)
    {
        (void)surface;
        if (error)
            *error = modMain::LoadResText(ReportTexts::kNoReportPage);
        return false;
    }
};
