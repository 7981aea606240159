/*
 * Lets the operator edit one gas channel of an instrument: alarm points, span values, alarm type
 * and sensor gas. Opening fills the pages from the instrument, and each edited box is then judged
 * when it loses the focus, against the last text that was accepted for it. The order of the first
 * two alarm points decides whether OK is available. Edits stay in the widgets until OK writes them
 * to the instrument, while a new sensor gas goes through a callback at once and reloads the
 * dialog. Gas 6 is special: its three ranges lie in slots 6 to 8, each with its own alarm and span
 * page.
 */
#include "ui/dialogs/frmSensor.h"

#include "model/clsInstrument.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/panels/PanelKit.h"
#include "ui/shell/DeclaredFrame.h"
#include "ui/shell/MsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <vector>

using SensorEntryRules::Family;

namespace {
const QColor kErrorColour(255, 192, 192);
const QString kHigh = QStringLiteral("H");
const QString kNotAvailable = QString::fromLatin1(modMain::kScaledNotUsedText);
const QString kNotSet = QString::fromLatin1(modMain::kScaledOverText);
const char *const kRangeSuffix[3] = {" ppm", " %LEL", " vol%"};
// The dialog's design size and the places that follow its width (twips).
constexpr int kDialogWidth = 8700, kDialogHeight = 5500;
constexpr int kFrameWidth = 8460; // the gas frame and the tabs
constexpr int kOkLeft = 5280, kCancelLeft = 6960;
// A span frame's row: its caption, then the box, HI, LO and the unit.
constexpr modLayout::TwipRect kSpanCaption{180, 420, 1400, 330};
// The four places are in the order box, HI, LO, unit, and fitSpanRows moves the widgets in that
// same order.
constexpr std::array<modLayout::TwipRect, 4> kSpanRow{
    {{1620, 420, 1300, 330}, {3060, 420, 700, 330}, {3780, 420, 700, 330}, {4560, 420, 1000, 330}}};

QString sensorText(int n)
{
    return modMain::LoadResText(n);
}

QRadioButton *radio(const QString &caption, QWidget *parent, const TwipScale &s, const modLayout::TwipRect &r)
{
    auto *b = new QRadioButton(caption, parent);
    s.place(b, r);
    return b;
}

QLabel *label(const QString &caption, QWidget *parent, const TwipScale &s, const modLayout::TwipRect &r)
{
    auto *l = new QLabel(caption, parent);
    s.place(l, r);
    return l;
}

QLineEdit *valueBox(QWidget *parent, const QString &name, const TwipScale &s, const modLayout::TwipRect &r)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    // The limit holds for setText too, so a longer text put in by the code is cut to ten
    // characters.
    b->setMaxLength(10);
    s.place(b, r);
    return b;
}
} // namespace

