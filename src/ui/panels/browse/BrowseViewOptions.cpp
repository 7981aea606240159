#include "ui/panels/browse/BrowseViewOptions.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

BrowseViewOptions::BrowseViewOptions(const std::array<QRadioButton *, 2> &options,
                                     std::function<void(int)> chosen, QObject *parent)
    : QObject(parent), m_options(options), m_group(new QButtonGroup(this))
{
    for (int i = 0; i < 2; ++i) {
        m_group->addButton(m_options[size_t(i)], i);
        // Toggled, not clicked: a click on the chosen option toggles nothing.
        connect(m_options[size_t(i)], &QRadioButton::toggled, this, [chosen, i](bool on) {
            if (on)
                chosen(i);
        });
    }
    m_group->setExclusive(true);
}

void BrowseViewOptions::choose(int index)
{
    const QSignalBlocker blockTable(m_options[0]), blockGraph(m_options[1]);
    if (index == 0 || index == 1) {
        m_options[size_t(index)]->setChecked(true);
        return;
    }
    // An exclusive group never clears its last chosen option itself.
    m_group->setExclusive(false);
    for (QRadioButton *o : m_options)
        o->setChecked(false);
    m_group->setExclusive(true);
}
