#pragma once
// The detail settings without a window: the rows of the hidden settings grid
// (caption, the setting's code as a cell text and back), and the copy of the
// settings the operator changed from the dialog's working copy into the
// instrument.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

class clsInstrument;

namespace DetailSettingsRules {

struct SettingRow {
    int row = 0;
    int captionText = 0; // numbered text
    QStringList choices; // empty for a free-text row
    qint32 (*get)(const clsInstrument &) = nullptr;
    void (*set)(clsInstrument &, qint32) = nullptr;
};

// Rows 1 to 18 and 21 to 23 of the grid.
const std::vector<SettingRow> &Rows();

// The cell text of a code: the choice at its position (empty when the list
// has none there), or the number of a free-text row (no choices).
QString CellText(const QStringList &choices, qint32 code);
// The code of a cell text by the row's rule; nothing for an empty or unknown
// choice or a text that is not a number, so the setting keeps its value.
std::optional<qint32> CodeOf(const SettingRow &row, const QString &text);

// Copies into the instrument the settings whose flag the working copy raised
// (each assignment raises the instrument's own flag); the ports of all six
// channels when their one flag is raised; each list entry by its own flag.
void CopyChanged(clsInstrument &instrument, const clsInstrument &copy);

} // namespace DetailSettingsRules