frmSensor::frmSensor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSensor"));
    setWindowTitle(QStringLiteral("Sensor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const TwipScale s(this);
    setFixedSize(s.px(kDialogWidth), s.px(kDialogHeight));

    fraGas = new QGroupBox(QStringLiteral("Gas"), this);
    fraGas->setObjectName(QStringLiteral("fraGas"));
    s.place(fraGas, {120, 90, kFrameWidth, 900});
    // The gas list starts hidden; LoadChannel shows and fills it only for a gas that is enabled.
    cmbLK = new QComboBox(fraGas);
    cmbLK->setObjectName(QStringLiteral("cmbLK"));
    s.place(cmbLK, {180, 380, 3600, 360});
    cmbLK->hide();
    txtType = new QLineEdit(fraGas);
    txtType->setObjectName(QStringLiteral("txtType"));
    txtType->setEnabled(false);
    s.place(txtType, {3960, 380, 1200, 360});
    // These three boxes are hidden but still carry values: LoadChannel sets them, and SaveChannel
    // writes the follower and suppress states back to the instrument.
    chkCh = new QCheckBox(fraGas);
    chkFollower = new QCheckBox(fraGas);
    chkSuppress = new QCheckBox(fraGas);
    chkCh->setEnabled(false);
    for (QCheckBox *c : {chkCh, chkFollower, chkSuppress})
        c->hide();

    tabControl1 = new QTabWidget(this);
    tabControl1->setObjectName(QStringLiteral("tabControl1"));
    s.place(tabControl1, {120, 1080, kFrameWidth, 3600});
    // The pages are built in the order the tab numbers stand for: 0 to 2 alarm points, 3 to 5
    // spans, 6 the CP page. setTabShown counts on this order when it puts a page back.
    for (int i = 0; i < 3; ++i)
        buildAlarmPage(i);
    for (int i = 0; i < 3; ++i)
        buildSpanPage(i);
    buildCpPage();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    s.place(OKButton, {kOkLeft, 4860, 1500, 450});
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    s.place(CancelButton, {kCancelLeft, 4860, 1500, 450});
    // Without auto-default, Enter in a value box does not press OK or Cancel.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    connect(OKButton, &QPushButton::clicked, this, &frmSensor::PressOK);
    connect(CancelButton, &QPushButton::clicked, this, &frmSensor::PressCancel);
    // The activated signal comes only from a choice by the operator, so setting the index in code
    // does not start a gas change.
    connect(cmbLK, &QComboBox::activated, this, &frmSensor::sensorGasChosen);
}

// Builds one alarm page: four point rows 480 twips apart (tops at 240, 720, 1200 and 1680) and the
// three alarm types below them. Each box is registered with its family, page index and range
// options, which is all that the later checks know about it.
void frmSensor::buildAlarmPage(int i)
{
    const TwipScale s(this);
    auto *page = new QWidget;
    tabControl1->addTab(page, QString());
    m_tabPages[size_t(i)] = page;
    static const char *const boxNames[4] = {"txtWarning", "txtAlarm", "txtSTEL", "txtTWA"};
    static const Family families[4] = {Family::First, Family::Second, Family::Stel, Family::Twa};
    for (int r = 0; r < 4; ++r) {
        const double y = 240 + r * 480;
        PointRow &row = points[size_t(i)][size_t(r)];
        row.caption = label(QString(), page, s, {240, y, 1400, 330});
        row.box = valueBox(page, PanelKit::Indexed(boxNames[r], i), s, {1680, y, 1300, 330});
        row.hi = radio(QStringLiteral("HI"), page, s, {3120, y, 700, 330});
        row.lo = radio(QStringLiteral("LO"), page, s, {3840, y, 700, 330});
        row.unit = label(QString(), page, s, {4620, y, 1100, 330});
        // The page is the parent of eleven radio buttons, which Qt would otherwise treat as one
        // exclusive set. A group per row and one for the types let each keep its own choice.
        auto *pair = new QButtonGroup(page);
        pair->addButton(row.hi);
        pair->addButton(row.lo);
        addBox(row.box, {families[r], i, row.hi, row.lo, row.unit});
        for (QRadioButton *b : {row.hi, row.lo})
            connect(b, &QRadioButton::clicked, this, [this, b, i, r] {
                SwitchAlarmUnit(b, i);
                if (r == First || r == Second)
                    CheckPointOrder(i);
            });
    }
    auto *types = new QButtonGroup(page);
    optH_HH[size_t(i)] = radio(QStringLiteral("H-HH"), page, s, {1680, 2280, 1100, 330});
    optL_LL[size_t(i)] = radio(QStringLiteral("L-LL"), page, s, {2880, 2280, 1100, 330});
    optL_H[size_t(i)] = radio(QStringLiteral("L-H"), page, s, {4080, 2280, 1100, 330});
    for (QRadioButton *b : {optH_HH[size_t(i)], optL_LL[size_t(i)], optL_H[size_t(i)]}) {
        types->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { CheckPointOrder(i); });
    }
}

// Makes one span row with its own HI/LO group. The widgets belong to the page through their
// parents, so the returned struct holds plain pointers and may be copied.
frmSensor::SpanFrame frmSensor::makeSpanFrame(QWidget *page, int top, const QString &title,
                                              const char *boxName)
{
    const TwipScale s(this);
    SpanFrame f;
    f.frame = new QGroupBox(title, page);
    s.place(f.frame, {120, double(top), 8040, 900});
    f.caption = label(QString(), f.frame, s, kSpanCaption);
    f.box = valueBox(f.frame, QLatin1String(boxName), s, kSpanRow[0]);
    f.hi = radio(QStringLiteral("HI"), f.frame, s, kSpanRow[1]);
    f.lo = radio(QStringLiteral("LO"), f.frame, s, kSpanRow[2]);
    f.unit = label(QString(), f.frame, s, kSpanRow[3]);
    auto *pair = new QButtonGroup(f.frame);
    pair->addButton(f.hi);
    pair->addButton(f.lo);
    return f;
}

// Called by Load after the font is set. The places are taken from the design constants and not
// from the current ones, so a repeated Load does not shift the row twice. A caption that needs
// 1700 twips gives 300 more: the box moves from 1620 to 1920, and the unit ends at 5860 in a frame
// 8040 wide.
void frmSensor::fitSpanRows()
{
    // A caption wider than designed (a larger application font) widens its
    // label, and the box, the options and the unit after it move right by
    // as much; the frame has room for them.
    const TwipScale s(this);
    // The fourth element of grpHi is the CP frame, so it is fitted here too.
    std::vector<SpanFrame *> frames;
    for (SpanFrame &f : grpHi)
        frames.push_back(&f);
    for (SpanFrame &f : grpLo)
        frames.push_back(&f);
    for (SpanFrame *f : frames) {
        const double need = s.twips(f->caption->sizeHint().width());
        const double more = std::max(0.0, need - kSpanCaption.width);
        s.place(f->caption,
                {kSpanCaption.left, kSpanCaption.top, kSpanCaption.width + more, kSpanCaption.height});
        const std::array<QWidget *, 4> after{f->box, f->hi, f->lo, f->unit};
        for (size_t k = 0; k < after.size(); ++k) {
            const modLayout::TwipRect &r = kSpanRow[k];
            s.place(after[k], {r.left + more, r.top, r.width, r.height});
        }
    }
}

