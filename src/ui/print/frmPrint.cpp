#include "ui/print/frmPrint.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGridModel.h"
#include "ui/print/ReportSource.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"
#include "ui/print/frmSetPrinter.h"

#include <QApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

ReportError::ReportError(const QString &cause) : std::runtime_error(cause.toStdString()), m_cause(cause) {}

namespace {
constexpr int kMaxCells = 12;
// Room kept between a fitted cell's text and its neighbour's, twips: about
// two blanks of the report's font, so that a date's blank between day and
// time never looks as wide as the gap to the next column's date.
constexpr double kCellGap = 120;

// Numeric as the alignment codes test it: a plain number in the locale's
// form (or with "." as the decimal point); dates, words and dashes are not.
bool isNumericText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale().toDouble(t, &ok);
    if (!ok)
        QLocale::c().toDouble(t, &ok);
    return ok;
}
} // namespace

frmPrint::frmPrint(const ReportRequest &request) : Request(request)
{
    const QFont f = QApplication::font();
    FontName = f.family();
    FontSize = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
}

frmPrint::~frmPrint()
{
    delete m_graph;
}

uclQtzGraph &frmPrint::qtzPrint()
{
    if (!m_graph)
        m_graph = new uclQtzGraph();
    return *m_graph;
}

// ---- column layout

void frmPrint::SetStops(ReportSurface &s, std::initializer_list<double> fractions, double width)
{
    const double w = width < 0 ? s.ScaleWidth() : width;
    size_t i = 0;
    for (double f : fractions) {
        if (i >= ColStop.size())
            ColStop.resize(i + 1, 0.0);
        // Single precision, as the stops always were.
        ColStop[i++] = double(float(w * f));
    }
}

void frmPrint::SetAlign(int code)
{
    std::fill(ColAlign.begin(), ColAlign.end(), code);
}

double frmPrint::CellX(int i, double t, const QString &text, int span) const
{
    const double s = ColStop[size_t(i)];
    const double w = ColStop[size_t(i + span)] - s;
    int code = size_t(i) < ColAlign.size() ? ColAlign[size_t(i)] : 1;
    if (code == 3)
        code = isNumericText(text) ? 2 : 1;
    else if (code == 4)
        code = (text.contains(QLatin1String("---")) || isNumericText(text)) ? 1 : 0;
    switch (code) {
    case 1:
        return s + (w - t) / 2;
    case 2:
        return s + (w - t) - 0.2 * w;
    default:
        return s;
    }
}

// ---- title and rows

QString frmPrint::TitleSuffix() const
{
    auto inParens = [](int number) {
        return QStringLiteral("  (") + modMain::LoadResText(number) + QLatin1Char(')');
    };
    switch (Request.DataType) {
    case 1:
        return QStringLiteral("  (Interval Trend)");
    case 2: {
        const bool sampling =
            Request.AlarmData && RecordVariant::toInt32(Request.AlarmData->GasBaseInfo(11)).value_or(0) == 2;
        return sampling ? QStringLiteral("  (Interval Trend)") : QStringLiteral("  (Alarm Trend)");
    }
    case 3:
        return QStringLiteral("  (Calibration History)");
    case 4:
        return QStringLiteral("  (Last Calibration)");
    case 5:
        return QStringLiteral("  (Alarm Event)");
    case 6:
        return QStringLiteral("  (Trouble Event)");
    case 7:
        return QStringLiteral("  (Power Event)");
    case 8:
        return QStringLiteral("  (Sensor History)");
    case 9:
        return QStringLiteral("  (Bar Hole)");
    case 10:
        return QStringLiteral("  (Bump Test)");
    case 11:
        return inParens(5679);
    case 12:
        return QStringLiteral("  (Last Bump Test)");
    case 13:
        return inParens(5720);
    case 14:
        return QStringLiteral("  (Setting Event)");
    case 16:
        return inParens(5689);
    default:
        return {};
    }
}

void frmPrint::PrintTitle(ReportSurface &s)
{
    s.ForeColor = Qt::black;
    if (s.IsPrinter())
        s.SetFontName(FontName);
    s.SetFontSize(12);
    s.SetFontBold(true);
    if (Request.DataType == ReportKind::Certificate) {
        const QString text = QStringLiteral("CALIBRATION REPORT");
        s.CurrentX = (s.ScaleWidth() - s.TextWidth(text)) / 2;
        s.CurrentY = 1200;
        s.Print(text);
        return;
    }
    s.CurrentX = 0.02 * s.ScaleWidth() + 10;
    s.CurrentY = 0.02 * s.ScaleHeight() + 10;
    s.Print(QStringLiteral("MORVEX Data Logger"));
    s.Print(TitleSuffix());
    s.SetFontSize(9);
    const QString date = modMain::FormatDateTimeText(OaDate::now(), QStringLiteral("General Date"));
    s.CurrentX = s.ScaleWidth() - s.TextWidth(date) - 300;
    s.Print(date, true);
    s.SetFontBold(false);
}

