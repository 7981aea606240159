#pragma once
// The report window: it carries one print request and the column layout the
// row printers share, and draws each report kind on a print surface. It is
// never shown. Every routine draws from the surface's print position down,
// starts new pages itself and throws ReportError with the cause of a failure;
// ReportPrint turns that into an aborted job and a message.

#include "ui/print/ReportPrint.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

class ReportSurface;
class VsGridModel;
class uclQtzGraph;

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &cause);
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};

class frmPrint {
public:
    explicit frmPrint(const ReportRequest &request);
    ~frmPrint();
    frmPrint(const frmPrint &) = delete;
    frmPrint &operator=(const frmPrint &) = delete;

    ReportRequest Request;

    // Column stops (twips) and alignment codes of the row printers: cell i
    // lies between stop i and stop i + 1 and is placed by code i. A routine
    // sets the stops it needs; the others keep what was there before.
    std::vector<double> ColStop = std::vector<double>(13, 0.0);
    std::vector<int> ColAlign = std::vector<int>(12, 0);
    // Cells whose text is wider than the cell print in a smaller font that
    // fits it, and every fitted text keeps a gap of two blanks before the
    // next cell's stop: for rows whose fixed columns hold dates, IDs, long
    // captions or event texts (the summary's gas columns, the tables of
    // trends, histories, snapshots, leak checks and setting events, the
    // event lists). Off where a text spills into an empty neighbour cell by
    // design (labels of the identity blocks). Cells before FitFromCell keep
    // the row's font: the trend tables' narrow number column spills into the
    // margin at the row's size.
    bool FitCells = false;
    int FitFromCell = 0;
    // Sets FitCells (and the first fitted cell) for the rows printed while it
    // lives and puts both back after.
    class FittedCells {
    public:
        explicit FittedCells(frmPrint &report, bool on = true, int fromCell = 0)
            : m_report(report), m_saved(report.FitCells), m_savedFrom(report.FitFromCell)
        {
            m_report.FitCells = on;
            m_report.FitFromCell = fromCell;
        }
        ~FittedCells()
        {
            m_report.FitCells = m_saved;
            m_report.FitFromCell = m_savedFrom;
        }
        FittedCells(const FittedCells &) = delete;
        FittedCells &operator=(const FittedCells &) = delete;

    private:
        frmPrint &m_report;
        bool m_saved;
        int m_savedFrom;
    };
    // The printer that was current when the request began: its index in the
    // printer list (PrinterList), -1 when none; it is current again after
    // the report, so the operator's choice holds for this report only.
    int SavedPrinter = -1;
    // Sets SavedPrinter to the index of the last printer in the list whose
    // device name is the current printer's; keeps it when none is.
    void FindPrinterIndex();

    // The report window's own font face and size (the application's default font).
    QString FontName;
    double FontSize = 9;

    // Steps of the print command from the title on, for one request
    // (without ending the document).
    void PrintBody(ReportSurface &s);

    // ---- page title and rows
    void PrintTitle(ReportSurface &s);
    // The title suffix of the request's kind ("  (Interval Trend)" ...).
    QString TitleSuffix() const;
    // joinFrom: the first cell (of the printed ones) from which neighbouring
    // cells that repeat one text too wide for a cell print it once across
    // them, by the first one's alignment; -1 for none.
    void PrintRow(ReportSurface &s, const QStringList &cells, int joinFrom = -1);
    void PrintGridRow(ReportSurface &s, const VsGridModel &grid, int row, int firstCol, int lastCol,
                      int joinFrom = -1);
    // Where a text of width t starts in cell i, or in the cells i to
    // i + span - 1 taken as one, by cell i's alignment code.
    double CellX(int i, double t, const QString &text, int span = 1) const;
    // The thin or thick rule 30 twips below the print position.
    void Rule(ReportSurface &s, int width);
    void BlankRow(ReportSurface &s) { PrintRow(s, {QString()}); }
    void SetStops(ReportSurface &s, std::initializer_list<double> fractions, double width = -1);
    void SetAlign(int code);

    // ---- report bodies
    void PrintReportHeader(ReportSurface &s);
    void PrintGridTable(ReportSurface &s);
    void PrintEventLists(ReportSurface &s);
    void PrintLastCalibration(ReportSurface &s);
    void PrintLastBumpTest(ReportSurface &s);
    // The calibration report window in frmObj prints its one page onto the
    // surface (no new page, no end of the document).
    void PrintCertificate(ReportSurface &s);
    // The trend graph: fills the graph control from the log and draws it
    // on the surface below the header block.
    void LoadPrintGraph(bool keepCat, bool keepIr);
    void PrintGraph(ReportSurface &s);
    uclQtzGraph &qtzPrint();

private:
    const VsGridModel &grid(bool mainWindow, int which, const char *name) const;
    void printSheet(ReportSurface &s, const VsGridModel &board);
    void sheetFont(ReportSurface &s);
    // The sheet's stops and font fitted to the board's texts.
    void fitSheet(ReportSurface &s, const VsGridModel &board);
    double m_sheetFontSize = 0; // 0: the sheet's own size
    uclQtzGraph *m_graph = nullptr;
};