void frmSensor::buildSpanPage(int i)
{
    auto *page = new QWidget;
    tabControl1->addTab(page, QString());
    m_tabPages[size_t(3 + i)] = page;
    grpHi[size_t(i)] = makeSpanFrame(page, 120, QStringLiteral("Span Hi"),
                                     PanelKit::Indexed("txtHiCalConc", i).toLatin1().constData());
    grpLo[size_t(i)] = makeSpanFrame(page, 1140, QStringLiteral("Span Lo"),
                                     PanelKit::Indexed("txtLoCalConc", i).toLatin1().constData());
    chkAlter[size_t(i)] = new QCheckBox(page);
    TwipScale(this).place(chkAlter[size_t(i)], {240, 2220, 3600, 330});
    for (const SpanFrame *f : {&grpHi[size_t(i)], &grpLo[size_t(i)]}) {
        // The frame's address tells which of the two it is, and the family chosen here decides
        // which limits the box is later checked against.
        const Family family = f == &grpHi[size_t(i)] ? Family::SpanHi : Family::SpanLo;
        addBox(f->box, {family, i, f->hi, f->lo, f->unit});
        for (QRadioButton *b : {f->hi, f->lo})
            connect(b, &QRadioButton::clicked, this, [this, b, i] { SwitchSpanUnit(i, b); });
    }
}

// The CP page reuses a span frame as grpHi[3]. Its HI and LO options are hidden but still hold the
// range that LoadChannel reads and SaveChannel writes. The box is registered without a unit label,
// so the fixed "ppm" is not replaced.
void frmSensor::buildCpPage()
{
    auto *page = new QWidget;
    tabControl1->addTab(page, QString());
    m_tabPages[6] = page;
    SpanFrame &f = grpHi[3];
    f = makeSpanFrame(page, 120, QString(), "txtCP");
    f.hi->setChecked(true);
    f.hi->hide();
    f.lo->hide();
    f.unit->setText(QStringLiteral("ppm"));
    addBox(f.box, {Family::Cp, 0, f.hi, f.lo, nullptr});
}

// Registers a box for the checks. The event filter is what reports its loss of focus, so a box
// that skips this step would be neither judged on leaving nor compared by PressOK.
void frmSensor::addBox(QLineEdit *box, const BoxInfo &info)
{
    m_boxes.insert(box, info);
    box->installEventFilter(this);
}

// Gives the instrument to edit. If none has been set, an empty one is made on first use and kept
// by the dialog, so callers need no null test.
clsInstrument &frmSensor::Instrument()
{
    if (!m_instrument) {
        m_empty = std::make_unique<clsInstrument>();
        m_instrument = m_empty.get();
    }
    return *m_instrument;
}

qint32 frmSensor::getRatio(int channel, bool byLK)
{
    return SensorEntryRules::LelRatio(Instrument(), channel, byLK);
}

// The range index 0 to 2 for a box of gas 6, and -1 for the CP box or for another gas.
int frmSensor::channel6Range(const BoxInfo &info) const
{
    return m_gasIndex == 6 && info.family != Family::Cp ? info.index : -1;
}

// Loads, runs the dialog and returns its outcome: -1 after OK and -2 after Cancel or Escape. The
// close box leaves the value as it stood, which is 0 or the entry of a sensor gas tried meanwhile.
int frmSensor::Open()
{
    Load();
    DialogRunner::Exec(*this);
    return m_update;
}

// Fills the whole dialog from the instrument, on opening and again after a gas change, so it also
// resets the error colours, the outcome and the OK button. While m_loading is set, a box that
// loses the focus is not judged.
void frmSensor::Load()
{
    m_update = 0;
    m_refused = nullptr;
    m_loading = true;
    CancelButton->setText(sensorText(7011));
    for (int i = 0; i < 3; ++i) {
        const int captions[4] = {5650, 5651, 5652, 5653};
        for (int r = 0; r < 4; ++r)
            points[size_t(i)][size_t(r)].caption->setText(sensorText(captions[r]));
        grpHi[size_t(i)].caption->setText(sensorText(10007));
        grpLo[size_t(i)].caption->setText(sensorText(10007));
        chkAlter[size_t(i)]->setText(sensorText(10009));
        for (PointRow &row : points[size_t(i)])
            setOrderError(row.box, false);
    }
    grpHi[3].caption->setText(sensorText(10007));
    grpHi[3].frame->setTitle(QString());
    chkCh->setText(sensorText(10006));
    chkFollower->setText(sensorText(10004));
    chkSuppress->setText(sensorText(10005));
    OKButton->setEnabled(true);

    if (m_gasIndex == 6) {
        for (int i = 0; i < 3; ++i) {
            setTabCaption(i, sensorText(10001) + QLatin1String(kRangeSuffix[i]));
            setTabCaption(3 + i, sensorText(10002) + QLatin1String(kRangeSuffix[i]));
            setTabShown(i, true);
            setTabShown(3 + i, true);
        }
        setTabShown(6, false);
        // The slots run downwards because the gas title, type, follower and suppress widgets are
        // shared: each slot overwrites them, and slot 6, the gas's own, must be the last. Page 0
        // is slot 6, page 1 is slot 7 and page 2 is slot 8.
        for (int slot : {8, 7, 6})
            LoadChannel(slot);
    } else {
        setTabCaption(0, sensorText(10001));
        setTabCaption(3, sensorText(10002));
        setTabCaption(6, sensorText(10010));
        for (int t : {1, 2, 4, 5})
            setTabShown(t, false);
        setTabShown(0, true);
        setTabShown(3, true);
        LoadChannel(m_gasIndex);
    }
    tabControl1->setCurrentIndex(0);
    // What the boxes show after loading counts as settled. LeaveBox and PressOK compare with these
    // texts, so this must follow the loading of every slot.
    m_settled.clear();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        m_settled.insert(it.key(), it.key()->text());
    // The font must be in force before the two fits, because both measure captions with it.
    modMain::ApplyAppFont(this);
    fitSpanRows();
    fitToTabs();
    m_loading = false;
}

