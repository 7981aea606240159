#include "ui/panels/option/OptionPanel.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/WrapButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariant>

#include <algorithm>

using PanelKit::Indexed;
using PanelKit::Make;

namespace {
const char *const kOptionTagProperty = "Tag";

// The clocks read as every other date of the program, seconds included.
QString generalDate(const QDateTime &t)
{
    return modMain::GeneralDateText(OaDate::fromDateTime(t));
}

void setButtonColour(QPushButton *b, qint32 colour)
{
    b->setProperty("BackColor", colour);
    b->setStyleSheet(QStringLiteral("background-color: %1;").arg(VbColorToQColor(colour).name()));
}
} // namespace

namespace {
constexpr double kCmdOptionHeight = 495;

// The font button names the font in its own face: a long name at a large
// size is wider than the button. Its caption is then cut at the end, where
// a reader expects it cut, never at both ends as a centred text is; the
// button's text stays whole.
class FontNameButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        // A pixel either side of the caption, as the button's need counts it.
        opt.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room.width() - 2, 0));
        painter.drawControl(QStyle::CE_PushButton, opt);
    }
};
} // namespace

OptionPanel::OptionPanel(OptionPanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    for (int i = 0; i < 3; ++i)
        fraOption[i] = Make<QGroupBox>(this, Indexed("fraOption", i), s);
    fraOption[2]->hide();

    fraOptionCenter0 = Make<QWidget>(fraOption[0], QStringLiteral("fraOptionCenter0"), s, 3135, 4335);
    for (int i = 0; i < 9; ++i) {
        if (i == 0)
            cmdOptionDisp[i] = Make<FontNameButton>(fraOptionCenter0, Indexed("cmdOptionDisp", i), s);
        else
            cmdOptionDisp[i] = Make<QPushButton>(fraOptionCenter0, Indexed("cmdOptionDisp", i), s);
        s.place(cmdOptionDisp[i], {0, i * 495.0, 3135, 375});
    }
    cmdOptionDisp[8]->setText(QStringLiteral("FRAM DUMP"));

    // Status rows: caption at the left, value at the right.
    fraOptionCenter1 = Make<QWidget>(fraOption[1], QStringLiteral("fraOptionCenter1"), s, 6255, 4230);
    QWidget *c1 = fraOptionCenter1;
    for (int i = 0; i < 15; ++i)
        lblOption[i] = Make<QLabel>(i == 9 || i == 12 ? this : c1, Indexed("lblOption", i), s);
    lblOption[9]->hide();
    lblOption[12]->hide();
    lblO4 = Make<QLabel>(c1, QStringLiteral("lblO4"), s);
    for (int i = 0; i < 5; ++i)
        txtOption[i] = Make<QLineEdit>(c1, Indexed("txtOption", i), s);
    for (int i = 0; i < 2; ++i)
        Check1[i] = Make<QCheckBox>(c1, Indexed("Check1", i), s);
    chkBleShutoff = Make<QCheckBox>(c1, QStringLiteral("chkBleShutoff"), s);
    // The intermittence time is no setting of this panel (the instrument
    // has no such value to read or upload): its caption and box stay hidden
    // rather than offer typing that does nothing.
    lblOption[8]->hide();
    txtOption[4]->hide();
    m_rows = {
        {lblOption[0], txtOption[0]},   {lblOption[1], txtOption[1]}, {lblOption[2], txtOption[2]},
        {lblOption[3], lblOption[5]},   {lblOption[4], lblOption[6]}, {lblOption[7], txtOption[3]},
        {lblOption[10], lblOption[11]}, {lblO4, chkBleShutoff},       {lblOption[13], Check1[0]},
        {lblOption[14], Check1[1]},
    };
    placeRows(s, 6255);
    for (int i : {5, 6, 11}) {
        lblOption[i]->setFrameShape(QFrame::Panel);
        lblOption[i]->setFrameShadow(QFrame::Sunken);
    }

    for (int i = 0; i < 4; ++i)
        cmdOption[i] = Make<WrapButton>(this, Indexed("cmdOption", i), s, 1500, kCmdOptionHeight);
    vfgCal = Make<VsGrid>(fraOption[2], QStringLiteral("vfgCal"), s);
    for (int i = 0; i < 3; ++i)
        cmdCal[i] = Make<QPushButton>(fraOption[2], Indexed("cmdCal", i), s);
    vfgOption = Make<VsGrid>(this, QStringLiteral("vfgOption"), s);
    controls = new OptionPanelControls(*this, m_host);
}

void OptionPanel::ReplaceRowValue(QWidget *made, QWidget *shown)
{
    for (Row &r : m_rows)
        if (r.value == made)
            r.value = shown;
}

