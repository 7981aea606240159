#pragma once
// The Table and Graph options of a trend view, the data view panel's and the
// trend search window's alike. They form one exclusive group of their own: a
// click on the option already chosen changes nothing, and no other radio
// button of the window (the range options, which stand in frames inside the
// same frame) can clear them. The handler runs when an option becomes
// chosen, by a click or a key, never for the option let go; a choice made
// from code runs nothing.

#include <QObject>

#include <array>
#include <functional>

class QButtonGroup;
class QRadioButton;

class BrowseViewOptions : public QObject {
public:
    // options: Table, Graph. chosen: run with the index of the option that
    // became chosen.
    BrowseViewOptions(const std::array<QRadioButton *, 2> &options, std::function<void(int)> chosen,
                      QObject *parent);

    // The choice from code: 0 Table, 1 Graph, -1 neither (a log kind with no
    // view to choose).
    void choose(int index);

private:
    std::array<QRadioButton *, 2> m_options;
    QButtonGroup *m_group;
};
