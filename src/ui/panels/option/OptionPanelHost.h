#pragma once
// What the settings panel asks of the window around it: the instrument whose
// settings it shows and the view state the windows share.

#include <QString>

class LinkHold;
class clsInstrument;
class frmUpload;
class uclZnif;
struct ViewState;

class OptionPanelHost {
public:
    virtual ~OptionPanelHost() = default;
    virtual clsInstrument &CurrentInstrument() = 0;
    virtual ViewState &State() = 0;
    // The link whose state decides the layout and the commands.
    virtual uclZnif &Link() = 0;
    // One coloured line (red in the low byte) in the information box.
    virtual void AddInfo(const QString &text, qint32 colour) = 0;
    // The progress window shown while settings go to the instrument.
    virtual frmUpload &UploadWindow() = 0;
    // Locks the commands that could start a second operation while a
    // transfer of the settings panel runs (the progress window is modeless:
    // the operator may look at the other panels meanwhile), and gives each
    // back the state it had.
    virtual void LockCommands() {}
    virtual void RestoreCommands() {}
    // The line colour of a series of the data view's trend graph (gas slot s
    // is series s), changed at once by the colour commands.
    virtual void SetGraphLineColour(int series, qint32 colour) { (void)series, (void)colour; }
    // The one record of which operation holds the link (none: the link's
    // own busy guard alone refuses a second operation).
    virtual LinkHold *Hold() { return nullptr; }
};
