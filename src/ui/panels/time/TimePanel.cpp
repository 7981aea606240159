#include "ui/panels/time/TimePanel.h"

#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanelHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using PanelKit::Indexed;
using PanelKit::Make;

TimePanel::TimePanel(TimePanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    setTitle(QStringLiteral("Time"));
    cmbSerial = Make<QComboBox>(this, QStringLiteral("cmbSerial"), s, 2895, 315);
    vfgTimeSummary = Make<VsGrid>(this, QStringLiteral("vfgTimeSummary"), s);
    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), s);
    const char *kinds[9] = {"Setting",        "Power Event", "Trouble Event",
                            "Interval Trend", "Alarm Event", "Alarm Trend",
                            "Calibration",    "Bump Test",   "Snap"};
    for (int i = 0; i < 9; ++i) {
        chkItem[i] = Make<QCheckBox>(Frame1, Indexed("chkItem", i), s);
        chkItem[i]->setText(QString::fromLatin1(kinds[i]));
        s.place(chkItem[i], {120 + 2385.0 * (i % 3), 180 + 300.0 * (i / 3), 2325, 285});
    }
    cmdSave = Make<QPushButton>(this, QStringLiteral("cmdSave"), s);
    cmdSave->setText(QStringLiteral("Export"));
    ConnectCommands();
}

void TimePanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    const modLayout::TimeLayout l = modLayout::LayoutTime(
        frame.width, frame.height, frame.left, s.twips(cmbSerial->width()), s.twips(cmbSerial->height()));
    s.place(cmbSerial, l.cmbSerial);
    s.place(vfgTimeSummary, l.vfgTimeSummary);
    s.place(Frame1, l.frame1);
    s.place(cmdSave, l.cmdSave);
}
