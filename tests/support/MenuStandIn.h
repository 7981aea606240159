#pragma once
// Popup menus in tests: a stand-in that picks an entry instead of a person
// and behaves as QMenu::exec does (the entry picked is triggered before it
// is returned), and the real menu driven through its own event loop.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace menutest {

// The stand-in for a menu's exec: the action `pick` chooses (or none) is
// triggered, as the real menu triggers the entry the operator clicks.
inline std::function<QAction *(QMenu &)> StandIn(std::function<QAction *(QMenu &)> pick)
{
    return [pick = std::move(pick)](QMenu &menu) -> QAction * {
        QAction *chosen = pick(menu);
        if (chosen)
            chosen->trigger();
        return chosen;
    };
}

// Once the next popup menu is open (inside its exec), chooses the entry
// with this object name by the keyboard, as an operator would, and the menu
// closes; an entry the menu lacks closes it without a choice. Returns at
// once: the choice happens in the menu's own event loop. The object names of
// the menus opened are added to `opened`.
inline void ChooseWhenOpen(const QString &actionName, QStringList *opened = nullptr, int triesLeft = 200)
{
    QTimer::singleShot(triesLeft == 200 ? 0 : 10, [actionName, opened, triesLeft] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (triesLeft > 0)
                ChooseWhenOpen(actionName, opened, triesLeft - 1);
            return;
        }
        if (opened)
            *opened << menu->objectName();
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == actionName)
                chosen = a;
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
}

} // namespace menutest
