// The settings panel's commands: upload, clock and sensor gas, the settings
// dialogs, the font and the graph colours.

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/MsgBox.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QValidator>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {
constexpr qint32 kGreen = 0x00C000;   // RGB(0, 192, 0) with red in the low byte
constexpr int kOrderMessage = 5361;   // the slots whose points are out of order, one a line
constexpr int kOrderTitle = 5362;     // "Warning and alarm range."
constexpr int kAutoCalMessage = 5380; // "Improper Auto Cal."
constexpr int kAutoCalTitle = 5381;   // "Auto Cal."
constexpr int kNothingToSend = 20017; // "Nothing to send."
// What a sensor gas change that failed tells, by what the instrument can
// hold: a write that may have been taken (no answer, a NAK only to the frame
// sent again, or the read after it failed) may have changed the gas; a write
// the instrument refused, or one never sent, changed nothing. The box keeps
// a short title of its own.
constexpr int kGasChangeIncomplete = 20019; // "... may have been changed: download ... again ..."
constexpr int kGasChangeRefused = 20026;    // "The instrument refused the sensor gas change ..."
constexpr int kGasChangeNotSent = 20027;    // "... was not sent: another operation is using the link ..."
// "Nothing was sent to MORVEX: another operation is using the link ... try
// again when that operation has finished." Update and Date/Time Set refused
// by a busy link; the settings still count as read.
constexpr int kNotSentBusy = 20028;
constexpr int kGasChangeTitle = 20024; // "Sensor Gas Change"
constexpr int kUploadTitle = 5312;     // "Upload"
// "Nothing was written to MORVEX: ... Download the instrument information first."
constexpr int kDownloadFirst = 20025;
constexpr int kUploadFail = 5313; // "Upload Fail."
// A clock set or an upload that failed after the instrument took part of
// it, by how far it got: the clock set and confirmed, only its read-back
// failed ("The clock of MORVEX was set: ..."); the new time written but the
// clock not confirmed set ("... whether it set its clock is not known ...");
// the new time sent and not confirmed: no answer, a damaged one, or a NAK
// to the frame sent again ("Whether MORVEX took the new time is not known
// ..."); the settings' store command sent and not confirmed in the same
// ways ("Whether MORVEX stored the new settings is not known ..."); every
// setting written but their store not confirmed: the store command refused,
// or acknowledged and its completion polls unanswered ("The new settings
// were written to MORVEX, but it did not confirm that it stored them ...").
constexpr int kClockSetReadBackFailed = 20092;
constexpr int kClockWrittenNotConfirmed = 20093;
constexpr int kClockUnanswered = 20094;
constexpr int kSettingsStoreUnanswered = 20095;
constexpr int kSettingsWrittenNotStored = 20096;

// The text of a failed upload or clock set by how far it got.
int failureText(uclZnif::WriteReach reach, bool clock)
{
    using Reach = uclZnif::WriteReach;
    if (clock) {
        switch (reach) {
        case Reach::Committed:
            return kClockSetReadBackFailed;
        case Reach::Written:
        case Reach::CommitUnanswered:
            return kClockWrittenNotConfirmed;
        case Reach::Unanswered:
            return kClockUnanswered;
        default:
            return kUploadFail;
        }
    }
    switch (reach) {
    case Reach::CommitUnanswered:
        return kSettingsStoreUnanswered;
    case Reach::Written:
        return kSettingsWrittenNotStored;
    default:
        return kUploadFail;
    }
}

// The icon of a box the panel tells: a write whose taking or storing is not
// known leaves the instrument's clock or settings other than the window may
// show, which the operator must go and see (a warning); the other failures
// changed nothing or are known, and are told as the upload's results are.
QMessageBox::Icon tellIcon(int textNo, int titleNo)
{
    if (titleNo == kGasChangeTitle)
        return QMessageBox::NoIcon;
    switch (textNo) {
    case kClockWrittenNotConfirmed:
    case kClockUnanswered:
    case kSettingsStoreUnanswered:
    case kSettingsWrittenNotStored:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Information;
    }
}

QMessageBox::StandardButton message(QWidget *parent, int textNo, int titleNo, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return MsgBox::Show(parent, modMain::LoadResText(textNo), modMain::LoadResText(titleNo), buttons, icon);
}
} // namespace

