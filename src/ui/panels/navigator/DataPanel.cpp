#include "ui/panels/navigator/DataPanel.h"

#include "ui/grid/ColumnFit.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/detail/LogDetail.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

using PanelKit::Indexed;
using PanelKit::Make;

namespace {
constexpr double ChkRawDataWidth = 1215;
} // namespace

DataPanel::DataPanel(LogNavigatorHost &host, BrowseDatasType &selectedLog, QWidget *parent)
    : MenuPanel(parent)
{
    const TwipScale s(this);
    tvwLog = Make<QTreeWidget>(this, QStringLiteral("tvwLog"), s);
    tvwLog->setHeaderHidden(true);
    fraLog = Make<QGroupBox>(this, QStringLiteral("fraLog"), s);
    fraLogCenter = Make<QWidget>(fraLog, QStringLiteral("fraLogCenter"), s, 2655, 975);
    for (int i = 0; i < 3; ++i) {
        chkLog[i] = Make<QCheckBox>(fraLogCenter, Indexed("chkLog", i), s);
        s.place(chkLog[i], {0, i * 337.5, 2655, 300});
    }
    lvwLog = Make<QTreeWidget>(this, QStringLiteral("lvwLog"), s);
    // A caption or a value the list's edge cuts is marked as a grid marks
    // it: a cut user ID read whole is another user's ("J.SM" of "J.SMITH").
    auto *header = new InViewHeader(lvwLog);
    header->setSectionsMovable(lvwLog->header()->sectionsMovable());
    header->setStretchLastSection(lvwLog->header()->stretchLastSection());
    header->setDefaultAlignment(lvwLog->header()->defaultAlignment());
    lvwLog->setHeader(header);
    lvwLog->setItemDelegate(new VsGridDelegate(lvwLog));
    lvwLog->setTextElideMode(Qt::ElideNone);
    // A sideways scroll moves what is drawn and draws only the strip it
    // uncovers: the captions and values written in their part in view are
    // written again where the view now is.
    connect(lvwLog->horizontalScrollBar(), &QScrollBar::valueChanged, lvwLog, [this] {
        lvwLog->header()->viewport()->update();
        lvwLog->viewport()->update();
    });
    lvwLog->setRootIsDecorated(false);
    lvwLog->setHeaderLabels({QString()});
    vfgLog = Make<VsGrid>(this, QStringLiteral("vfgLog"), s);
    cmdDetail = Make<QPushButton>(this, QStringLiteral("cmdDetail"), s);
    chkRawData = Make<QCheckBox>(this, QStringLiteral("chkRawData"), s, ChkRawDataWidth, 465);
    chkRawData->setText(QStringLiteral("Export Raw Data"));
    cmdLogInst = Make<QPushButton>(this, QStringLiteral("cmdLogInst"), s);
    cmdLogInst->hide();

    LogNavigatorControls c;
    c.panel = this;
    c.tvwLog = tvwLog;
    c.lvwLog = lvwLog;
    c.chkLog = chkLog;
    c.cmdDetail = cmdDetail;
    c.cmdLogInst = cmdLogInst;
    c.chkRawData = chkRawData;
    m_navigator = new LogNavigator(c, host, selectedLog, this);
}

void DataPanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    modLayout::LogSizes sizes;
    sizes.captionGrowth = PanelKit::CaptionGrowth(this, s);
    // The raw-data box as wide as its caption needs at least.
    sizes.chkRawDataWidth = std::max(sizes.chkRawDataWidth, s.twips(chkRawData->sizeHint().width()));
    const modLayout::LogLayout l = modLayout::LayoutLog(frame.width, frame.height, sizes);
    s.place(tvwLog, l.tvwLog);
    s.place(fraLog, l.fraLog);
    s.place(fraLogCenter, l.fraLogCenter);
    s.place(lvwLog, l.lvwLog);
    s.place(vfgLog, l.vfgLog);
    s.place(cmdDetail, l.cmdDetail);
    s.place(chkRawData, l.chkRawData);
    PanelKit::SetColumnWidths(vfgLog, modLayout::LogColumnWidths(vfgLog->Cols(), PanelKit::LanguageCode(),
                                                                 s.twips(vfgLog->width())));
    ColumnFit::FitToTexts(lvwLog, lvwLog->header());
}

void DataPanel::resizeEvent(QResizeEvent *e)
{
    MenuPanel::resizeEvent(e);
    // Inside the main window the window's layout pass places the controls.
    if (parentWidget())
        return;
    const TwipScale s(this);
    Layout(s, {0, 0, s.twips(width()), s.twips(height())});
}

bool DataPanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    return SetCaption(this, 5101) && SetCaption(chkLog[0], 5102) && SetCaption(chkLog[1], 5104) &&
           SetCaption(chkLog[2], 5103) && SetCaption(cmdDetail, 5005) && SetCaption(cmdLogInst, 5025);
}

void DataPanel::FitCaptions(const TwipScale &s)
{
    PanelKit::FitToCaption(chkRawData, s, ChkRawDataWidth);
}

void DataPanel::ShowFolderPlaceholder()
{
    LogDetail::ShowFolderRows(*vfgLog);
}