void frmPrint::PrintRow(ReportSurface &s, const QStringList &cells, int joinFrom)
{
    if (!s.IsPrinter() || cells.isEmpty())
        return;
    const double h = double(float(1.1 * s.TextHeight(QStringLiteral("W"))));
    // A row wider than the twelve cells the stops describe still prints: its
    // cells share the width from the first stop to the right edge.
    std::vector<double> savedStops;
    std::vector<int> savedAlign;
    if (cells.size() > kMaxCells) {
        savedStops = ColStop;
        savedAlign = ColAlign;
        const double left = ColStop[0];
        const double step = (s.ScaleWidth() - left) / cells.size();
        ColStop.assign(size_t(cells.size()) + 1, 0.0);
        for (int i = 0; i <= cells.size(); ++i)
            ColStop[size_t(i)] = left + step * i;
        ColAlign.resize(size_t(cells.size()), savedAlign.empty() ? 1 : savedAlign.back());
    }
    s.CurrentX = ColStop[0];
    const double top = s.CurrentY;
    const QFont font = s.Font();
    for (int i = 0; i < cells.size();) {
        const QString &text = cells[i];
        // Cells from joinFrom on that repeat one text too wide for one of
        // them (an event of the whole instrument, a station ID change with
        // the new ID, in every gas column of its row) print it once across
        // them at the row's size, so that it reads as one text instead of a
        // row of tiny copies.
        int span = 1;
        if (joinFrom >= 0 && i >= joinFrom && size_t(i) + 1 < ColStop.size() &&
            s.TextWidth(text) > ColStop[size_t(i) + 1] - ColStop[size_t(i)] - kCellGap)
            while (i + span < cells.size() && size_t(i + span) + 1 < ColStop.size() &&
                   cells[i + span] == text)
                ++span;
        // A last cell whose right stop the routine left behind it (the
        // setting table's value) is bounded by the page alone: it is not fitted.
        const bool fitted = FitCells && i >= FitFromCell && size_t(i + span) < ColStop.size() &&
                            ColStop[size_t(i + span)] > ColStop[size_t(i)];
        // A fitted text ends the gap before the next stop, where a
        // left-aligned neighbour begins, and never reaches over its own stop
        // into its left neighbour; only the first cell has the margin to its
        // left and may use it, so that a row number in a narrow first column
        // keeps a readable size.
        const double left = i == 0 ? 0.0 : ColStop[size_t(i)];
        const double end = fitted ? ColStop[size_t(i + span)] - kCellGap : 0.0;
        if (fitted)
            s.FitFontTo(text, end - left);
        const double width = s.TextWidth(text);
        double x = CellX(i, width, text, span);
        if (fitted)
            x = std::max(std::min(x, end - width), left);
        s.CurrentX = x;
        s.CurrentY = top;
        s.Print(text);
        if (s.Font() != font)
            s.SetFont(font);
        i += span;
    }
    s.CurrentY = top + h;
    if (!savedStops.empty()) {
        ColStop = std::move(savedStops);
        ColAlign = std::move(savedAlign);
    }
}

void frmPrint::PrintGridRow(ReportSurface &s, const VsGridModel &grid, int row, int firstCol, int lastCol,
                            int joinFrom)
{
    QStringList cells;
    for (int c = firstCol; c <= lastCol; ++c)
        if (!grid.ColHidden(c))
            cells.append(grid.TextMatrix(row, c));
    if (!cells.isEmpty())
        PrintRow(s, cells, joinFrom);
}

void frmPrint::Rule(ReportSurface &s, int width)
{
    s.DrawWidth = width;
    s.CurrentX = 0;
    const double y = s.CurrentY + 30;
    s.Line(0, y, s.ScaleWidth(), y, Qt::black);
}

// ---- sources

const VsGridModel &frmPrint::grid(bool mainWindow, int which, const char *name) const
{
    ReportSource *source = mainWindow && Request.MainWindow ? Request.MainWindow : Request.frmObj;
    const VsGridModel *g = source ? source->ReportGrid(ReportSource::Grid(which)) : nullptr;
    if (!g)
        throw ReportError(modMain::LoadResText(ReportTexts::kNoGrid, QLatin1String(name)));
    return *g;
}

// ---- the print command from the title on

void frmPrint::PrintBody(ReportSurface &s)
{
    PrintTitle(s);
    const int kind = Request.DataType;
    if (Request.PrintType != 0) {
        if (kind == 1 || kind == 2)
            PrintReportHeader(s);
        PrintGraph(s);
        return;
    }
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 10:
    case 11:
    case 13:
    case 14:
    case 16:
        PrintReportHeader(s);
        PrintGridTable(s);
        break;
    case 9:
        PrintReportHeader(s);
        break;
    case 4:
        PrintLastCalibration(s);
        break;
    case 12:
        PrintLastBumpTest(s);
        break;
    case 15:
        PrintCertificate(s);
        break;
    default:
        PrintEventLists(s);
        break;
    }
}

void frmPrint::PrintCertificate(ReportSurface &s)
{
    QString error;
    if (!Request.frmObj)
        throw ReportError(modMain::LoadResText(ReportTexts::kNoReport));
    if (!Request.frmObj->PrintCertificatePage(s, &error))
        throw ReportError(error);
}

void frmPrint::FindPrinterIndex()
{
    const int index = PrinterList::FindCurrentIndex();
    if (index >= 0)
        SavedPrinter = index;
}