// The caption is remembered as well as set, because a hidden page has no tab to hold it and
// setTabShown needs it when the page returns.
void frmSensor::setTabCaption(int tab, const QString &caption)
{
    m_tabCaptions[size_t(tab)] = caption;
    const int at = tabControl1->indexOf(m_tabPages[size_t(tab)]);
    if (at >= 0)
        tabControl1->setTabText(at, caption);
}

// Shows or hides a page by adding or removing its tab; removeTab does not delete the page, and
// m_tabPages still points to it. The place is the number of visible pages before it: with only
// tabs 0 and 3 shown, tab 6 goes in at position 2.
void frmSensor::setTabShown(int tab, bool shown)
{
    QWidget *page = m_tabPages[size_t(tab)];
    const int at = tabControl1->indexOf(page);
    if (shown == (at >= 0))
        return;
    if (!shown) {
        tabControl1->removeTab(at);
        return;
    }
    int before = 0;
    for (int k = 0; k < tab; ++k)
        before += tabControl1->indexOf(m_tabPages[size_t(k)]) >= 0 ? 1 : 0;
    tabControl1->insertTab(before, page, m_tabCaptions[size_t(tab)]);
}

void frmSensor::fitToTabs()
{
    // The design's width was made for other fonts: where the tab captions in
    // force need more (the English ones of the combustible channel's six
    // tabs do), the dialog grows by what they lack, as far as the screen
    // allows; beyond that the bar's arrows scroll the tabs.
    const TwipScale s(this);
    const int frame = tabControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabControl1);
    const int lack = tabControl1->tabBar()->sizeHint().width() + 2 * frame - s.px(kFrameWidth);
    // If the tab bar needs 620 pixels, the style's frame is 2 and the design width comes to 564,
    // the lack is 620 + 4 - 564 = 60. With only 40 pixels to spare on the screen the dialog grows
    // by 40.
    int grow = std::max(lack, 0);
    if (const QScreen *screen = (parentWidget() ? parentWidget() : this)->screen())
        grow = std::min(grow, std::max(DeclaredFrame::WorkArea(*screen).width() - s.px(kDialogWidth), 0));
    // Sizes and places start from the design values, so another Load sets the growth anew and does
    // not add to the last one.
    setFixedSize(s.px(kDialogWidth) + grow, s.px(kDialogHeight));
    for (QWidget *w : {static_cast<QWidget *>(fraGas), static_cast<QWidget *>(tabControl1)})
        w->resize(s.px(kFrameWidth) + grow, w->height());
    OKButton->move(s.px(kOkLeft) + grow, OKButton->y());
    CancelButton->move(s.px(kCancelLeft) + grow, CancelButton->y());
}

// Fills a box from a stored range and data text. The range letter picks the decimals, the option
// and the unit together; a letter other than "H" counts as low.
void frmSensor::loadValue(const BoxInfo &info, QLineEdit *box, const QString &rng, const QString &data,
                          int slot)
{
    const clsInstrument &in = Instrument();
    const bool high = rng == kHigh;
    box->setText(SensorEntryRules::DisplayText(data, high ? in.GasPoint(slot) : in.GasPoint_l(slot)));
    (high ? info.hi : info.lo)->setChecked(true);
    if (info.unit)
        info.unit->setText(high ? in.GasUnit(slot) : in.GasUnit_l(slot));
}

