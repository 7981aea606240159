#pragma once
// What the calibration and bump-test history panel asks of the window around
// it: the instrument whose history it shows and the view state the windows share.

class clsInstrument;
class VsGrid;
struct ViewState;

class HistoryPanelHost {
public:
    virtual ~HistoryPanelHost() = default;
    virtual clsInstrument &CurrentInstrument() = 0;
    virtual ViewState &State() = 0;
    // The program password before a board's row is deleted.
    virtual bool AskPassword();
    // Prints a board as it stands (report kind 4 last calibration, 12 last
    // bump test); the report printing is not part of the boards.
    virtual void PrintBoard(int /*reportKind*/, VsGrid & /*grid*/) {}
};
