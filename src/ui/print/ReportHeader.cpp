// The Property/Value block that opens every printed report of a stored log:
// the log's identity rows and, for trends, the per-gas rows of the summary.

#include "ui/print/frmPrint.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGridModel.h"
#include "ui/print/ReportSource.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"

namespace {

QString headText(int number)
{
    return modMain::LoadResText(number);
}

// A value that does not convert to a date is formatted as OaDate zero, so a missing date still
// prints as a date and never as an empty cell.
QString headDateText(const QVariant &v)
{
    return modMain::FormatDateTimeText(RecordVariant::toDate(v).value_or(OaDate(0.0)),
                                       QStringLiteral("General Date"));
}

// Turns an empty log pointer into a ReportError, which printReport catches and reports as a failed
// print. The reference is valid only while the request keeps its shared pointer.
template <class Log>
const Log &need(const std::shared_ptr<Log> &log)
{
    if (!log)
        throw ReportError(modMain::LoadResText(ReportTexts::kLogNotLoaded));
    return *log;
}

// The end date of a trend without one.
const OaDate kNoEndDate = OaDate::fromParts(1900, 1, 1);

} // namespace

// Works in two passes over the report kind: the first switch prints the identity rows, the second
// the closing rule and, for trends, the gas rows. A kind without its own case is treated as an
// alarm trend, so it needs AlarmData and throws without it.
void frmPrint::PrintReportHeader(ReportSurface &s)
{
    const double w = s.ScaleWidth();
    // Ten stops bound nine cells, enough for the widest row below, summary columns 0 to 8.
    SetStops(s, {0.02, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, w);
    SetAlign(0);
    s.ForeColor = Qt::black;
    // The block starts at a fixed height, wherever the cursor stood before: on a page 12000 high,
    // at 600.
    s.CurrentY = s.ScaleHeight() / 20;

    PrintRow(s, {headText(5604), headText(5605)});
    Rule(s, 1);
    BlankRow(s);

    auto row = [&](int label, const QString &value) { PrintRow(s, {headText(label), value}); };
    auto info = [](const QVariant &v) { return RecordVariant::toText(v); };

    const int kind = Request.DataType;
    switch (kind) {
    case 1:
    case 9: {
        const clsInterval &log = need(Request.IntervalData);
        const std::optional<OaDate> end = RecordVariant::toDate(log.GasBaseInfo(3));
        QString period = headDateText(log.GasBaseInfo(2)) + headText(5676);
        // Only an end on 1 January 1900 is left off, so the period stops after its joining text.
        // An end that does not convert passes this test and prints as date zero.
        if (!end || end->days() != kNoEndDate.days())
            period += headDateText(log.GasBaseInfo(3));
        row(5606, info(log.GasBaseInfo(0)));
        row(5607, period);
        row(5608, info(log.GasBaseInfo(8)));
        row(5609, info(log.GasBaseInfo(7)));
        row(5610, info(log.GasBaseInfo(6)));
        // Samples and events are counted together: 300 samples and 4 events print 304. The other
        // kind keeps the row's place with dashes.
        if (kind == 1)
            row(5611, QString::number(log.DataCount() + log.EventCount()));
        else
            PrintRow(s, {QStringLiteral("-----"), QStringLiteral("-----")});
        row(5612, info(log.GasBaseInfo(10)));
        break;
    }
    case 3:
    case 10:
    case 14: {
        // Generic because the setting and history logs are different classes; both must keep the
        // same facts under the same GasBaseInfo numbers.
        auto four = [&](const auto &log) {
            row(5608, info(log.GasBaseInfo(8)));
            row(5609, info(log.GasBaseInfo(7)));
            row(5610, info(log.GasBaseInfo(6)));
            row(5668, headDateText(log.GasBaseInfo(2)));
        };
        if (kind == 14)
            four(need(Request.SettingData));
        else
            four(need(Request.HistData));
        break;
    }
    case 11:
    case 16:
    case 13: {
        // The period here comes from entries 4 and 5, not 2 and 3 as in a trend, and both ends are
        // always printed.
        auto two = [&](const auto &log) {
            row(5607,
                headDateText(log.GasBaseInfo(4)) + QStringLiteral(" - ") + headDateText(log.GasBaseInfo(5)));
            row(5608, info(log.GasBaseInfo(8)));
        };
        if (kind == 13)
            two(need(Request.LeakData));
        else
            two(need(Request.SnapData));
        break;
    }
    default: {
        const clsAlarm &log = need(Request.AlarmData);
        // A missing or unreadable mode counts as 0, so the date then gets label 5616.
        const bool sampling = RecordVariant::toInt32(log.GasBaseInfo(11)).value_or(0) == 2;
        row(5606, info(log.GasBaseInfo(0)));
        row(sampling ? 5607 : 5616, headDateText(log.GasBaseInfo(2)));
        row(5608, info(log.GasBaseInfo(8)));
        row(5609, info(log.GasBaseInfo(7)));
        row(5610, info(log.GasBaseInfo(6)));
        // Unlike the interval trend's total, this leaves events out.
        row(5611, QString::number(log.DataCount()));
        row(5612, info(log.GasBaseInfo(10)));
        break;
    }
    }

    switch (kind) {
    case 3:
    case 10:
    case 14:
        break;
    case 11:
    case 16:
    case 13:
        Rule(s, 1);
        break;
    default: {
        Rule(s, 1);
        // The per-gas block: an interval trend's from the main window's
        // summary, an alarm trend's from the calling window's.
        const bool interval = kind == 1 || kind == 9;
        const VsGridModel &summary = grid(interval, int(ReportSource::Grid::Summary), "summary");
        // Gas cells are centred; the label in the first cell stays left-aligned.
        std::fill(ColAlign.begin(), ColAlign.end(), 1);
        ColAlign[0] = 0;
        BlankRow(s);
        std::initializer_list<int> rows;
        // These lists are static because assigning an initializer_list copies no elements: rows
        // only refers to the chosen list's array, which must outlive the assignment.
        static const std::initializer_list<int> intervalRows{8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
        static const std::initializer_list<int> barHoleRows{8, 10, 11, 12, 13};
        static const std::initializer_list<int> alarmRows{8, 9, 10, 11, 12};
        rows = kind == 1 ? intervalRows : kind == 9 ? barHoleRows : alarmRows;
        const int lastCol = interval ? 8 : 7;
        // A date with its time, or a gas header with its full scale, is
        // wider than the tenth of the page each gas has.
        const FittedCells fitted(*this);
        for (int r : rows)
            PrintGridRow(s, summary, r, 0, lastCol);
        break;
    }
    }
    Rule(s, 4);
    // Later drawing, such as the table's line under the alarm row, sets no width of its own, so
    // the width is put back to 1 here.
    s.DrawWidth = 1;
}
