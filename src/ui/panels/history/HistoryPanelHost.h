#pragma once
// What the calibration and bump-test history panel asks of the window around
// it: the instrument whose history it shows and the view state the windows share.

class clsInstrument;
struct ViewState;

class HistoryPanelHost {
public:
    virtual ~HistoryPanelHost() = default;
    virtual clsInstrument &CurrentInstrument() = 0;
    virtual ViewState &State() = 0;
};