void OptionPanel::placeRows(const TwipScale &s, double room)
{
    double captionNeed = 0, valueNeed = 0, checkCaptionNeed = 0;
    for (const Row &r : m_rows) {
        const double need = s.twips(r.caption->sizeHint().width());
        if (qobject_cast<QCheckBox *>(r.value))
            checkCaptionNeed = std::max(checkCaptionNeed, need);
        else
            captionNeed = std::max(captionNeed, need);
        // Boxes, check boxes and the ID lists (a box with a list button) fit
        // their design width; labels and the fixed lists show texts of the
        // language in force.
        // A label (a clock) is measured by its text's advance: its size hint
        // counts the font's average character width, which a bitmap family
        // may give absurdly (Terminus gives 500 pixels).
        const auto *list = qobject_cast<QComboBox *>(r.value);
        if (const auto *label = qobject_cast<QLabel *>(r.value))
            valueNeed = std::max(valueNeed, s.twips(label->fontMetrics().horizontalAdvance(label->text()) +
                                                    2 * label->frameWidth() + 4));
        else if (list && !list->isEditable())
            valueNeed = std::max(valueNeed, s.twips(r.value->sizeHint().width()));
    }
    // The clocks tick: measured on a wide date of the general form.
    const QString wideClock =
        modMain::GeneralDateText(OaDate::fromDateTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58))));
    valueNeed = std::max(valueNeed, s.twips(lblOption[5]->fontMetrics().horizontalAdvance(wideClock) +
                                            2 * lblOption[5]->frameWidth() + 4));
    const int count = int(m_rows.size());
    modLayout::OptionRows rows =
        modLayout::LayoutOptionRows(count, std::max(captionNeed, checkCaptionNeed), valueNeed, room);
    // When the rows are wider than the frame, a check box's long caption
    // (its box is small) no longer widens every caption: it reaches into the
    // value column and its box stands after it.
    const bool checkCaptionsApart = rows.width > room && checkCaptionNeed > captionNeed;
    if (checkCaptionsApart)
        rows = modLayout::LayoutOptionRows(count, captionNeed, valueNeed, room);
    for (size_t k = 0; k < m_rows.size(); ++k) {
        modLayout::TwipRect caption = rows.caption(int(k)), value = rows.value(int(k));
        if (checkCaptionsApart && qobject_cast<QCheckBox *>(m_rows[k].value)) {
            caption.width = std::max(caption.width, s.twips(m_rows[k].caption->sizeHint().width()));
            value.left = std::max(value.left, caption.right() + 60);
            value.width = s.twips(m_rows[k].value->sizeHint().width());
            rows.width = std::max(rows.width, value.right());
        }
        s.place(m_rows[k].caption, caption);
        s.place(m_rows[k].value, value);
    }
    fraOptionCenter1->resize(s.px(rows.width), s.px(rows.height));
}

void OptionPanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    using namespace modLayout;
    OptionSizes sizes;
    sizes.captionGrowth = PanelKit::CaptionGrowth(this, s);
    // The commands hold two lines ("Date/Time" over "Set"): each grows with the font.
    sizes.cmdOptionHeight = kCmdOptionHeight + 2 * sizes.captionGrowth;
    const bool status = !fraOption[1]->isHidden();
    if (status) {
        const double room =
            LayoutOption(frame.width, frame.height, status, sizes).fraOption1.width - 2 * sizes.frameInset;
        placeRows(s, room);
        sizes.fraOptionCenter1Width = s.twips(fraOptionCenter1->width());
        sizes.fraOptionCenter1Height = s.twips(fraOptionCenter1->height());
        // Rows wider than the room take width from the colour frame.
        sizes.fraOption1Need = sizes.fraOptionCenter1Width + 2 * sizes.frameInset;
        // The colour buttons keep their captions whole; the font button,
        // which cuts a long font name at its end, asks for nothing.
        for (const QPushButton *b : cmdOptionDisp)
            if (b != cmdOptionDisp[0] && !b->isHidden())
                sizes.fraOption0Need = std::max(sizes.fraOption0Need, s.twips(b->sizeHint().width()) + 120);
    }
    const OptionLayout l = LayoutOption(frame.width, frame.height, status, sizes);
    s.place(fraOption[0], l.fraOption0);
    s.place(fraOptionCenter0, l.fraOptionCenter0);
    for (QPushButton *b : cmdOptionDisp)
        b->resize(fraOptionCenter0->width(), b->height());
    if (status) {
        s.place(fraOption[1], l.fraOption1);
        for (int k = 0; k < 4; ++k)
            s.place(cmdOption[k], l.cmdOption[k]);
        s.place(fraOptionCenter1, l.fraOptionCenter1);
    } else {
        s.place(fraOption[2], l.fraOption2);
        s.place(vfgCal, l.vfgCal);
        for (int k = 0; k < 3; ++k)
            s.place(cmdCal[k], l.cmdCal[k]);
    }
    s.place(vfgOption, l.vfgOption);
    placeColumns(s);
}

