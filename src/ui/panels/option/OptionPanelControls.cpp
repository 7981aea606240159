/*
 * Shows the host's instrument in the settings panel and carries the operator's edits back into it.
 * The constructor lays lists over designed boxes and labels and stores edits on signals that Qt
 * does not send when a program sets a value, so Fill can set the same controls without storing
 * anything. The edit handlers ask the host for its instrument at the moment of the edit and keep
 * no pointer. Fill chooses the empty or the connected layout and passes the choice to
 * FillAlarmGrid, whose rows stand for slot plus two, an offset that PressedChannel undoes.
 */
#include "ui/panels/option/OptionPanelControls.h"

#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "ui/dialogs/SensorEntryRules.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace OptionPanelFill {

namespace {
constexpr int kAlarmOrderLine = 5363; // "~1: alarm type ~2, warning ~3, alarm ~4"
const QString kDashes = QStringLiteral("-----");
QString text(int number)
{
    return modMain::LoadResText(number);
}

} // namespace

// Changes the input in place before judging it: "ab-1" becomes "AB-1" and passes, while "a.b" is
// refused. The answer is never Intermediate, so a refused key leaves the box as it was. Empty
// input passes, which lets the operator clear an ID.
QValidator::State IdValidator::validate(QString &input, int &) const
{
    // Upper case comes first because the letter test below knows only A to Z, and because the
    // change can lengthen a text ("ß" becomes "SS"), which the length test must see.
    input = input.toUpper();
    if (input.size() > m_max)
        return Invalid;
    for (QChar ch : input) {
        // Plain ranges are compared instead of asking QChar for a letter, since that would also
        // admit accented and non-Latin letters.
        const bool ok = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                        (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char(' ') ||
                        ch == QLatin1Char('*') || ch == QLatin1Char('-') || ch == QLatin1Char('_');
        if (!ok)
            return Invalid;
    }
    return Acceptable;
}

QString AlarmTypeText(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("H-HH");
    case 1:
        return QStringLiteral("L-LL");
    case 2:
        return QStringLiteral("L-H");
    default:
        return {};
    }
}

// Rebuilds the whole grid, as the two layouts differ in rows and columns. Two heading rows come
// first, then slot s in row s + 2: slots 0 to 6 fill rows 2 to 8 of the empty layout, slots 0 to 8
// fill rows 2 to 10 of the connected one. Merges of the earlier layout are dropped before the size
// changes. Redrawing is off until the last line, so an early return added in between would have to
// turn it on again.
void FillAlarmGrid(VsGrid *grid, const clsInstrument &in, const clsInstrument &configured, bool connected)
{
    grid->setRedraw(false);
    grid->setEditable(false);
    grid->clearMerges();
    grid->Clear();
    grid->setCols(connected ? 7 : 6);
    grid->setRows(connected ? 11 : 9);
    grid->setFixedRows(2);
    grid->setFixedCols(1);
    grid->Clear();
    if (!connected) {
        for (int c = 1; c <= 4; ++c)
            grid->setTextMatrix(0, c, text(5672));
        // One column fewer than the connected layout: the alarm type heading, 5659, is left out,
        // so 5654 stands in column 5 here and in column 6 there.
        const int headers[] = {5648, 5650, 5651, 5652, 5653, 5654};
        for (int c = 0; c < 6; ++c)
            grid->setTextMatrix(1, c, text(headers[c]));
        for (int s = 0; s <= 6; ++s) {
            // Nothing has been read in this layout, so the gas names, units and full scales come
            // from the configured instrument and the points show dashes.
            grid->setTextMatrix(s + 2, 0,
                                modGasCommon::GasHeaderText(configured.gasName(s), configured.GasUnit(s),
                                                            configured.GasFullScale(s),
                                                            configured.GasPoint(s)));
            for (int c = 1; c <= 5; ++c)
                grid->setTextMatrix(s + 2, c, kDashes);
        }
        // Oxygen and the first toxic channel have no STEL or TWA.
        const QColor fixedBack(0xE4, 0xE4, 0xE4);
        for (int r : {2, 3})
            for (int c : {3, 4})
                grid->setCellBackColor(r, c, fixedBack);
    } else {
        for (int c = 1; c <= 6; ++c)
            grid->setTextMatrix(0, c, text(5647));
        const int headers[] = {5648, 5650, 5651, 5652, 5653, 5659, 5654};
        for (int c = 0; c < 7; ++c)
            grid->setTextMatrix(1, c, text(headers[c]));
        for (int s = 0; s <= 8; ++s) {
            // A slot that is not shown leaves its row blank instead of closing the gap, because a
            // press is traced back to its channel by the row number alone.
            if (!InstrumentPanelFill::ShownEnabled(in, s))
                continue;
            const auto point = [&](const QString &rng, const QString &data) {
                return InstrumentPanelFill::RangeValueText(in, rng == QLatin1String("H"), data.trimmed(), s);
            };
            // The entries follow the order of the headings above: gas, first and second alarm,
            // STEL, TWA, alarm type, then the SA_HI point. A change to one list needs the same
            // change to the other.
            const QStringList row{
                modGasCommon::GasHeaderText(in.gasName(s), in.GasUnit(s), in.GasFullScale(s), in.GasPoint(s)),
                point(in.A7_1st_Rng(s), in.A7_1st_Data(s)),
                point(in.A7_2nd_Rng(s), in.A7_2nd_Data(s)),
                point(in.A7_Stel_Rng(s), in.A7_Stel_Data(s)),
                point(in.A7_Twa_Rng(s), in.A7_Twa_Data(s)),
                AlarmTypeText(in.A7_Type(s)),
                point(in.SA_HI_Rng(s), in.SA_HI_Data(s))};
            for (int c = 0; c < row.size(); ++c)
                grid->setTextMatrix(s + 2, c, row[c]);
        }
        // Rows 9 and 10 are slots 7 and 8. Their gas cells are coloured even when the loop above
        // left the rows blank.
        grid->setCellBackColor(9, 0, QColor(0, 255, 0));
        grid->setCellBackColor(10, 0, QColor(0, 255, 0));
    }
    grid->MergeEqualCells(0, 0);
    // Row 0 repeats one caption from column 1 on, and the alignment of the joined heading is set
    // on its first cell.
    grid->setCellAlignment(0, 1, Qt::AlignCenter);
    for (int r = 1; r < grid->Rows(); ++r)
        for (int c = 1; c < grid->Cols(); ++c)
            grid->setCellAlignment(r, c, Qt::AlignCenter);
    grid->setRedraw(true);
}

