/*
 * Builds the download panel's widgets, places them and sets their captions. The constructor
 * creates the frames and then their contents at design sizes given in twips. Layout measures the
 * current texts, passes the needed sizes to modLayout::LayoutDownload and puts the returned
 * rectangles on the widgets. ApplyLanguageTexts changes the texts that those measurements depend
 * on, so a layout is needed after it for the new captions to fit. Constructor and layout share
 * LampLabel, which ties each lamp to its label.
 */
#include "ui/panels/download/DownloadPanel.h"

#include "ui/shell/StatusLamp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

using PanelKit::Indexed;
using PanelKit::Make;

namespace {
// The labels beside the four lamps.
constexpr int LampLabel[4] = {0, 1, 8, 9};
} // namespace

// The four frames come first because most other widgets are created inside them. The places set
// here are starting values, and Layout moves most of them.
DownloadPanel::DownloadPanel(DownloadPanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    for (int i = 0; i < 4; ++i)
        fraDown[i] = Make<QGroupBox>(this, Indexed("fraDown", i), s);
    fraDown[0]->resize(fraDown[0]->width(), s.px(612));
    fraDown[1]->resize(fraDown[1]->width(), s.px(1095));
    for (int i = 0; i < 4; ++i)
        shpStatus[i] = Make<StatusLamp>(fraDown[0], Indexed("shpStatus", i), s, 200, 200);
    for (int i = 0; i < 4; ++i)
        lblStatus[LampLabel[i]] =
            Make<QLabel>(fraDown[0], Indexed("lblStatus", LampLabel[i]), s, i == 0 ? 1092 : 852, 252);
    // This caption and the next are fixed: ApplyLanguageTexts does not set them, so they stay the
    // same in each language. The import button's text below is fixed too.
    lblStatus[8]->setText(QStringLiteral("Cal.Unit"));
    lblStatus[9]->setText(QStringLiteral("Cal.Gas"));
    lblTitle = Make<QLabel>(this, Indexed("lblTitle", 0), s);

    // The connected instrument: three captions and three value boxes, centred.
    fraDown3Ceneter = Make<QWidget>(fraDown[3], QStringLiteral("fraDown3Ceneter"), s, 5055, 975);
    // Captions are lblStatus[2] to [4], and the value box of each is three further on, [5] to [7].
    // Rows are 330 twips apart and 300 high, which leaves a gap of 30.
    for (int r = 0; r < 3; ++r) {
        lblStatus[2 + r] = Make<QLabel>(fraDown3Ceneter, Indexed("lblStatus", 2 + r), s);
        lblStatus[5 + r] = Make<QLabel>(fraDown3Ceneter, Indexed("lblStatus", 5 + r), s);
        s.place(lblStatus[2 + r], {0, r * 330.0, 2535, 300});
        s.place(lblStatus[5 + r], {2595, r * 330.0, 2460, 300});
        lblStatus[5 + r]->setFrameShape(QFrame::Panel);
        lblStatus[5 + r]->setFrameShadow(QFrame::Sunken);
    }
    picOptionToSovar = Make<QWidget>(fraDown[3], QStringLiteral("picOptionToSovar"), s, 5055, 330);
    lblStatus[11] = Make<QLabel>(picOptionToSovar, Indexed("lblStatus", 11), s);
    txtSuffix = Make<QLineEdit>(picOptionToSovar, QStringLiteral("txtSuffix"), s);
    s.place(lblStatus[11], {0, 0, 2535, 300});
    s.place(txtSuffix, {2595, 0, 2460, 300});
    picOptionToSovar->hide();
    lblStatus[10] = Make<QLabel>(fraDown[0], Indexed("lblStatus", 10), s);
    lblStatus[10]->hide();

    for (int i = 0; i < 3; ++i)
        chkAutoLoad[i] = Make<QCheckBox>(fraDown[1], Indexed("chkAutoLoad", i), s);
    s.place(chkAutoLoad[2], {120, 720, 3375, 219});
    for (int i = 0; i < 6; ++i)
        cmdDown[i] = Make<QPushButton>(fraDown[2], Indexed("cmdDown", i), s);
    cmdInportDat = Make<QPushButton>(fraDown[2], QStringLiteral("cmdInportDat"), s);
    cmdInportDat->setText(QStringLiteral("LOCAL BIN.DAT IMPORT"));
}

