#pragma once
// What the settings panel asks of the window around it: the instrument whose
// settings it shows and the view state the windows share.

class clsInstrument;
struct ViewState;

class OptionPanelHost {
public:
    virtual ~OptionPanelHost() = default;
    virtual clsInstrument &CurrentInstrument() = 0;
    virtual ViewState &State() = 0;
};
