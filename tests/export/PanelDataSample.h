#pragma once
// The Data Sample text of the log a browse panel shows, made from the panel's
// summary and table as the export command makes it.

#include "browse/BrowseRecords.h"
#include "ui/export/DataSampleExport.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/ViewState.h"

#include <gtest/gtest.h>

inline QString panelDataSample(const ViewState &view, const browsetest::PanelControls &panel,
                               bool unitColumns)
{
    DataSampleExport::Source s;
    s.log = &view.SelectedLog;
    s.summary = panel.c.vfgSummary->gridModel();
    s.table = panel.c.vfgBrowse->gridModel();
    DataSampleExport::Options o;
    o.unitColumns = unitColumns;
    QString why;
    const QString text = DataSampleExport::MakeText(s, o, &why);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    return text;
}
