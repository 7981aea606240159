#pragma once
// The detail settings dialog: which sensor port each of the six display
// channels shows, the instrument's station and user lists (typed, exported
// and imported), and a hidden grid that carries the other options. It edits a
// working copy of the instrument and on OK copies into the instrument only
// what the operator changed, so the upload sends nothing else.

#include "model/clsInstrument.h"
#include "ui/dialogs/DetailSettingsRules.h"
#include "ui/dialogs/NameListRules.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VsGrid;

class frmFsDialog : public QDialog {
    Q_OBJECT
public:
    frmFsDialog(clsInstrument &instrument, QWidget *parent = nullptr);
    ~frmFsDialog() override;

    clsInstrument &Instrument() { return m_instrument; }
    const clsInstrument &WorkingCopy() const { return m_copy; }

    static constexpr int kPorts = 7; // R1, R2, R3, F1, F2, F3, CAT

    QTabWidget *SSTab1 = nullptr;
    std::array<QGroupBox *, 6> fraCH{};
    // optPort[channel][port]: optR1 .. optCAT of the frame; lblPort likewise.
    std::array<std::array<QRadioButton *, kPorts>, 6> optPort{};
    std::array<std::array<QLabel *, kPorts>, 6> lblPort{};
    VsGrid *vfgDatas = nullptr;
    VsGrid *vfgStation = nullptr, *vfgUser = nullptr;
    QLabel *LblStation = nullptr, *lblUser = nullptr, *lblSpaceCount = nullptr;
    QPushButton *cmdStationExport = nullptr, *cmdStationImport = nullptr;
    QPushButton *cmdUserExport = nullptr, *cmdUserImport = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

    // True when no name of the list is marked red.
    bool CheckStationList() const { return checkList(vfgStation); }
    bool CheckUserList() const { return checkList(vfgUser); }
    // The buttons: a file chosen through the file dialog seam, messages
    // through the message box seam.
    void ExportList(NameListRules::List list);
    void ImportList(NameListRules::List list);
    // OK: refused (with the list's name) while a list holds a red name;
    // otherwise the changes go into the instrument and the dialog closes.
    void PressOK();

    // Copies the instrument's settings from source into destination: every
    // one (the working copy, when the dialog opens), or with onlyFlagged
    // those whose change flag the source raised (OK), each assignment raising
    // the destination's own flag.
    static void CopySettings(clsInstrument &destination, const clsInstrument &source, bool onlyFlagged);

private:
    // The window, the tabs and the controls below them, once the font is set.
    void layoutWindow();
    bool checkList(const VsGrid *grid) const;
    VsGrid *gridOf(NameListRules::List list) const;
    void buildMapping(QWidget *tab);
    void buildLists(QWidget *tab);
    void FillSettingsGrid();
    // One row of the settings grid: its caption, the value as its text (the
    // choice at the value's position, empty when the list has none there, or
    // the number of a free-text row) and the choice list. A row outside the
    // grid's body is ignored.
    void SetSettingsRow(int row, const QString &caption, qint32 value, const QStringList &choices);
    // The value of a settings grid row by its read-back rule; nothing for an
    // empty or unknown choice or a text that is not a number.
    std::optional<qint32> GridTextToCode(const DetailSettingsRules::SettingRow &row) const;
    void FillNameLists();
    void fillNameList(VsGrid *grid, NameListRules::List list);
    void ReadSettingsGrid();
    void markName(VsGrid *grid, int row);
    // The leading-space counter from the grid's current cell; spaceCountOf
    // from a text (the cell editor's) in the column given: empty outside the
    // name column.
    void ShowLeftSpace(const VsGrid *grid);
    void spaceCountOf(const QString &text, int col);
    QString listCaption(NameListRules::List list) const;

    clsInstrument &m_instrument;
    clsInstrument m_copy;
    std::array<QButtonGroup *, 6> m_portGroups{};
    QString m_lastFile;
    // The application's focus signal reaches the dialog until this is cut:
    // the base class's teardown moves the focus when the dialog part is gone.
    QMetaObject::Connection m_focusWatch;
};