// Loads one slot into its page: slots 7 and 8 go to pages 1 and 2, the others to page 0. The
// stored range and value come from the slot, but the gas list belongs to m_gasIndex.
void frmSensor::LoadChannel(int slot)
{
    const clsInstrument &in = Instrument();
    const int c = slot > 6 ? slot - 6 : 0;
    // The CP tab appears only for slot 2 with sensor type 3, the same condition under which
    // SaveChannel writes the CP value.
    setTabShown(6, in.SensorType(slot) == 3 && slot == 2);

    // The HI and LO options are offered only where the two ranges differ. When hidden they keep
    // the loaded choice, which the checks and SaveChannel still read.
    const bool alarmRanges = in.B9_Upper_Rng(slot) != in.B9_Lower_Rng(slot);
    for (PointRow &row : points[size_t(c)]) {
        row.hi->setVisible(alarmRanges);
        row.lo->setVisible(alarmRanges);
    }

    // The header: name, ranges and the second name where they differ.
    const QString name = in.gasName(slot).trimmed() != in.gasName3(slot).trimmed()
                             ? in.gasName3(slot) + QLatin1Char('(') + in.gasName(slot) + QLatin1Char(')')
                             : in.gasName(slot);
    const QString high = modMain::FormatByDecimals(in.GasFullScale(slot), in.GasPoint(slot)) +
                         in.GasUnit(slot) + QLatin1Char(' ');
    const QString low = modMain::FormatByDecimals(in.GasFullScale_l(slot), in.GasPoint_l(slot)) +
                        in.GasUnit_l(slot) + QLatin1Char(' ');
    QString caption = in.Wrange(slot) != 0 ? name + QStringLiteral("  ") + low + QStringLiteral(" / ") + high
                                           : name + QStringLiteral("  ") + high;
    const QString second = in.IGName2(slot);
    // The second name holds two fields, three characters and then up to ten: "ABCDEF" gives "ABC"
    // and "DEF". The first is compared with gasName3 and the second with gasName, and only the
    // first one that differs is added to the title.
    const QString a = second.mid(0, 3).trimmed(), b = second.mid(3, 10).trimmed();
    if (in.gasName3(slot).trimmed() != a)
        caption += QStringLiteral(" [ ") + a + QStringLiteral(" ] ");
    else if (in.gasName(slot).trimmed() != b)
        caption += QStringLiteral(" [  ") + b + QStringLiteral(" ] ");
    fraGas->setTitle(caption);

    txtType->setText(modMain::SensorTypeName(in.SensorType(slot)));
    chkCh->setChecked(in.GasEnabled(slot) != 0);

    const QString rngs[4] = {in.A7_1st_Rng(slot), in.A7_2nd_Rng(slot), in.A7_Stel_Rng(slot),
                             in.A7_Twa_Rng(slot)};
    const QString datas[4] = {in.A7_1st_Data(slot), in.A7_2nd_Data(slot), in.A7_Stel_Data(slot),
                              in.A7_Twa_Data(slot)};
    for (int r = 0; r < 4; ++r) {
        PointRow &row = points[size_t(c)][size_t(r)];
        loadValue(m_boxes.value(row.box), row.box, rngs[r], datas[r], slot);
        // Only the STEL and TWA boxes are locked when their point is not available. PressOK passes
        // over locked boxes.
        if (r >= Stel)
            row.box->setEnabled(datas[r].trimmed() != kNotAvailable);
    }

    if (in.GasEnabled(m_gasIndex) != 0) {
        const QSignalBlocker block(cmbLK);
        cmbLK->show();
        cmbLK->clear();
        // The library size is the highest entry number, not the count: a size of 4 gives the five
        // entries 0 to 4.
        for (int n = 0; n <= in.L9GasSize(m_gasIndex); ++n)
            cmbLK->addItem(in.L9GasName(m_gasIndex, n));
        // A gas entry beyond the library read (a read cut short) selects
        // nothing: the list must not pick an entry on the operator's behalf.
        cmbLK->setCurrentIndex(loadedGasEntry());
    }

    // Without a second span range the low frame is hidden and the high one loses its title. The
    // low box is filled all the same, because SaveChannel writes both.
    SpanFrame &hi = grpHi[size_t(c)], &lo = grpLo[size_t(c)];
    if (in.S4_W_Range(slot) != 0) {
        hi.frame->setTitle(QStringLiteral("Span Hi"));
        lo.frame->show();
        const bool loRanges = in.S4_LOUpper_Rng(slot) != in.S4_LOLower_Rng(slot);
        lo.hi->setVisible(loRanges);
        lo.lo->setVisible(loRanges);
    } else {
        hi.frame->setTitle(QString());
        lo.frame->hide();
    }
    const bool hiRanges = in.S4_HIUpper_Rng(slot) != in.S4_HILower_Rng(slot);
    hi.hi->setVisible(hiRanges);
    hi.lo->setVisible(hiRanges);
    loadValue(m_boxes.value(hi.box), hi.box, in.SA_HI_Rng(slot), in.SA_HI_Data(slot), slot);
    loadValue(m_boxes.value(lo.box), lo.box, in.SA_LO_Rng(slot), in.SA_LO_Data(slot), slot);
    SpanFrame &cp = grpHi[3];
    cp.box->setText(SensorEntryRules::DisplayText(in.OJ_Data(), in.OJ_Rng() == kHigh ? in.GasPoint(slot)
                                                                                     : in.GasPoint_l(slot)));
    (in.OJ_Rng() == kHigh ? cp.hi : cp.lo)->setChecked(true);

    const bool alter = in.I2C(slot) == 1;
    chkAlter[size_t(c)]->setVisible(alter);
    // The tick needs both I2C and I2 to be 1; SaveChannel likewise stores 0 when the choice is not
    // offered.
    chkAlter[size_t(c)]->setChecked(alter && in.I2(slot) == 1);
    const qint16 type = in.A7_Type(slot);
    QRadioButton *types[3] = {optH_HH[size_t(c)], optL_LL[size_t(c)], optL_H[size_t(c)]};
    // No type selected for a type the dialog has no option for.
    types[0]->group()->setExclusive(false);
    for (int t = 0; t < 3; ++t)
        types[t]->setChecked(t == type);
    types[0]->group()->setExclusive(true);
    chkFollower->setChecked(in.Zero(slot) != 0);
    chkSuppress->setChecked(in.Suppress(slot) != 0);
}

