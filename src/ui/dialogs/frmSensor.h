#pragma once
// The sensor dialog: one gas channel of the instrument held in memory, its
// warning, alarm, STEL and TWA points with their ranges and alarm type, the
// span gas concentrations, the CP calibration concentration, the alternative
// gas and the channel's sensor gas. Each box is judged as it loses the focus
// (SensorEntryRules); OK writes the channel back into the instrument, raising
// its change flags; nothing is sent from here except a sensor-gas change,
// which the caller carries out at once.

#include "ui/dialogs/SensorEntryRules.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>
#include <memory>

class clsInstrument;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSensor : public QDialog {
    Q_OBJECT
public:
    explicit frmSensor(QWidget *parent = nullptr);

    // -1 after OK, -2 after Cancel, the chosen library entry after a sensor
    // gas change until then; 0 from each opening on.
    qint16 Update() const { return m_update; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }
    clsInstrument &Instrument();
    void setGasIndex(int channel) { m_gasIndex = channel; }
    int GasIndex() const { return m_gasIndex; }
    // The 100 %LEL concentration of the channel's gas (SensorEntryRules::LelRatio).
    qint32 getRatio(int channel, bool byLK);

    // Switches the channel's sensor gas on the instrument at once and re-reads
    // it; false when that failed (the caller reported it).
    std::function<bool(int channel, int libraryIndex)> ChangeSensorGas;

    // Loads the channel and shows the dialog modally; returns Update().
    int Open();
    // The opening's loading, without showing (tests, screenshots).
    void Load();
    void PressOK();
    void PressCancel();
    // The test of a value box as it loses the focus: false when the entry was
    // refused (its earlier text is back and the focus returns to it).
    bool LeaveBox(QLineEdit *box);

    enum Point { First, Second, Stel, Twa };
    struct PointRow {
        QLabel *caption = nullptr;
        QLineEdit *box = nullptr;
        QRadioButton *hi = nullptr, *lo = nullptr;
        QLabel *unit = nullptr;
    };
    struct SpanFrame {
        QGroupBox *frame = nullptr;
        QLabel *caption = nullptr;
        QLineEdit *box = nullptr;
        QRadioButton *hi = nullptr, *lo = nullptr;
        QLabel *unit = nullptr;
    };

    QGroupBox *fraGas = nullptr;
    QComboBox *cmbLK = nullptr;
    QLineEdit *txtType = nullptr;
    QCheckBox *chkCh = nullptr, *chkFollower = nullptr, *chkSuppress = nullptr;
    QTabWidget *tabControl1 = nullptr;
    std::array<std::array<PointRow, 4>, 3> points{}; // [range index][point]
    std::array<QRadioButton *, 3> optH_HH{}, optL_LL{}, optL_H{};
    std::array<SpanFrame, 4> grpHi{}; // index 3: the CP concentration
    std::array<SpanFrame, 3> grpLo{};
    std::array<QCheckBox *, 3> chkAlter{};
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct BoxInfo {
        SensorEntryRules::Family family = SensorEntryRules::Family::First;
        int index = 0; // range index, 0 for the CP box
        QRadioButton *hi = nullptr, *lo = nullptr;
        QLabel *unit = nullptr;
    };
    void buildAlarmPage(int i);
    void buildSpanPage(int i);
    void buildCpPage();
    void fitSpanRows();
    SpanFrame makeSpanFrame(QWidget *page, int top, const QString &title, const char *boxName);
    void addBox(QLineEdit *box, const BoxInfo &info);
    // Tabs by their design number (0..6). The bar holds only the tabs in
    // use: a tab hidden at its end keeps the bar's scroll arrows from
    // scrolling, so a tab not in use is taken out instead of hidden.
    void setTabCaption(int tab, const QString &caption);
    void setTabShown(int tab, bool shown);
    // The design width, or wider where the tab captions in force need it.
    void fitToTabs();
    int slotOf(int index) const { return m_gasIndex == 6 ? 6 + index : m_gasIndex; }
    int channel6Range(const BoxInfo &info) const;
    void LoadChannel(int slot);
    void loadValue(const BoxInfo &info, QLineEdit *box, const QString &rng, const QString &data, int slot);
    void SaveChannel();
    // The test of an alarm point box as it loses the focus (cancel: the
    // entry was refused), then the order of its pair where that follows.
    void ValidateAlarmPoint(QLineEdit *box, bool &cancel, int index);
    // The test every value box takes; false when refused (rejectedEarly:
    // refused as no number or beyond the full scale, before the limits).
    bool validateEntry(QLineEdit *box, bool *rejectedEarly);
    // A range option clicked: the row's or frame's value re-fitted to the
    // range now selected, with its unit.
    void SwitchAlarmUnit(QRadioButton *option, int index);
    void SwitchSpanUnit(int index, QRadioButton *option);
    void fitToRange(QLineEdit *box);
    void CheckPointOrder(int index);
    void EnableOkForAllRanges();
    void setOrderError(QLineEdit *box, bool error);
    // The list entry of the channel's sensor gas as read, -1 when the gas
    // lies beyond the library read.
    int loadedGasEntry();
    void sensorGasChosen(int entry);
    void refuse(QLineEdit *box);

    std::array<QWidget *, 7> m_tabPages{};
    std::array<QString, 7> m_tabCaptions;
    clsInstrument *m_instrument = nullptr;
    std::unique_ptr<clsInstrument> m_empty;
    int m_gasIndex = 0;
    qint16 m_update = 0;
    QHash<QLineEdit *, BoxInfo> m_boxes;
    // The text a box had when it got the focus, and the text each box last
    // held in a settled state (loaded, accepted or restored).
    QString m_savedText;
    QHash<QLineEdit *, QString> m_settled;
    QLineEdit *m_refused = nullptr;
    bool m_loading = false;
    bool m_closing = false;
    // A sensor gas change is under way: the dialog stays open until it ends.
    bool m_changing = false;
};