void OptionPanel::placeColumns(const TwipScale &s)
{
    using namespace modLayout;
    PanelKit::SetColumnWidths(vfgOption, OptionColumnWidths(vfgOption->Cols(), PanelKit::LanguageCode(),
                                                            s.twips(vfgOption->width())));
    PanelKit::SetColumnWidths(vfgCal, CalColumnWidths(s.twips(vfgCal->width())));
    vfgOption->viewport()->update();
}

bool OptionPanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    if (!(SetCaption(this, 5201) && SetCaption(fraOption[0], 5202)))
        return false;
    for (int i = 1; i <= 6; ++i) {
        // Text 5204 has no placeholder: every colour button reads the same.
        if (!modMain::HasResText(5204))
            return false;
        cmdOptionDisp[i]->setText(modMain::LoadResText(5204, InstrumentDefaults().gasName(i - 1)));
    }
    if (!(SetCaption(cmdOptionDisp[7], 5226) && SetCaption(fraOption[1], 5208) &&
          SetCaption(lblOption[0], 5209) && SetCaption(lblOption[1], 5210) &&
          SetCaption(lblOption[2], 5211) && SetCaption(lblOption[3], 5212) &&
          SetCaption(lblOption[4], 5213) && SetCaption(lblOption[7], 5223) &&
          SetCaption(lblOption[8], 5224) && SetCaption(cmdOption[0], 5214) &&
          SetCaption(cmdOption[1], 5215) && SetCaption(cmdOption[2], 5216) &&
          SetCaption(cmdOption[3], 5221) && SetCaption(fraOption[2], 5216)))
        return false;
    if (!modMain::HasResText(5217))
        return false;
    vfgCal->setFormatString(modMain::LoadResText(5217));
    return SetCaption(cmdCal[0], 5218) && SetCaption(cmdCal[1], 5219) && SetCaption(cmdCal[2], 5220) &&
           SetCaption(lblOption[10], 8071) && SetCaption(lblO4, 5237) && SetCaption(lblOption[13], 8139) &&
           SetCaption(lblOption[14], 8140);
}

void OptionPanel::ShowOptions()
{
    const bool wasVisible = isVisible();
    setVisible(false);
    uclZnif &link = m_host.Link();
    controls->Fill(link.Status(), link.Connected(), InstrumentDefaults());
    // The texts just filled in decide the widths.
    const TwipScale s(this);
    if (width() > 0)
        Layout(s, {0, 0, s.twips(width()), s.twips(height())});
    setVisible(wasVisible);
}

void OptionPanel::ApplyFontButton()
{
    const auto &f = modSettings::AppFont;
    cmdOptionDisp[0]->setFont(modMain::AppFontToQFont(f, cmdOptionDisp[0]->font()));
    // The size the texts are drawn at: a bitmap family draws a size the
    // settings file gives at one it holds, which the button names.
    cmdOptionDisp[0]->setText(modMain::FontCaption(f.Name, cmdOptionDisp[0]->font()));
    for (int i = 1; i <= 6; ++i)
        setButtonColour(cmdOptionDisp[i], modSettings::GraphColors[i - 1]);
}

void OptionPanel::StoreFontAndColours() const
{
    modSettings::AppFont = modMain::QFontToAppFont(cmdOptionDisp[0]->font());
    for (int i = 1; i <= 6; ++i)
        modSettings::GraphColors[i - 1] = cmdOptionDisp[i]->property("BackColor").toInt();
}

void OptionPanel::ResetClock(const QDateTime &now)
{
    lblOption[5]->setProperty(kOptionTagProperty, now.toString(Qt::ISODate));
}

void OptionPanel::ShowClocks(const QDateTime &now, int linkStatus)
{
    if (linkStatus == 0 || linkStatus == 1) {
        lblOption[5]->setText(generalDate(now));
        lblOption[6]->clear();
    } else if (lblOption[5]->property(kOptionTagProperty).toString() != now.toString(Qt::ISODate)) {
        ResetClock(now);
        lblOption[5]->setText(generalDate(now));
        const double offsetDays = m_host.CurrentInstrument().SysDateOffset().days();
        lblOption[6]->setText(generalDate(now.addMSecs(qint64(-offsetDays * 86400000.0))));
    }
}
