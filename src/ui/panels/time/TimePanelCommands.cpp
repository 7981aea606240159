// The time panel's commands: the serial number list, the chronology build,
// the kind boxes and the export.

#include "ui/panels/time/TimePanel.h"

#include "records/TimeChronology.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanelFill.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// The list message takes only the cause. The other two take the serial number or the path first,
// then the cause.
enum Text { TitleText = 5001, ListFailedText = 24501, BuildFailedText = 24502, SaveFailedText = 24503 };

void report(QWidget *parent, const QString &text)
{
    MsgBox::Show(parent, text, modMain::LoadResText(TitleText), QMessageBox::Ok, QMessageBox::Warning);
}
} // namespace

void TimePanel::ConnectCommands()
{
    for (int i = 0; i < int(chkItem.size()); ++i) {
        // All kinds start shown, in step with a newly filled grid.
        chkItem[size_t(i)]->setChecked(true);
        connect(chkItem[size_t(i)], &QCheckBox::clicked, this, [this, i] { ItemClick(i); });
    }
    connect(cmbSerial, &QComboBox::activated, this, [this] { ShowTimeTable(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveClick(); });
}

void TimePanel::ListSerials()
{
    QStringList serials;
    QString why;
    LogDatabase db;
    // The serials are asked for only if the database opened. When opening fails, the cause is
    // still empty and is taken from the database below, before it is closed.
    const bool read = db.open(AppGlobals::DatabasePath) && TimeChronology::ListSerials(db, serials, &why);
    if (!read && why.isEmpty())
        why = db.lastError();
    db.close();
    {
        const QSignalBlocker block(cmbSerial);
        cmbSerial->clear();
        cmbSerial->addItems(serials);
        if (!serials.isEmpty())
            cmbSerial->setCurrentIndex(0);
    }
    if (!read) {
        report(window(), modMain::LoadResText(ListFailedText, why));
        return;
    }
    // Setting the list's position sends no activated signal, so the first serial number's
    // chronology has to be asked for here.
    if (!serials.isEmpty())
        ShowTimeTable();
}

void TimePanel::ShowTimeTable()
{
    const QString serial = cmbSerial->currentText();
    std::vector<TimeChronology::Row> rows;
    QString why;
    LogDatabase db;
    // The same pattern as in ListSerials: a failed open skips the build, and its cause is fetched
    // before the close.
    const bool built = db.open(AppGlobals::DatabasePath) && TimeChronology::Build(db, serial, rows, &why);
    if (!built && why.isEmpty())
        why = db.lastError();
    db.close();
    // A failed read shows the header alone rather than a part of the chronology.
    TimePanelFill::FillGrid(*vfgTimeSummary, rows);
    // The boxes are applied after the fill because a kind's column is found by its heading text,
    // which the fill writes.
    ApplyBoxes();
    if (!built)
        report(window(), modMain::LoadResText(BuildFailedText, serial, why));
}

// Sets the column from the box's present state instead of switching it over, so ApplyBoxes can
// call it any number of times. A kind whose heading is not in the grid gives -1 and changes
// nothing.
void TimePanel::ItemClick(int index)
{
    const int column = TimePanelFill::BoxColumn(*vfgTimeSummary, index);
    if (column >= 0)
        vfgTimeSummary->setColHidden(column, !chkItem[size_t(index)]->isChecked());
}

void TimePanel::ApplyBoxes()
{
    for (int i = 0; i < int(chkItem.size()); ++i)
        ItemClick(i);
}

void TimePanel::SaveClick()
{
    FileDialog::SaveRequest request;
    request.caption = cmdSave->text();
    // The proposal is Time.csv in the application folder; an empty path coming back means that no
    // file was chosen, and nothing is written.
    request.proposedPath = TimePanelFill::DefaultCsvPath(AppGlobals::AppFolder);
    request.filter = QStringLiteral("csv file (*.csv);;All (*.*)");
    const QString path = FileDialog::GetSaveFileName(window(), request);
    if (path.isEmpty())
        return;
    SaveData(path);
}

void TimePanel::SaveData(const QString &path)
{
    QString why;
    // The whole grid model is written, heading row included. CsvBytes does not ask which columns
    // are hidden, so the boxes change the view and not the file.
    if (!TimePanelFill::SaveCsv(*vfgTimeSummary->gridModel(), path, &why))
        report(window(), modMain::LoadResText(SaveFailedText, path, why));
}
