#pragma once
// What the instrument information panel asks of the window around it: the
// instrument it shows and the view state the windows share.

class clsInstrument;
class uclZnif;
struct ViewState;

class InstrumentPanelHost {
public:
    virtual ~InstrumentPanelHost() = default;
    // The main window's instrument (read, or shown from a stored log).
    virtual clsInstrument &CurrentInstrument() = 0;
    virtual ViewState &State() = 0;
    // The link whose state decides between the empty and the connected layout.
    virtual uclZnif &Link() = 0;
};
