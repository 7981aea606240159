// The request the Print command makes for the graph page of an interval
// trend, for the tests that compare the printed graph with the screen's.
#pragma once

#include "ui/print/ReportPrint.h"

#include <memory>
#include <utility>

namespace printedgraph {

inline ReportRequest IntervalGraph(std::shared_ptr<clsInterval> log, qint16 unitCat, qint16 unitIr)
{
    ReportRequest r;
    r.DataType = ReportKind::IntervalTrend;
    r.PrintType = -1;
    r.UnitCAT = unitCat;
    r.UnitIR = unitIr;
    r.IntervalData = std::move(log);
    return r;
}

} // namespace printedgraph
