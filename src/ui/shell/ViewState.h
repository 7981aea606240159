#pragma once
// What the main window's viewing panels and the windows they open share for
// the window's life: the selected log and the display units the table and the
// graph show it in. The main window holds the one instance; panels reach it
// through their hosts.

#include "records/BrowseDatasType.h"

#include <QtGlobal>

struct ViewState {
    // The log selected in the data panel, read by the browse, detail and
    // print views.
    BrowseDatasType SelectedLog;
    // Unit code of combustible channels in the browse table: -10131 %LEL,
    // -10132 ppm (selected at start), -10133 vol%.
    int TableCatUnit = -10132;
    // Unit codes the trend graph draws its combustible and infrared channels
    // in; the graph chooses them afresh for every log it draws.
    qint16 GraphCatUnit = -10132;
    qint16 GraphIrUnit = -10131;
    // The before row of the calibration group a certificate is printed for.
    qint64 CertificateRow = 0;

    // The table's unit as the window's load sets it.
    void ResetAtLoad();
};
