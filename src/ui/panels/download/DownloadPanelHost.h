#pragma once
// What the download panel asks of the window around it: the link and the
// instrument the window owns, the information box and the progress window,
// the menu buttons its commands lock, the other panels an instrument read
// refreshes, and the window's life (the reset after power-off, the end of the
// program). The main window implements it.

#include "ui/shell/CheckWaitWindow.h"

#include <QString>

class LinkHold;
class QPushButton;
class clsInstrument;
class frmUpload;
class uclZnif;

class DownloadPanelHost : public CheckWaitHost {
public:
    // The menu buttons the commands lock.
    enum MenuIndex { MenuOption = 4, MenuExit = 5 };

    virtual uclZnif &Link() = 0;
    virtual clsInstrument &CurrentInstrument() = 0;
    // One coloured line (red in the low byte) in the information box.
    virtual void AddInfo(const QString &text, qint32 colour) = 0;
    // The line `was` said again as text: in its place while it is the box's
    // last line, else as a new line.
    virtual void AddInfoAgain(const QString &was, const QString &text, qint32 colour) = 0;
    // The progress window (one for the program).
    virtual frmUpload &UploadWindow() = 0;
    // Whether the operator cancelled in the progress window (false while
    // there has been none).
    virtual bool ProgressCancelled() = 0;
    // A menu button by its index.
    virtual QPushButton *MenuButton(int index) = 0;
    // The settings panel's instrument commands: a lost link closes them.
    virtual void SetInstrumentCommandEnabled(int index, bool enabled) = 0;
    // A new link or a lost one: the instrument read over the old link is
    // forgotten with its unsent edits (said in the information box), so
    // nothing meant for it reaches the next instrument; its settings commands
    // open again with the next read.
    virtual void ForgetInstrument() = 0;
    // After an instrument read: the instrument and settings panels show it.
    virtual void ShowInstrumentPanels() = 0;
    // Whether the instrument panels show an instrument read from a stored log.
    virtual bool StoredInstrumentShown() = 0;
    // After the instrument was switched off: settings saved and read back,
    // the window back in its start state.
    virtual void ResetAfterPowerOff() = 0;
    // The log tree is rebuilt when the data panel is next shown.
    virtual void MarkLogTreeStale() = 0;
    // One pause between the steps of the automatic run.
    virtual void AutoPause() = 0;
    // The automatic run has ended; with endProgram the program ends now.
    virtual void AutoRunEnded(bool endProgram) = 0;
    // Ends the program once a running operation has finished.
    virtual void RequestEndProgram() = 0;
    // The operator chose Exit where the main window's Exit cannot be reached
    // (a wait for the check of the log database): as the Exit button, the
    // program ends, once the operation under way has unwound.
    void EndProgramAsked() override { RequestEndProgram(); }
    // Whether the program is on its way to its end (asked to end, or the
    // window unloaded): a wait stops for it.
    bool ProgramEnding() const override { return false; }
    // The one record of which operation holds the link; it locks the
    // commands that use the link or end the program while one does.
    virtual LinkHold *Hold() = 0;
};
