#pragma once
// The program's end as a panel's host gives it to a wait for the check of the
// log database, for tests without the main window: Exit + Yes is counted,
// and from then on the program counts as ending.

#include "ui/shell/CheckWaitWindow.h"

class RecordedEnd : public CheckWaitHost {
public:
    void EndProgramAsked() override { ++asked; }
    bool ProgramEnding() const override { return asked > 0; }
    int asked = 0;
};
