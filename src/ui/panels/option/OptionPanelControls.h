#pragma once
// The settings panel's identity and option controls and its alarm point
// grid: what a fill shows of the host's instrument, and the operator's edits
// written back into it. A fill writes nothing into the instrument, so its
// change flags tell the upload only what the operator changed.

#include "ui/shell/LinkHold.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QValidator>

#include <functional>
#include <memory>
#include <optional>

class OptionPanel;
class OptionPanelHost;
class QComboBox;
class QFontDialog;
class QCheckBox;
class QLineEdit;
class VsGrid;
class clsInstrument;
class frmSensor;

namespace OptionPanelFill {

// Letters (entered in upper case), digits, blank, "*", "-" and "_", up to a
// length; the same for typed and pasted text.
class IdValidator : public QValidator {
public:
    IdValidator(int maxLength, QObject *parent) : QValidator(parent), m_max(maxLength) {}
    State validate(QString &input, int &pos) const override;

private:
    int m_max;
};

// The logging intervals of the list, in its order.
inline constexpr int kIntervals[] = {5, 10, 20, 30, 60, 180, 300, 600};

// Empty layout (nothing read) or the connected layout of the alarm grid.
void FillAlarmGrid(VsGrid *grid, const clsInstrument &instrument, const clsInstrument &configured,
                   bool connected);

// "H-HH", "L-LL", "L-H"; empty for another type.
QString AlarmTypeText(int type);

// The slot's warning and alarm points as the upload sends them (the alarm
// point texts), in the order the slot's own alarm type asks for, judged by
// the sensor dialog's rule. A point that is unset or not a number passes.
bool CheckAlarmOrder(const clsInstrument &instrument, int slot);

// The range check of a slot's auto-calibration concentration: every value is
// admissible.
bool CheckAutoCalRange(const clsInstrument &instrument, int slot, float value);

// One line of the order message: the slot's gas, its alarm type and its two
// points with their units.
QString AlarmOrderLine(const clsInstrument &instrument, int slot);

// The channel whose sensor dialog a press on the alarm grid opens (grid row
// and column; rows 9 and 10 are channel 6), or -1 for a header row, the gas
// column or a channel the instrument reports off.
int PressedChannel(const clsInstrument &instrument, int row, int col);

// "06,0A" for channel 6 and library entry 10: the last two upper-case
// hexadecimal digits of each.
QString SensorGasCommand(int channel, int libraryIndex);

} // namespace OptionPanelFill

class OptionPanelControls : public QObject {
    Q_OBJECT
public:
    OptionPanelControls(OptionPanel &panel, OptionPanelHost &host);

    // The identity and option controls and the alarm grid from the host's
    // instrument; linkStatus 0 and 1 or settings never read: the empty layout.
    void Fill(int linkStatus, bool linkConnected, const clsInstrument &configured);

    QComboBox *cmbStation = nullptr, *cmbUser = nullptr, *cmbInterval = nullptr, *cmbDateFormat = nullptr;
    QCheckBox *chkO4 = nullptr;

    // Update: the order check of every slot the upload sends, a
    // confirmation, then the settings the operator changed go to the
    // instrument. Only an instrument read on the present link is written,
    // checked before the question and by the link as it sends.
    void Update();
    // Date/Time Set: the computer's clock into the instrument read on the
    // present link.
    void SetClock();
    // The channel's sensor gas at once, then a full re-read and a refill;
    // false (reported, each in words of its own) when nothing was sent (the
    // instrument was not read on the present link, or the entry is not in
    // the channel's gas library read), when the instrument refused the
    // write, and when the write may have been taken (left unanswered or
    // answered garbled, or the re-read failed): the link then holds the
    // settings for unknown, and nothing more is written until a read.
    bool ChangeSensorGas(int channel, int libraryIndex);
    // A mouse press on the alarm grid: the sensor dialog of an enabled gas's
    // channel; the panel is refilled when it closes with OK. Nothing while
    // the empty layout shows.
    void AlarmGridPressed(int row, int col);
    // Detail Settings: the dialog on the instrument, then a refill.
    void OpenDetailSettings();
    // The font command and the six graph colour commands (index 1 to 6).
    void ChooseFont();
    void ChooseGraphColour(int index);

    // The font and colour dialogs; Cancel gives back the preset. Tests put
    // their own answers here.
    inline static std::function<QFont(QWidget *, const QFont &)> FontChooser;
    // The font dialog the font command runs (through the dialog runner),
    // preset, offering only the sizes the windows hold.
    static std::unique_ptr<QFontDialog> MakeFontDialog(const QFont &preset, QWidget *parent);
    inline static std::function<QColor(QWidget *, const QColor &)> ColourChooser;

    frmSensor *sensor() const { return m_sensor; }

private:
    // The one check of every command that writes a value of the model to
    // the instrument (Data Clear and Power Off check only the connection);
    // a refusal tells the operator to download the instrument first, in a
    // box under the title given and in the information box.
    bool readOnThisLink(int titleNo);
    // A message box with the text and title given, its text also a line of
    // the information box.
    void tell(int textNo, int titleNo);
    bool confirmed();
    // "Update Ready?", then, once the answer still holds for the instrument
    // asked about, `send` with the link held and the progress window shown:
    // its result; none after No or an answer no longer holding (told why).
    std::optional<bool> confirmedTransfer(LinkHold::Use use, const std::function<bool()> &send);
    // The link taken for a command whose question was answered: false, with
    // the operator told why and the link given back, when another operation
    // holds it (nothing sent) or the instrument is no longer the one the
    // question was about, read on this link (download first).
    bool resumeAfterQuestion(LinkHold::Scope &hold, quint64 askedOn, int titleNo);
    // The link's count of links made and lost (0 without the window's record).
    quint64 connectionNumber();
    // True, the operator told that nothing was sent, while an operation
    // holds the link.
    bool linkHeld();
    // Update's and Date/Time Set's state through the record of the link's
    // holder, which keeps them locked while an operation holds the link.
    void setCommandEnabled(QWidget *control, bool on);
    bool commandEnabled(const QWidget *control);
    void startUpload();
    // The end of a transfer that startUpload began: the progress window
    // closed and the commands given back.
    void endUpload();
    // The outcome of Update (clock false) and Date/Time Set (clock true);
    // written: anything was sent. A failure says how far it got with the
    // instrument.
    void uploadResult(bool ok, bool written, bool clock);
    void fillIdList(QComboBox *list, bool station, const QString &id);
    OptionPanel &m_panel;
    OptionPanelHost &m_host;
    frmSensor *m_sensor = nullptr;
    bool m_connectedLayout = false; // the last fill showed an instrument read
    bool m_transferring = false;    // Update or Date/Time Set is under way
    // The link count when the sensor dialog opened: its gas change goes only
    // to the instrument it was opened for.
    quint64 m_sensorOpenedOn = 0;
    // Update and Date/Time Set once the transfer has ended, as the last fill
    // of the panel would have them.
    bool m_commandsAfterTransfer = false;
};