// Judges a registered box when it loses the focus, but not during loading or while the dialog is
// hidden. The event is passed on in any case, so the box still handles its own focus.
bool frmSensor::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && m_boxes.contains(box)) {
        if (event->type() == QEvent::FocusIn)
            m_savedText = box->text();
        else if (event->type() == QEvent::FocusOut && !m_loading && isVisible())
            LeaveBox(box);
    }
    return QDialog::eventFilter(watched, event);
}

// Puts back the last accepted text and asks for the focus again. Until the timer has run,
// m_refused keeps PressOK from going on.
void frmSensor::refuse(QLineEdit *box)
{
    box->setText(m_settled.value(box));
    m_refused = box;
    // The focus goes back once the pending change of focus is over.
    QTimer::singleShot(0, box, [this, box] {
        box->setFocus();
        if (m_refused == box)
            m_refused = nullptr;
    });
}

// Tells whether a box may be left. Alarm points take the route that also checks their order; span
// and CP boxes are only checked as entries.
bool frmSensor::LeaveBox(QLineEdit *box)
{
    // A box left as it was settled needs no test (a loaded "********" stays).
    if (box->text() == m_settled.value(box))
        return true;
    const BoxInfo info = m_boxes.value(box);
    switch (info.family) {
    case Family::First:
    case Family::Second:
    case Family::Stel:
    case Family::Twa: {
        bool cancel = false;
        ValidateAlarmPoint(box, cancel, info.index);
        return !cancel;
    }
    default:
        // The span and CP boxes take the same steps with their own limits.
        return validateEntry(box, nullptr);
    }
}

void frmSensor::ValidateAlarmPoint(QLineEdit *box, bool &cancel, int index)
{
    bool rejectedEarly = false;
    cancel = !validateEntry(box, &rejectedEarly);
    // The order follows an acceptance and a refusal of the entry itself,
    // never a refusal by the limits.
    const Family family = m_boxes.value(box).family;
    if ((family == Family::First || family == Family::Second) && (!cancel || rejectedEarly))
        CheckPointOrder(index);
}

// Gathers the box's slot, range and ratio for the rule check. An accepted entry is shown in the
// form the rules return and becomes the new settled text; a refused one goes back through refuse.
bool frmSensor::validateEntry(QLineEdit *box, bool *rejectedEarly)
{
    const BoxInfo info = m_boxes.value(box);
    const int slot = info.family == Family::Cp ? m_gasIndex : slotOf(info.index);
    SensorEntryRules::EntryContext cx;
    cx.family = info.family;
    cx.slot = slot;
    cx.channel6Range = channel6Range(info);
    cx.highSelected = info.hi->isChecked();
    cx.ratio = getRatio(m_gasIndex, false);
    const SensorEntryRules::Entry e = SensorEntryRules::Validate(Instrument(), cx, box->text());
    if (rejectedEarly)
        *rejectedEarly = !e.accepted && e.rejectedEarly;
    if (!e.accepted) {
        refuse(box);
        return false;
    }
    box->setText(e.text);
    m_settled.insert(box, e.text);
    return true;
}

// Finds the row the clicked option belongs to and converts only that row's value.
void frmSensor::SwitchAlarmUnit(QRadioButton *option, int index)
{
    for (const PointRow &row : points[size_t(index)])
        if (option->isChecked() && (option == row.hi || option == row.lo))
            fitToRange(row.box);
}

void frmSensor::SwitchSpanUnit(int index, QRadioButton *option)
{
    for (const SpanFrame *f : {&grpHi[size_t(index)], &grpLo[size_t(index)]})
        if (option->isChecked() && (option == f->hi || option == f->lo))
            fitToRange(f->box);
}