quint64 OptionPanelControls::connectionNumber()
{
    const LinkHold *hold = m_host.Hold();
    return hold ? hold->Connection() : 0;
}

void OptionPanelControls::setCommandEnabled(QWidget *control, bool on)
{
    LinkHold::SetEnabled(m_host.Hold(), control, on);
}

bool OptionPanelControls::commandEnabled(const QWidget *control)
{
    return LinkHold::Enabled(m_host.Hold(), control);
}

bool OptionPanelControls::resumeAfterQuestion(LinkHold::Scope &hold, quint64 askedOn, int titleNo)
{
    // The question ran the event loop: an operation may have taken the link
    // meanwhile, or the instrument asked about may have gone (another one
    // connected, read by its automatic run, perhaps still running).
    if (!hold.Taken() || m_host.Link().Busy()) {
        hold.Release();
        tell(titleNo == kGasChangeTitle ? kGasChangeNotSent : kNotSentBusy, titleNo);
        return false;
    }
    const clsInstrument &in = m_host.CurrentInstrument();
    if (connectionNumber() != askedOn || in.CommFlags() == 0 || !m_host.Link().ReadOnThisLink(in)) {
        hold.Release();
        tell(kDownloadFirst, titleNo);
        return false;
    }
    return true;
}

bool OptionPanelControls::confirmed()
{
    return message(&m_panel, 5309, 5310, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void OptionPanelControls::startUpload()
{
    // The progress window does not hold the operator back: the commands
    // that could start a second operation are locked here, this panel's own
    // two with them. The sensor gas stays open to a choice, which the busy
    // link then refuses with nothing sent.
    m_transferring = true;
    m_commandsAfterTransfer = commandEnabled(m_panel.cmdOption[0]);
    setCommandEnabled(m_panel.cmdOption[0], false);
    setCommandEnabled(m_panel.cmdOption[1], false);
    m_host.LockCommands();
    frmUpload &progress = m_host.UploadWindow();
    progress.Open(modMain::LoadResText(6057));
    progress.setLabel(modMain::LoadResText(6001));
    m_host.Link().AddLog(modMain::LoadResText(
        5535, QVariantList{modMain::FormatDateTimeText(OaDate::now(), QStringLiteral("General Date"))}));
    m_host.AddInfo(modMain::LoadResText(5428), kGreen);
}

void OptionPanelControls::endUpload()
{
    m_host.UploadWindow().Unload();
    m_host.RestoreCommands();
    // As the panel's last fill left them; a link lost meanwhile keeps them
    // off (the link hold opens them only to a connected instrument).
    setCommandEnabled(m_panel.cmdOption[0], m_commandsAfterTransfer);
    setCommandEnabled(m_panel.cmdOption[1], m_commandsAfterTransfer);
    m_transferring = false;
}

void OptionPanelControls::uploadResult(bool ok, bool written, bool clock)
{
    // Another operation held the link: nothing went out, the settings still
    // count as read, and the command can simply be asked again.
    if (!ok && m_host.Link().RefusedAsBusy()) {
        tell(kNotSentBusy, kUploadTitle);
        return;
    }
    // The instrument was taken off (the link made or lost) while the upload
    // ran: nothing more went to it, whatever it took before. The link has
    // said so before this failure.
    // The link asks at the moment it sends whether the instrument answering
    // was read on it (another one may have been put on the cradle while the
    // question was open); refused so before anything went out, the upload
    // says so, as a refusal before the question does.
    if (!ok && !written && m_host.Link().RefusedAsUnread() && !m_host.Link().InstrumentChanged()) {
        tell(kDownloadFirst, kUploadTitle);
        return;
    }
    // Success is only told of an upload that wrote something.
    if (ok && !written) {
        message(&m_panel, kNothingToSend, kUploadTitle, QMessageBox::Information);
        return;
    }
    if (ok) {
        m_host.AddInfo(modMain::LoadResText(5429), kGreen);
        message(&m_panel, 5311, kUploadTitle, QMessageBox::Information);
        return;
    }
    // Failed: what the instrument took, as far as the link knows it.
    const int text = failureText(m_host.Link().LastWriteReach(), clock);
    if (text == kUploadFail)
        message(&m_panel, kUploadFail, kUploadTitle, QMessageBox::Information);
    else
        tell(text, kUploadTitle);
}

bool OptionPanelControls::readOnThisLink(int titleNo)
{
    // Every command that writes a value of the model to the instrument passes
    // here first. Only the instrument that this link read whole on its
    // present connection takes such a write: another instrument answering a
    // new connection has not been read, and after a read that failed the
    // values in the window are not all the instrument's. Data Clear and
    // Power Off of the download panel check only the connection: they ask
    // their question first and send no value of the model.
    const clsInstrument &in = m_host.CurrentInstrument();
    if (in.CommFlags() != 0 && m_host.Link().ReadOnThisLink(in))
        return true;
    // A read under way counts as no read yet; the operator is told to wait
    // for it, not to start another.
    if (m_host.Link().Busy() || LinkHold::Held(m_host.Hold()))
        tell(titleNo == kGasChangeTitle ? kGasChangeNotSent : kNotSentBusy, titleNo);
    else
        tell(kDownloadFirst, titleNo);
    return false;
}

void OptionPanelControls::tell(int textNo, int titleNo)
{
    // The information box keeps what the box said. The sensor gas change's
    // boxes have only their OK button, as its message has always had; the
    // upload's are information boxes, as its results are.
    m_host.AddInfo(modMain::LoadResText(textNo), InfoColours::ColourFailure);
    message(&m_panel, textNo, titleNo, tellIcon(textNo, titleNo));
}

bool OptionPanelControls::linkHeld()
{
    // A click that reached the panel while an operation holds the link (its
    // own transfer, or a queued click): nothing is sent, and it says so.
    if (!m_transferring && !LinkHold::Held(m_host.Hold()))
        return false;
    tell(kNotSentBusy, kUploadTitle);
    return true;
}

void OptionPanelControls::Update()
{
    if (linkHeld())
        return;
    clsInstrument &in = m_host.CurrentInstrument();
    if (!readOnThisLink(kUploadTitle))
        return;
    // Only the slots the upload sends are judged: a slot the instrument
    // reports off shows nothing the operator could correct.
    QStringList outOfOrder;
    for (int slot = 0; slot <= 8; ++slot)
        if (in.GasEnabled(slot) == kFlagTrue && !OptionPanelFill::CheckAlarmOrder(in, slot))
            outOfOrder << OptionPanelFill::AlarmOrderLine(in, slot);
    if (!outOfOrder.isEmpty()) {
        MsgBox::Show(
            &m_panel,
            modMain::LoadResText(kOrderMessage, QVariantList{outOfOrder.join(QChar(QChar::LineFeed))}),
            modMain::LoadResText(kOrderTitle), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    bool autoCalOk = true;
    for (int slot = 0; slot <= 8; ++slot)
        autoCalOk = OptionPanelFill::CheckAutoCalRange(in, slot, in.AutoCalib(slot)) && autoCalOk;
    if (!autoCalOk) {
        message(&m_panel, kAutoCalMessage, kAutoCalTitle, QMessageBox::Critical);
        return;
    }
    bool anyGas = false;
    for (int slot = 0; slot <= 8; ++slot)
        anyGas |= in.GasEnabled(slot) != 0;
    if (!anyGas) {
        message(&m_panel, 5365, 5366, QMessageBox::Critical);
        return;
    }
    if (!uclZnif::UploadPending(in)) {
        message(&m_panel, kNothingToSend, kUploadTitle, QMessageBox::Information);
        return;
    }
    bool written = false;
    const std::optional<bool> ok =
        confirmedTransfer(LinkHold::Use::Update, [&] { return m_host.Link().SetInstrument(&in, written); });
    // A refused write, a time-out, a refused commit or a link busy with
    // another operation all fail the upload, whatever went before.
    if (ok)
        uploadResult(*ok, written, false);
}

void OptionPanelControls::SetClock()
{
    if (linkHeld() || !readOnThisLink(kUploadTitle))
        return;
    const std::optional<bool> ok = confirmedTransfer(
        LinkHold::Use::ClockSet, [this] { return m_host.Link().SetDateTime(OaDate::now()); });
    if (!ok)
        return;
    // Set, as the instrument confirmed, even when only the read-back failed:
    // its clock is the PC's now.
    if (*ok || m_host.Link().LastWriteReach() == uclZnif::WriteReach::Committed)
        m_host.CurrentInstrument().setSysDateOffset(OaDate());
    uploadResult(*ok, *ok, true);
}

std::optional<bool> OptionPanelControls::confirmedTransfer(LinkHold::Use use,
                                                           const std::function<bool()> &send)
{
    const quint64 askedOn = connectionNumber();
    if (!confirmed())
        return std::nullopt;
    LinkHold::Scope hold(m_host.Hold(), use);
    if (!resumeAfterQuestion(hold, askedOn, kUploadTitle))
        return std::nullopt;
    startUpload();
    const bool ok = send();
    endUpload();
    return ok;
}

bool OptionPanelControls::ChangeSensorGas(int channel, int libraryIndex)
{
    clsInstrument &in = m_host.CurrentInstrument();
    if (!readOnThisLink(kGasChangeTitle))
        return false;
    // An entry beyond the library read (a read cut short) is not sent either.
    if (channel < 0 || channel >= clsInstrument::kLibraryChannels || libraryIndex < 0 ||
        libraryIndex > in.L9GasSize(channel)) {
        tell(kDownloadFirst, kGasChangeTitle);
        return false;
    }
    // The dialog's question and the dialog itself ran the event loop: the
    // change goes only to the instrument the dialog was opened for, and
    // only while no other operation holds the link.
    LinkHold::Scope hold(m_host.Hold(), LinkHold::Use::GasChange);
    if (!resumeAfterQuestion(hold, m_sensorOpenedOn, kGasChangeTitle))
        return false;
    uclZnif &link = m_host.Link();
    const bool changed = link.chgLK(&in, OptionPanelFill::SensorGasCommand(channel, libraryIndex).toLatin1());
    hold.Release();
    if (!changed) {
        // Taken off during the change or its re-read: nothing more went to
        // it, which the link has said before this failure.
        if (link.RefusedAsUnread())
            tell(kDownloadFirst, kGasChangeTitle);
        else if (link.RefusedAsBusy())
            tell(kGasChangeNotSent, kGasChangeTitle);
        else
            tell(link.GasChangeRefused() ? kGasChangeRefused : kGasChangeIncomplete, kGasChangeTitle);
        return false;
    }
    m_panel.ShowOptions();
    m_sensor->setInstrument(&m_host.CurrentInstrument());
    return true;
}

void OptionPanelControls::AlarmGridPressed(int row, int col)
{
    // The empty layout shows no instrument: its rows open nothing, whatever
    // the instrument object still holds of an instrument no longer read.
    if (!m_connectedLayout)
        return;
    const int channel = OptionPanelFill::PressedChannel(m_host.CurrentInstrument(), row, col);
    if (channel < 0)
        return;
    m_sensor->setGasIndex(channel);
    m_sensorOpenedOn = connectionNumber();
    if (m_sensor->Open() == -1)
        m_panel.ShowOptions();
}

void OptionPanelControls::OpenDetailSettings()
{
    frmFsDialog dialog(m_host.CurrentInstrument(), &m_panel);
    DialogRunner::Exec(dialog);
    m_panel.ShowOptions();
}

namespace {
// The setting OK in the font dialog leaves: what the user changed there,
// against what the dialog showed as it opened, and the rest as it was given.
// The dialog can show only the faces a family has: a bold or an italic the
// platform makes itself (Droid Sans Fallback, Noto Sans CJK JP), a family
// named without the foundry it is listed under ("URW Gothic", listed as
// "URW Gothic [urw]" and "URW Gothic [UKWN]") or a size between its list's
// (10.5) opens on the nearest it has, which OK must not hand back. A family
// picked there is stored as listed (with its foundry, which the next start
// resolves to that very face), with the weight and slant of the style the
// sample then shows.
modSettings::FontSetting KeptOrChanged(const modSettings::FontSetting &given, const QFont &shown,
                                       const QFont &chosen)
{
    modSettings::FontSetting setting = given;
    const bool familyPicked = chosen.family() != shown.family();
    if (familyPicked)
        setting.Name = chosen.family();
    if (familyPicked || chosen.bold() != shown.bold())
        setting.Bold = chosen.bold();
    if (familyPicked || chosen.italic() != shown.italic())
        setting.Italic = chosen.italic();
    if (chosen.pointSizeF() != shown.pointSizeF())
        setting.Size = float(chosen.pointSizeF());
    if (chosen.underline() != shown.underline())
        setting.Underline = chosen.underline();
    return setting;
}
} // namespace

void OptionPanelControls::ChooseFont()
{
    QPushButton *button = m_panel.cmdOptionDisp[0];
    const QFont preset = button->font();
    const modSettings::FontSetting given = modMain::QFontToAppFont(preset);
    modSettings::FontSetting setting = given;
    if (FontChooser) {
        setting = KeptOrChanged(given, preset, FontChooser(&m_panel, preset));
    } else {
        const std::unique_ptr<QFontDialog> dialog = MakeFontDialog(preset, &m_panel);
        const QFont shown = dialog->currentFont();
        if (DialogRunner::Exec(*dialog) == QDialog::Accepted)
            setting = KeptOrChanged(given, shown, dialog->currentFont());
    }
    // The windows hold their captions from the smallest to the largest size
    // offered; a font beyond them handed back (the dialog's size box takes
    // none) is taken as the nearer one.
    setting.Size = std::clamp(setting.Size, modSettings::kSmallestFontSize, modSettings::kLargestFontSize);
    // The button takes what the settings keep of the choice, so it shows now
    // the face every window takes from the next start (a style beyond bold
    // and italic, a light or a condensed one, is not kept).
    button->setFont(modMain::AppFontToQFont(setting, button->font()));
    button->setText(modMain::FontCaption(setting.Name, button->font()));
    modSettings::AppFont = setting;
}

namespace {
// The size box of the font dialog takes only what its size list offers:
// a listed size, or the start of one while it is being typed (the "1" of
// "10"). Anything else typed or pasted is refused there, so the box never
// shows a size the windows do not hold.
class ListedSizeValidator final : public QValidator {
public:
    ListedSizeValidator(const QStringListModel *sizes, QObject *parent) : QValidator(parent), m_sizes(sizes)
    {
    }
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        State state = Invalid;
        for (const QString &size : m_sizes->stringList()) {
            if (size == input)
                return Acceptable;
            if (size.startsWith(input))
                state = Intermediate;
        }
        return state;
    }

private:
    const QStringListModel *m_sizes;
};

// The dialog's own OK (the button, the Enter key in any of its lists) closes
// it only while the size box holds a listed size: the size the sample shows
// then is the one the box shows and the one the program takes.
class HeldSizeFontDialog final : public QFontDialog {
public:
    using QFontDialog::QFontDialog;
    QLineEdit *sizeBox = nullptr;
    void done(int result) override
    {
        if (result == Accepted && sizeBox && !sizeBox->hasAcceptableInput())
            return;
        QFontDialog::done(result);
    }
};

// The font as the font dialog lists its face: the family and the style that
// the platform draws in the face the font itself is drawn in. The dialog
// matches a font by its style name, and one that names none stands for the
// style "Normal" (or "Regular"): a family without either (DejaVu's upright
// face is "Book") would be shown at the first style of its list, an oblique
// or a condensed one, which OK then hands back. The font's own family is
// named where it lists the face (a family of one width of a wider family
// does, under a style name of its own); a family that is not installed
// lists none, and the family drawn in its place is named. A family installed
// under two foundries is listed only with the foundry ("URW Gothic [UKWN]"),
// which the face drawn for the bare name carries. A face the platform only
// slants or emboldens (a family without an italic or a bold face) is not
// listed: the dialog shows the face it is made from.
// A family that does not scale (a bitmap one, Terminus) lists only the sizes
// it holds: the dialog is given the one drawn, which its size list then
// shows selected (a size it does not list would leave the size box empty and
// OK refused).
QFont DialogFace(const QFont &font)
{
    const QFontInfo drawn(font);
    if (drawn.styleName().isEmpty())
        return font;
    QFont sized = font;
    if (!QFontDatabase::isScalable(drawn.family(), drawn.styleName()))
        sized.setPointSizeF(modMain::DrawnPointSize(font));
    const QStringList listedFamilies = QFontDatabase::families();
    const QString families[] = {font.family(), drawn.family()};
    for (const QString &family : families) {
        if (!listedFamilies.contains(family))
            continue;
        for (const QString &style : QFontDatabase::styles(family)) {
            const QFontInfo listed(QFontDatabase::font(family, style, drawn.pointSize()));
            if (listed.family() == drawn.family() && listed.styleName() == drawn.styleName()) {
                QFont face = sized;
                face.setFamily(family);
                face.setStyleName(style);
                return face;
            }
        }
    }
    return sized;
}

// The size list among the dialog's lists: the one that offers numbers.
bool IsSizeList(const QStringList &entries)
{
    bool sizes = !entries.isEmpty();
    for (const QString &entry : entries) {
        bool number = false;
        entry.toInt(&number);
        sizes = sizes && number;
    }
    return sizes;
}

// A family picked in the dialog that does not list the style shown opens on
// the first style of its list, which may be slanted or bold (Terminus lists
// Bold or MediumOblique first): the dialog takes instead the style of the
// new family nearest the one shown, of its slant first, then of the nearest
// weight, as a user who picked only a family expects.
void KeepStyleAcrossFamilies(QFontDialog &dialog)
{
    const QStringList families = QFontDatabase::families();
    QListView *styleList = nullptr;
    for (QListView *list : dialog.findChildren<QListView *>()) {
        const auto *model = qobject_cast<const QStringListModel *>(list->model());
        const QStringList entries = model ? model->stringList() : QStringList();
        if (!entries.isEmpty() && !IsSizeList(entries) && !families.contains(entries.first()))
            styleList = list;
    }
    if (!styleList)
        return;
    struct Shown {
        QFont font;
        bool adjusting = false;
    };
    auto shown = std::make_shared<Shown>();
    shown->font = dialog.currentFont();
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, styleList, [shown, styleList](const QFont &font) {
        const QFont before = shown->font;
        shown->font = font;
        if (shown->adjusting || font.family() == before.family())
            return;
        const QStringList styles = QFontDatabase::styles(font.family());
        if (styles.contains(before.styleName()))
            return; // the dialog kept it
        const auto apart = [&](const QString &style) {
            const QFont listed = QFontDatabase::font(font.family(), style, 12);
            return (listed.italic() != before.italic() ? 10000 : 0) + std::abs(listed.weight() - before.weight());
        };
        const auto nearest =
            std::min_element(styles.begin(), styles.end(),
                             [&](const QString &a, const QString &b) { return apart(a) < apart(b); });
        const int row = nearest == styles.end() ? -1 : int(nearest - styles.begin());
        if (row < 0 || styleList->currentIndex().row() == row)
            return;
        shown->adjusting = true;
        styleList->setCurrentIndex(styleList->model()->index(row, 0));
        shown->adjusting = false;
    });
}
} // namespace

std::unique_ptr<QFontDialog> OptionPanelControls::MakeFontDialog(const QFont &preset, QWidget *parent)
{
    auto dialog = std::make_unique<HeldSizeFontDialog>(parent);
    // The toolkit's own dialog: a desktop's native one offers every size.
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    // The windows hold their captions from the smallest to the largest size:
    // the size list offers none beyond them, whatever family is chosen (the
    // dialog fills the list afresh for each; a bitmap family may list smaller
    // ones), and the size box takes only what the list offers.
    constexpr int smallest = int(modSettings::kSmallestFontSize);
    constexpr int largest = int(modSettings::kLargestFontSize);
    QStringListModel *sizeList = nullptr;
    for (QListView *list : dialog->findChildren<QListView *>()) {
        auto *sizes = qobject_cast<QStringListModel *>(list->model());
        if (!sizes)
            continue;
        const auto offerHeld = [sizes] {
            QStringList held = sizes->stringList();
            if (!IsSizeList(held))
                return; // the family or style list
            held.removeIf(
                [](const QString &size) { return size.toInt() < smallest || size.toInt() > largest; });
            if (held.size() != sizes->stringList().size())
                sizes->setStringList(held);
        };
        QObject::connect(sizes, &QAbstractItemModel::modelReset, dialog.get(), offerHeld);
        offerHeld();
        if (!sizeList && IsSizeList(sizes->stringList()))
            sizeList = sizes;
    }
    // Preset once the size list is held: the dialog fills it for the preset's
    // family and then selects the preset's size there.
    dialog->setCurrentFont(DialogFace(preset));
    KeepStyleAcrossFamilies(*dialog);
    QLineEdit *sizeBox = nullptr;
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(edit->validator()))
            sizeBox = edit;
    if (!sizeBox || !sizeList)
        return dialog;
    sizeBox->setValidator(new ListedSizeValidator(sizeList, sizeBox));
    dialog->sizeBox = sizeBox;
    // OK stands greyed while the box holds no listed size (empty, or the
    // start of one), so the user sees before OK that it would not be taken.
    QPushButton *ok = nullptr;
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
        ok = buttons->button(QDialogButtonBox::Ok);
    if (ok) {
        const auto showOk = [ok, sizeBox] { ok->setEnabled(sizeBox->hasAcceptableInput()); };
        QObject::connect(sizeBox, &QLineEdit::textChanged, ok, showOk);
        // A new family refills the list and sets the box with its signals blocked.
        QObject::connect(dialog.get(), &QFontDialog::currentFontChanged, ok, showOk);
        QObject::connect(sizeList, &QAbstractItemModel::modelReset, ok, showOk);
        showOk();
    }
    return dialog;
}

void OptionPanelControls::ChooseGraphColour(int index)
{
    if (index < 1 || index > 6)
        return;
    QPushButton *button = m_panel.cmdOptionDisp[size_t(index)];
    const QColor preset = VbColorToQColor(button->property("BackColor").toInt());
    QColor chosen =
        ColourChooser ? ColourChooser(&m_panel, preset) : QColorDialog::getColor(preset, &m_panel);
    if (!chosen.isValid())
        chosen = preset;
    const qint32 colour = QColorToVbColor(chosen);
    button->setProperty("BackColor", colour);
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(chosen.name()));
    m_host.SetGraphLineColour(index - 1, colour);
    modSettings::GraphColors[size_t(index - 1)] = colour;
}
