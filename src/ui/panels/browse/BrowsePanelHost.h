#pragma once
// What the log browse panel asks of the window around it: the view state the
// windows share (the selected log, the table's and the graph's units).

struct ViewState;

class BrowsePanelHost {
public:
    virtual ~BrowsePanelHost() = default;
    virtual ViewState &State() = 0;
};