bool CheckAlarmOrder(const clsInstrument &in, int slot)
{
    return SensorEntryRules::SlotPointsInOrder(in, slot);
}

bool CheckAutoCalRange(const clsInstrument &in, int slot, float value)
{
    (void)in, (void)slot, (void)value;
    return true;
}

QString AlarmOrderLine(const clsInstrument &in, int slot)
{
    // A value and its unit stay on one line where the box wraps the line.
    const auto point = [&](const QString &rng, const QString &data) {
        return InstrumentPanelFill::RangeValueText(in, rng == QLatin1String("H"), data.trimmed(), slot)
            .replace(QLatin1Char(' '), QChar::Nbsp);
    };
    // The list order is the order of the placeholders ~1 to ~4: gas, alarm type, warning point,
    // alarm point.
    return modMain::LoadResText(
        kAlarmOrderLine,
        QVariantList{modGasCommon::GasHeaderText(in.gasName(slot), in.GasUnit(slot), in.GasFullScale(slot),
                                                 in.GasPoint(slot)),
                     AlarmTypeText(in.A7_Type(slot)), point(in.A7_1st_Rng(slot), in.A7_1st_Data(slot)),
                     point(in.A7_2nd_Rng(slot), in.A7_2nd_Data(slot))});
}

int PressedChannel(const clsInstrument &in, int row, int col)
{
    if (row <= 0 || col <= 0)
        return -1;
    // Rows past 8 count as row 8, so rows 8, 9 and 10 all give 6, and row 2 gives 0. Row 1, the
    // second heading row, gives -1, and the test below stops there before asking the instrument
    // about a negative slot.
    const int channel = std::min(row, 8) - 2;
    // Only a channel the instrument itself reports on: a channel shown on
    // because the settings file locks it gets no alarm points from here.
    return channel >= 0 && in.GasEnabled(channel) != 0 ? channel : -1;
}

QString SensorGasCommand(int channel, int libraryIndex)
{
    // The mask keeps each number at two digits whatever its size: 10 gives "0A" and 300
    // (hexadecimal 12C) gives "2C".
    const auto two = [](int n) {
        return QString::number(n & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    };
    return two(channel) + QLatin1Char(',') + two(libraryIndex);
}

} // namespace OptionPanelFill

