#pragma once
// The settings panel's identity and option controls and its alarm point
// grid: what a fill shows of the host's instrument, and the operator's edits
// written back into it. A fill writes nothing into the instrument, so its
// change flags tell the upload only what the operator changed.

#include <QObject>
#include <QValidator>

class OptionPanel;
class OptionPanelHost;
class QComboBox;
class QCheckBox;
class QLineEdit;
class VsGrid;
class clsInstrument;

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
void FillAlarmGrid(VsGrid *grid, const clsInstrument &instrument, const clsInstrument &configured, bool connected);

// "H-HH", "L-LL", "L-H"; empty for another type.
QString AlarmTypeText(int type);

// Warning below or at its alarm point, compared as the upload sends them (the
// alarm point texts) in ppm whatever range each is in; for the oxygen slot 1
// with the oxygen alarm type L-LL the other way round. A point that is unset
// or not a number passes.
bool CheckAlarmOrder(const clsInstrument &instrument, int slot);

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

    // Update: the order check of every slot, a confirmation, then the
    // settings the operator changed go to the instrument.
    void Update();
    // Date/Time Set: the computer's clock into the instrument.
    void SetClock();
    // The channel's sensor gas at once, then a full re-read and a refill;
    // false (reported) when the link refuses or the entry is not in the
    // channel's gas library.
    bool ChangeSensorGas(int channel, int libraryIndex);

private:
    bool confirmed();
    void startUpload();
    void uploadResult(bool ok);
    void fillIdList(QComboBox *list, bool station, const QString &id);
    OptionPanel &m_panel;
    OptionPanelHost &m_host;
};
