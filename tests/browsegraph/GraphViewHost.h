#pragma once
// The window around a browse panel drawing a log, as the Graph view shows it:
// the view's state, and the panel laid out on a 15000 x 9000 twip area
// whenever it asks.

#include "ui/panels/PanelKit.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/ViewState.h"

class GraphViewHost : public BrowsePanelHost {
public:
    ViewState &State() override { return state; }
    void LayoutBrowse() override
    {
        if (panel)
            panel->Layout(TwipScale(panel), {0, 0, 15000, 9000});
    }
    ViewState state;
    BrowsePanel *panel = nullptr;
};