OptionPanelControls::OptionPanelControls(OptionPanel &panel, OptionPanelHost &host)
    : QObject(&panel), m_panel(panel), m_host(host)
{
    QWidget *rows = panel.fraOptionCenter1;
    // Creates a list with the place's parent and geometry and has the panel take it as the row's
    // value. The widget it stands for is not deleted, since it is either reused as an edit field
    // or hidden below.
    const auto underneath = [rows, &panel](QWidget *place, const char *name) {
        auto *list = new QComboBox(rows);
        list->setObjectName(QLatin1String(name));
        list->setGeometry(place->geometry());
        panel.ReplaceRowValue(place, list);
        return list;
    };
    // Each ID box is its list's edit field: the ID is typed in the box, or a
    // name of the station or user list is picked from the list's button. The
    // box keeps its own typing rules, so the list completes nothing and adds
    // nothing typed to its entries.
    cmbStation = underneath(panel.txtOption[1], "cmbStation");
    cmbUser = underneath(panel.txtOption[2], "cmbUser");
    for (auto [list, box] :
         {std::pair{cmbStation, panel.txtOption[1]}, std::pair{cmbUser, panel.txtOption[2]}}) {
        // The list must be editable before it takes the box, and it then owns the box, though the
        // panel's txtOption still points to it. The completer is cleared last because setLineEdit
        // can install a default one.
        list->setEditable(true);
        list->setLineEdit(box);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
    }
    cmbInterval = underneath(panel.txtOption[3], "cmbInterval");
    panel.txtOption[3]->hide();
    for (int s : OptionPanelFill::kIntervals)
        cmbInterval->addItem(QString::number(s));
    cmbDateFormat = underneath(panel.lblOption[11], "cmbDateFormat");
    panel.lblOption[11]->hide();
    chkO4 = panel.chkBleShutoff;

    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = panel.txtOption[size_t(i)];
        // The serial number may have 20 characters, the station and user IDs 16. The box owns its
        // validator.
        box->setValidator(new OptionPanelFill::IdValidator(i == 0 ? 20 : 16, box));
        connect(box, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
        // textEdited follows typing and pasting but not setText, so Fill does not come through
        // here. The text has already passed the validator and is in upper case.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &t) {
            clsInstrument &in = m_host.CurrentInstrument();
            if (i == 0)
                in.setSerialNo(t);
            else if (i == 1)
                in.setStationID(t);
            else
                in.setUserID(t);
        });
    }
    m_sensor = new frmSensor(&panel);
    // The dialog does not write to the instrument itself: it calls back here, and the result tells
    // it whether the change went through.
    m_sensor->ChangeSensorGas = [this](int channel, int entry) { return ChangeSensorGas(channel, entry); };
    // The view reports a row of its model, while AlarmGridPressed counts grid rows with the
    // headings included, hence the conversion.
    connect(panel.vfgOption, &QAbstractItemView::pressed, this, [this](const QModelIndex &i) {
        AlarmGridPressed(m_panel.vfgOption->gridModel()->toGridRow(i.row()), i.column());
    });
    connect(panel.cmdOptionDisp[0], &QPushButton::clicked, this, [this] { ChooseFont(); });
    for (int i = 1; i <= 6; ++i)
        connect(panel.cmdOptionDisp[size_t(i)], &QPushButton::clicked, this,
                [this, i] { ChooseGraphColour(i); });
    connect(panel.cmdOptionDisp[7], &QPushButton::clicked, this, [this] { OpenDetailSettings(); });
    connect(panel.cmdOption[0], &QPushButton::clicked, this, [this] { Update(); });
    connect(panel.cmdOption[1], &QPushButton::clicked, this, [this] { SetClock(); });
    // Picking an entry changes the box without textEdited, so the ID is stored here. The box is
    // then set from the instrument, to show the ID as it was stored.
    connect(cmbStation, &QComboBox::activated, this, [this](int) {
        m_host.CurrentInstrument().setStationID(cmbStation->currentText());
        m_panel.txtOption[1]->setText(m_host.CurrentInstrument().StationID());
    });
    connect(cmbUser, &QComboBox::activated, this, [this](int) {
        m_host.CurrentInstrument().setUserID(cmbUser->currentText());
        m_panel.txtOption[2]->setText(m_host.CurrentInstrument().UserID());
    });
    connect(cmbInterval, &QComboBox::activated, this, [this](int) {
        m_host.CurrentInstrument().setIntervals(qint16(cmbInterval->currentText().toInt()));
    });
    // The list position itself is the stored value, so the order in which Fill adds the three
    // formats must not change.
    connect(cmbDateFormat, &QComboBox::activated, this,
            [this](int index) { m_host.CurrentInstrument().setDateDispType(qint16(index)); });
    // clicked is used rather than toggled because setChecked in Fill would also send toggled and
    // so mark a mere fill as a change by the operator.
    connect(panel.Check1[0], &QCheckBox::clicked, this,
            [this](bool on) { m_host.CurrentInstrument().setBumpInitialGo(on ? 1 : 0); });
    connect(panel.Check1[1], &QCheckBox::clicked, this,
            [this](bool on) { m_host.CurrentInstrument().setCalInitialGo(on ? 1 : 0); });
    connect(chkO4, &QCheckBox::clicked, this,
            [this](bool on) { m_host.CurrentInstrument().setBLEsuspendON(on ? 1 : 0); });
}

