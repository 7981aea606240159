#pragma once
// What the calibration and bump-test history panel asks of the window around
// it: the instrument whose history it shows and the view state the windows share.

class CheckWaitHost;
class LinkHold;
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
    // The one record of which operation holds the program: a row's deletion
    // holds it from its password to its end, so nothing else (an automatic
    // run, a store, another deletion) runs inside it. Every host has one: a
    // deletion never runs unheld.
    virtual LinkHold &OperationHold() = 0;
    // The program's end, for a deletion's wait for the check of the log
    // database.
    virtual CheckWaitHost &WaitHost() = 0;
};
