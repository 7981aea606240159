/*
 * Builds the time panel's controls once and places them again for each frame that Layout is given.
 * The constructor ends with ConnectCommands, which needs the kind boxes, the serial list and the
 * export button to exist. Layout measures the boxes' captions, lets modLayout::LayoutTime work out
 * the rectangles and applies them.
 */
#include "ui/panels/time/TimePanel.h"

#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanelHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using PanelKit::Indexed;
using PanelKit::Make;

namespace {
constexpr double kCmbSerialWidth = 2895, kCmbSerialHeight = 315;
} // namespace

TimePanel::TimePanel(TimePanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    setTitle(QStringLiteral("Time"));
    cmbSerial = Make<QComboBox>(this, QStringLiteral("cmbSerial"), s, kCmbSerialWidth, kCmbSerialHeight);
    vfgTimeSummary = Make<VsGrid>(this, QStringLiteral("vfgTimeSummary"), s);
    // The row's number and time stay at the left while the kinds scroll.
    vfgTimeSummary->setFixedColsInView(true);
    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), s);
    // The order is shared with BoxHeader in TimePanelFill, which turns a box's index into its
    // column; a kind moved here must move there too.
    const char *kinds[9] = {"Setting",        "Power Event", "Trouble Event",
                            "Interval Trend", "Alarm Event", "Alarm Trend",
                            "Calibration",    "Bump Test",   "Snap"};
    for (int i = 0; i < 9; ++i) {
        chkItem[i] = Make<QCheckBox>(Frame1, Indexed("chkItem", i), s);
        chkItem[i]->setText(QString::fromLatin1(kinds[i]));
        // Three boxes to a row: box 5 goes to column 2 of row 1, at left 4890 and top 480.
        s.place(chkItem[i], {120 + 2385.0 * (i % 3), 180 + 300.0 * (i / 3), 2325, 285});
    }
    cmdSave = Make<QPushButton>(this, QStringLiteral("cmdSave"), s);
    cmdSave->setText(QStringLiteral("Export"));
    ConnectCommands();
}

void TimePanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    std::array<double, 3> need{};
    // Each column must fit its widest caption; column 1, for example, holds boxes 1, 4 and 7.
    for (int i = 0; i < 9; ++i)
        need[size_t(i % 3)] = std::max(need[size_t(i % 3)], s.twips(chkItem[i]->sizeHint().width()));
    const modLayout::TimeLayout l =
        modLayout::LayoutTime(frame.width, frame.height, frame.left, kCmbSerialWidth, kCmbSerialHeight, need,
                              PanelKit::CaptionGrowth(this, s));
    s.place(cmbSerial, l.cmbSerial);
    s.place(vfgTimeSummary, l.vfgTimeSummary);
    s.place(Frame1, l.frame1);
    for (int i = 0; i < 9; ++i)
        s.place(chkItem[i], {l.columnLeft[size_t(i % 3)], l.rowTop + l.rowPitch * (i / 3),
                             l.columnWidth[size_t(i % 3)], l.rowHeight});
    s.place(cmdSave, l.cmdSave);
}