void OptionPanelControls::fillIdList(QComboBox *list, bool station, const QString &id)
{
    const clsInstrument &in = m_host.CurrentInstrument();
    list->clear();
    int selected = -1;
    for (int e = 0; e < clsInstrument::kListEntries; ++e) {
        const QString entry = station ? in.StationList(e) : in.UserList(e);
        list->addItem(entry);
        // Blanks around either text are ignored, so a padded entry still matches. With duplicates
        // the last match is selected, and a blank ID selects a blank entry.
        if (entry.trimmed() == id.trimmed())
            selected = e;
    }
    // An ID the list lacks is shown as it is, never replaced by another entry.
    if (selected < 0) {
        list->addItem(id);
        selected = list->count() - 1;
    }
    list->setCurrentIndex(selected);
}

void OptionPanelControls::Fill(int linkStatus, bool linkConnected, const clsInstrument &configured)
{
    clsInstrument &in = m_host.CurrentInstrument();
    // Both conditions are needed: with a link status of 2 but communication flags of 0, the
    // settings were never read and the empty layout is shown.
    const bool connected = linkStatus != 0 && linkStatus != 1 && in.CommFlags() != 0;
    m_connectedLayout = connected;
    m_sensor->setInstrument(&in);
    // Selecting an entry also writes it into the list's edit field, so the ID lists are filled
    // before the boxes are cleared or given the exact IDs further down.
    fillIdList(cmbStation, true, in.StationID());
    fillIdList(cmbUser, false, in.UserID());
    cmbDateFormat->clear();
    for (int t : {8073, 8074, 8075})
        cmbDateFormat->addItem(modMain::LoadResText(t));
    // Types 0 to 2 are list positions; another value selects nothing rather than showing a wrong
    // format.
    cmbDateFormat->setCurrentIndex(in.DateDispType() >= 0 && in.DateDispType() <= 2 ? in.DateDispType() : -1);
    m_panel.Check1[0]->setChecked(in.BumpInitialGo() == 1);
    m_panel.Check1[1]->setChecked(in.CalInitialGo() == 1);
    chkO4->setChecked(in.BLEsuspendON() == 1);
    chkO4->setVisible(in.BLEfunction() == 1);
    m_panel.lblO4->setVisible(in.BLEfunction() == 1);
    // No calibration, default set or memory dump from here; an empty layout
    // is never uploaded and gets no clock.
    m_panel.cmdOptionDisp[8]->hide();
    m_panel.cmdOption[2]->hide();
    m_panel.cmdOption[3]->hide();
    // A fill while the panel's own transfer runs (the operator came back to
    // the panel) keeps its two commands locked until the transfer ends.
    m_commandsAfterTransfer = linkConnected && connected;
    setCommandEnabled(m_panel.cmdOption[0], m_commandsAfterTransfer && !m_transferring);
    setCommandEnabled(m_panel.cmdOption[1], m_commandsAfterTransfer && !m_transferring);

    // Drop a list entry an earlier fill added for an interval the list lacks.
    while (cmbInterval->count() > int(std::size(OptionPanelFill::kIntervals)))
        cmbInterval->removeItem(cmbInterval->count() - 1);
    if (!connected) {
        for (int i = 0; i < 3; ++i)
            m_panel.txtOption[size_t(i)]->clear();
        // Position 7 is the last of kIntervals, 600.
        cmbInterval->setCurrentIndex(7);
    } else {
        m_panel.txtOption[0]->setText(in.SerialNo());
        m_panel.txtOption[1]->setText(in.StationID());
        m_panel.txtOption[2]->setText(in.UserID());
        // An interval outside the list, say 45, is appended as position 8 so that it can be shown;
        // the loop above removes it at the next fill.
        int index = cmbInterval->findText(QString::number(in.Intervals()));
        if (index < 0) {
            cmbInterval->addItem(QString::number(in.Intervals()));
            index = cmbInterval->count() - 1;
        }
        cmbInterval->setCurrentIndex(index);
    }
    OptionPanelFill::FillAlarmGrid(m_panel.vfgOption, in, configured, connected);
}