// Brings a value to the range just chosen: the unit changes at once, and a number is converted and
// shown with that range's decimals. A text that is not a number stays as it is.
void frmSensor::fitToRange(QLineEdit *box)
{
    const BoxInfo info = m_boxes.value(box);
    const clsInstrument &in = Instrument();
    const int slot = slotOf(info.index);
    const bool high = info.hi->isChecked();
    if (info.unit)
        info.unit->setText(high ? in.GasUnit(slot) : in.GasUnit_l(slot));
    double v = 0;
    if (SensorEntryRules::IsNumber(box->text(), &v)) {
        const int kind = info.family == Family::SpanHi ? 1 : info.family == Family::SpanLo ? 2 : 0;
        // Starts as the value itself, so the box keeps its number if the check writes no converted
        // one.
        double out = v;
        SensorEntryRules::CheckCrossRange(in, slot, v, high, kind, getRatio(m_gasIndex, false),
                                          channel6Range(info), &out);
        const QString t =
            modGasCommon::StatusText(float(out), high ? in.GasPoint(slot) : in.GasPoint_l(slot));
        box->setText(t);
        // The converted text counts as settled, so leaving the box does not test it again.
        m_settled.insert(box, t);
    }
}

// Colours the first and second point together and sets the OK button by their order under the
// chosen type. If either text is not a number or no type is chosen, colours and button stay as
// they are.
void frmSensor::CheckPointOrder(int i)
{
    const PointRow &first = points[size_t(i)][First], &second = points[size_t(i)][Second];
    double w = 0, a = 0;
    if (!SensorEntryRules::IsNumber(first.box->text(), &w) ||
        !SensorEntryRules::IsNumber(second.box->text(), &a))
        return;
    // The numbers 0, 1 and 2 are the ones LoadChannel reads from the instrument and SaveChannel
    // stores for H-HH, L-LL and L-H.
    int type = -1;
    if (optH_HH[size_t(i)]->isChecked())
        type = 0;
    else if (optL_LL[size_t(i)]->isChecked())
        type = 1;
    else if (optL_H[size_t(i)]->isChecked())
        type = 2;
    if (type < 0)
        return;
    const bool inOrder =
        SensorEntryRules::PointsInOrder(Instrument(), slotOf(i), w, first.hi->isChecked(), a,
                                        second.hi->isChecked(), type, getRatio(m_gasIndex, false));
    setOrderError(first.box, !inOrder);
    setOrderError(second.box, !inOrder);
    if (!inOrder)
        OKButton->setEnabled(false);
    else if (m_gasIndex == 6)
        EnableOkForAllRanges();
    else
        OKButton->setEnabled(true);
}

void frmSensor::EnableOkForAllRanges()
{
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        for (int r : {First, Second})
            ok = ok && !points[size_t(i)][size_t(r)].box->property("orderError").toBool();
    OKButton->setEnabled(ok);
}