// Works in three steps: measure the texts, let LayoutDownload compute the rectangles in twips,
// then place the widgets. The sizes must be complete before that call, since widths measured later
// would have no effect on the result.
void DownloadPanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    modLayout::DownloadSizes sizes;
    sizes.lblTitle0Width = s.twips(lblTitle->sizeHint().width());
    sizes.lblTitle0Height = s.twips(lblTitle->sizeHint().height());
    // Lamp labels keep their design size unless their text needs more.
    for (int i = 0; i < 4; ++i) {
        sizes.lampLabelNeed[size_t(i)] = s.twips(lblStatus[LampLabel[i]]->sizeHint().width());
        sizes.lampLabelWidth[size_t(i)] =
            std::max(sizes.lampLabelWidth[size_t(i)], sizes.lampLabelNeed[size_t(i)]);
    }
    sizes.captionGrowth = PanelKit::CaptionGrowth(this, s);
    // The connected instrument's captions keep their design width unless a
    // caption in force needs more; the values beside them move right by as
    // much, and each row grows with the font.
    const double g = sizes.captionGrowth;
    // Starts at the design width, so captions can widen the column but never narrow it. If one
    // needs 3000, the values start at 3060 and the block is 3060 + 2460 = 5520 wide; at the design
    // width it is 5055.
    double captionWidth = 2535;
    for (int r = 0; r < 3; ++r)
        captionWidth = std::max(captionWidth, s.twips(lblStatus[2 + r]->sizeHint().width()));
    for (int r = 0; r < 3; ++r) {
        s.place(lblStatus[2 + r], {0, r * (330 + g), captionWidth, 300 + g});
        s.place(lblStatus[5 + r], {captionWidth + 60, r * (330 + g), 2460, 300 + g});
    }
    sizes.fraDown3CenterWidth = captionWidth + 60 + 2460;
    // Each of the three rows grows by g, so the block around them must grow by three times that.
    sizes.fraDown3CenterHeight += 3 * g;
    sizes.chkAutoLoad2Need = s.twips(chkAutoLoad[2]->sizeHint().width());
    // isHidden() is false for a box that merely has not appeared yet because its window is not
    // open. isVisible() would count it as absent in a layout done before the window is shown.
    sizes.chkAutoLoad2Shown = !chkAutoLoad[2]->isHidden();
    const modLayout::DownloadLayout d = modLayout::LayoutDownload(frame.width, frame.height, sizes);
    s.place(fraDown[0], d.fraDown0);
    for (int i = 0; i < 4; ++i) {
        s.place(shpStatus[i], d.lamps[i]);
        s.place(lblStatus[LampLabel[i]], d.lampLabels[i]);
    }
    s.place(lblTitle, d.lblTitle0);
    // The box belongs to the window and stays null until SetInfoBox is called, so a layout may run
    // before it is there.
    if (m_infoBox)
        s.place(m_infoBox, d.rtbLog);
    s.place(fraDown[3], d.fraDown3);
    s.place(fraDown[1], d.fraDown1);
    s.place(chkAutoLoad[0], d.chkAutoLoad0);
    s.place(chkAutoLoad[1], d.chkAutoLoad1);
    s.place(chkAutoLoad[2], d.chkAutoLoad2);
    // One pitch on the screen too: each place rounded to pixels on its own
    // may set the third box a pixel off the pitch of the first two.
    const QRect first = chkAutoLoad[0]->geometry(), second = chkAutoLoad[1]->geometry();
    // Must follow the place() calls, whose pixel positions it reads. With the first box at y = 20
    // and the second at 42, the third goes to 2 * 42 - 20 = 64. It keeps its own width and takes
    // its left edge and height from the second.
    chkAutoLoad[2]->setGeometry(second.x(), 2 * second.y() - first.y(), chkAutoLoad[2]->width(),
                                second.height());
    s.place(fraDown[2], d.fraDown2);
    for (int k = 0; k < 6; ++k)
        s.place(cmdDown[k], d.cmdDown[k]);
    s.place(fraDown3Ceneter, d.fraDown3Center);
    // Repeated on each layout, as is hiding the last command below, so showing either of them
    // elsewhere lasts only until the next layout.
    picOptionToSovar->hide();
    cmdDown[5]->hide();
    s.place(cmdInportDat, d.cmdInportDat);
}

// The chain stops at the first caption that cannot be set: those after it keep their former text,
// the title is not resized and the result is false.
bool DownloadPanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    const bool all =
        SetCaption(this, 5002) && SetCaption(fraDown[0], 5021) && SetCaption(lblStatus[0], 5022) &&
        SetCaption(lblStatus[1], 5023) && SetCaption(lblTitle, 5012) && SetCaption(fraDown[3], 5025) &&
        SetCaption(lblStatus[2], 5026) && SetCaption(lblStatus[3], 5027) && SetCaption(lblStatus[4], 5028) &&
        SetCaption(lblStatus[11], 5048) && SetCaption(fraDown[1], 5032) && SetCaption(chkAutoLoad[0], 5033) &&
        SetCaption(chkAutoLoad[1], 5034) && SetCaption(chkAutoLoad[2], 5063) &&
        SetCaption(fraDown[2], 5035) && SetCaption(cmdDown[0], 5036) && SetCaption(cmdDown[1], 5037) &&
        SetCaption(cmdDown[2], 5038) && SetCaption(cmdDown[3], 5040) && SetCaption(cmdDown[4], 5041) &&
        SetCaption(cmdDown[5], 5047);
    if (all)
        lblTitle->adjustSize();
    return all;
}
