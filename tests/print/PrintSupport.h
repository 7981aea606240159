#pragma once
// What the report printing tests share: a report source over grids filled by
// the test, grid builders, and PDF output read back with poppler's tools.

#include "records/clsAlarm.h"
#include "support/PdfText.h"
#include "ui/grid/VsGridModel.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/ReportSource.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"

#include <QProcess>
#include <QStringList>

#include <map>
#include <memory>

namespace printtest {

// A window with the grids the test filled.
class GridSource : public ReportSource {
public:
    VsGridModel &grid(Grid which)
    {
        auto &g = m_grids[which];
        if (!g)
            g = std::make_unique<VsGridModel>();
        return *g;
    }
    const VsGridModel *ReportGrid(Grid which) const override
    {
        auto it = m_grids.find(which);
        return it == m_grids.end() ? nullptr : it->second.get();
    }

private:
    std::map<Grid, std::unique_ptr<VsGridModel>> m_grids;
};

// An alarm trend's table of samples (one a minute of the day, the CO value
// counting up to the cycle and over again) and its summary, in a source
// window, with the log the report's header reads.
struct AlarmTableWindow : GridSource {
    AlarmTableWindow(int samples, const QString &day, int cycle, const QString &name);
    ReportRequest request()
    {
        ReportRequest r;
        r.DataType = 2;
        r.AlarmData = log;
        r.frmObj = this;
        return r;
    }
    std::shared_ptr<clsAlarm> log = std::make_shared<clsAlarm>();
};

// Sets the grid to rows x cols with row 0 fixed and the rows' texts
// ("|"-separated, one string per row).
inline void fill(VsGridModel &g, const QStringList &rows)
{
    int cols = 0;
    for (const QString &r : rows)
        cols = std::max<int>(cols, int(r.split(QLatin1Char('|')).size()));
    g.setRows(int(rows.size()));
    g.setCols(cols);
    g.setFixedRows(1);
    for (int r = 0; r < rows.size(); ++r)
        g.setRowTexts(r, 0, rows[r].split(QLatin1Char('|')));
}

inline AlarmTableWindow::AlarmTableWindow(int samples, const QString &day, int cycle, const QString &name)
{
    QStringList rows{QStringLiteral(
        "No|Date/Time|CO(500ppm)|----(---)|----(---)|----(---)|----(---)|----(---)|Temperature")};
    for (int i = 1; i <= samples; ++i)
        rows << QStringLiteral("%1|%2 %3|%4||||||21")
                    .arg(i)
                    .arg(day)
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i % cycle);
    fill(grid(Grid::Browse), rows);
    for (int c = 3; c <= 7; ++c)
        grid(Grid::Browse).setColHidden(c, true);
    VsGridModel &sum = grid(Grid::Summary);
    sum.setRows(13);
    sum.setCols(8);
    sum.setRowTexts(8, 0, {"Gas(FullScale)", "CO(500ppm)", "----(---)"});
    sum.setRowTexts(9, 0, {"Warning", "25"});
    sum.setRowTexts(10, 0, {"Alarm", "50"});
    sum.setRowTexts(11, 0, {"STEL", "100"});
    sum.setRowTexts(12, 0, {"TWA", "25"});
    sum.setColHidden(2, true);
    log->setGasBaseInfo(0, name);
    log->setDataCount(samples);
}

// The text of every page of a PDF (pdftotext, pages split on form feeds).
inline QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = foldLigatures(QString::fromUtf8(p.readAllStandardOutput())).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "Landscape" or "Portrait" and the page count, from pdfinfo.
struct PdfInfo {
    int pages = 0;
    bool landscape = false;
};
inline PdfInfo pdfInfo(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    PdfInfo info;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            info.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:"))) {
            // "Page size:      841.89 x 595.276 pts (A4)"
            const QStringList parts = line.mid(10).trimmed().split(QLatin1Char(' '));
            if (parts.size() >= 3)
                info.landscape = parts[0].toDouble() > parts[2].toDouble();
        }
    }
    return info;
}

// A print from the running window answered here: no printer is installed,
// so the choice offers the PDF file, whose path the test sets in pdfPath;
// every message box is recorded and answered OK.
class PdfPrintSeams {
public:
    PdfPrintSeams()
    {
        PrinterList::SetInstalledForTest(QStringList{});
        frmSetPrinter::SetHandler([](const QStringList &names, int) { return int(names.size()) - 1; });
        FileDialog::SetSaveHandler([this](const FileDialog::SaveRequest &) { return pdfPath; });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    ~PdfPrintSeams()
    {
        frmSetPrinter::SetHandler({});
        FileDialog::SetSaveHandler({});
        MsgBox::SetHandler({});
        PrinterList::SetInstalledForTest(std::nullopt);
    }
    PdfPrintSeams(const PdfPrintSeams &) = delete;
    PdfPrintSeams &operator=(const PdfPrintSeams &) = delete;

    QString pdfPath;
    QStringList messages;
};

} // namespace printtest