void frmSensor::setOrderError(QLineEdit *box, bool error)
{
    // The mark is kept as a property as well as a colour, because EnableOkForAllRanges reads it
    // from the box. The normal colour comes from the application's palette.
    box->setProperty("orderError", error);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, error ? kErrorColour : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

// The loaded gas's place in the list, or -1 when it lies outside the library or the filled list.
// With a size of 4, entry 5 gives -1.
int frmSensor::loadedGasEntry()
{
    const clsInstrument &in = Instrument();
    const int entry = in.LK(m_gasIndex);
    return entry >= 0 && entry <= in.L9GasSize(m_gasIndex) && entry < cmbLK->count() ? entry : -1;
}

// Changes the sensor gas on the instrument after a confirmation. Success reloads everything, so
// unsaved edits in the boxes give way to the instrument's values; a refusal or failure only sets
// the list back.
void frmSensor::sensorGasChosen(int entry)
{
    clsInstrument &in = Instrument();
    if (entry == in.LK(m_gasIndex))
        return;
    const auto restore = [this] {
        const QSignalBlocker block(cmbLK);
        cmbLK->setCurrentIndex(loadedGasEntry());
    };
    if (MsgBox::Show(this, sensorText(20018), sensorText(20024), QMessageBox::Ok | QMessageBox::Cancel,
                     QMessageBox::Question) != QMessageBox::Ok) {
        restore();
        return;
    }
    OKButton->setEnabled(false);
    // The change runs on the instrument until it has been read again:
    // neither Cancel, Escape nor the close box ends the dialog meanwhile.
    CancelButton->setEnabled(false);
    m_changing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The outcome is set before the callback runs. An unset callback counts as a failed change.
    m_update = qint16(entry);
    const bool changed = ChangeSensorGas && ChangeSensorGas(m_gasIndex, entry);
    QApplication::restoreOverrideCursor();
    m_changing = false;
    CancelButton->setEnabled(true);
    if (changed) {
        // Load sets the outcome to 0, so the chosen entry is kept aside and put back.
        const qint16 update = m_update;
        Load();
        m_update = update;
    } else {
        // The other values still belong to the gas the instrument holds.
        restore();
    }
    OKButton->setEnabled(true);
}

// Writes the pages to the instrument, three for gas 6 and one for the others. PressOK calls it
// only after the edited boxes have been judged.
void frmSensor::SaveChannel()
{
    clsInstrument &in = Instrument();
    // Only an entry the operator chose is written: the loaded one is the
    // instrument's own, and writing it back would resend the sensor gas.
    if (cmbLK->currentIndex() >= 0 && cmbLK->currentIndex() != loadedGasEntry() &&
        in.GasEnabled(m_gasIndex) != 0)
        in.setLK(m_gasIndex, quint8(cmbLK->currentIndex()));
    in.setZero(m_gasIndex, chkFollower->isChecked() ? 1 : 0);
    in.setSuppress(m_gasIndex, chkSuppress->isChecked() ? 1 : 0);

    // A number goes in as its count in the chosen range; anything else as
    // "not set", except a point the instrument marks as not available.
    const auto stored = [&](QLineEdit *box, bool high, int slot, const QString &old, bool point) {
        double v = 0;
        if (SensorEntryRules::IsNumber(box->text(), &v)) {
            const auto t = SensorEntryRules::ScaledText(v, high ? in.GasPoint(slot) : in.GasPoint_l(slot));
            // A number that cannot be scaled leaves the old text in place.
            return t ? *t : old;
        }
        return point && old.trimmed() == kNotAvailable ? old : kNotSet;
    };
    const int ranges = m_gasIndex == 6 ? 3 : 1;
    for (int i = 0; i < ranges; ++i) {
        const int s = slotOf(i);
        const auto &row = points[size_t(i)];
        const auto rng = [](const QRadioButton *hi) {
            return hi->isChecked() ? QStringLiteral("H") : QStringLiteral("L");
        };
        in.setA7_1st_Rng(s, rng(row[First].hi));
        in.setA7_1st_Data(s, stored(row[First].box, row[First].hi->isChecked(), s, in.A7_1st_Data(s), true));
        in.setA7_2nd_Rng(s, rng(row[Second].hi));
        in.setA7_2nd_Data(s,
                          stored(row[Second].box, row[Second].hi->isChecked(), s, in.A7_2nd_Data(s), true));
        in.setA7_Stel_Rng(s, rng(row[Stel].hi));
        in.setA7_Stel_Data(s, stored(row[Stel].box, row[Stel].hi->isChecked(), s, in.A7_Stel_Data(s), true));
        in.setA7_Twa_Rng(s, rng(row[Twa].hi));
        in.setA7_Twa_Data(s, stored(row[Twa].box, row[Twa].hi->isChecked(), s, in.A7_Twa_Data(s), true));
        // With no type chosen nothing is written, so a type the dialog cannot show survives OK.
        if (optH_HH[size_t(i)]->isChecked())
            in.setA7_Type(s, 0);
        else if (optL_LL[size_t(i)]->isChecked())
            in.setA7_Type(s, 1);
        else if (optL_H[size_t(i)]->isChecked())
            in.setA7_Type(s, 2);
        const SpanFrame &hi = grpHi[size_t(i)], &lo = grpLo[size_t(i)];
        in.setSA_HI_Rng(s, rng(hi.hi));
        in.setSA_HI_Data(s, stored(hi.box, hi.hi->isChecked(), s, in.SA_HI_Data(s), false));
        in.setSA_LO_Rng(s, rng(lo.hi));
        in.setSA_LO_Data(s, stored(lo.box, lo.hi->isChecked(), s, in.SA_LO_Data(s), false));
        in.setI2(s, in.I2C(s) == 1 && chkAlter[size_t(i)]->isChecked() ? 1 : 0);
    }
    if (in.SensorType(m_gasIndex) == 3 && m_gasIndex == 2) {
        const SpanFrame &cp = grpHi[3];
        in.setOJ_Rng(cp.hi->isChecked() ? QStringLiteral("H") : QStringLiteral("L"));
        in.setOJ_Data(stored(cp.box, cp.hi->isChecked(), m_gasIndex, in.OJ_Data(), false));
    }
}

// Ends the dialog with the values stored, unless a refusal is pending, OK is disabled or an edited
// box fails its check.
void frmSensor::PressOK()
{
    if (m_refused || !OKButton->isEnabled())
        return;
    // A box still being edited is judged like one that is left.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        QLineEdit *box = it.key();
        if (box->isEnabled() && box->text() != m_settled.value(box) && !LeaveBox(box))
            return;
    }
    // Tested again because judging a box can find the alarm points out of order and disable OK.
    if (!OKButton->isEnabled())
        return;
    SaveChannel();
    m_update = -1;
    accept();
}

// Calls the base class directly, as the outcome is already set here.
void frmSensor::PressCancel()
{
    if (m_changing)
        return;
    m_update = -2;
    QDialog::reject();
}

void frmSensor::reject()
{
    if (m_changing)
        return;
    // Escape is Cancel; the close box closes without an outcome.
    if (!m_closing)
        m_update = -2;
    QDialog::reject();
}

// The base class's closeEvent calls reject while the dialog is visible. m_closing tells reject
// that the call came from the close box, so the outcome is not turned into -2. During a gas change
// the event is ignored and the dialog stays open.
void frmSensor::closeEvent(QCloseEvent *event)
{
    if (m_changing) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}
