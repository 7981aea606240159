#pragma once
// What the time panel asks of the window around it: the view state the
// windows share.

struct ViewState;

class TimePanelHost {
public:
    virtual ~TimePanelHost() = default;
    virtual ViewState &State() = 0;
};
