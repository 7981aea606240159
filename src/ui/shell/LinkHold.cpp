#include "ui/shell/LinkHold.h"

#include <QEvent>
#include <QObject>

// Sees each enable change of the holder's controls.
class LinkHold::Watch : public QObject {
public:
    explicit Watch(LinkHold &hold) : m_hold(hold) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::EnabledChange)
            return false;
        auto *control = qobject_cast<QWidget *>(watched);
        // The lock's own disable (and any other) passes; only an enable is
        // taken back.
        if (!control || !control->isEnabled())
            return false;
        if (m_hold.Held()) {
            m_hold.EnabledWhileHeld(control);
            // The control never showed as enabled: the change is not passed on.
            return true;
        }
        // Enabled directly with no instrument connected: taken back too.
        if (m_hold.Allowed(control))
            return false;
        control->setEnabled(false);
        return true;
    }

private:
    LinkHold &m_hold;
};

LinkHold::LinkHold() : m_watch(std::make_unique<Watch>(*this)) {}

LinkHold::~LinkHold() = default;

void LinkHold::AddControl(QWidget *control)
{
    if (control && !m_controls.contains(control)) {
        m_controls << control;
        control->installEventFilter(m_watch.get());
    }
}

void LinkHold::AddInstrumentControl(QWidget *control)
{
    AddControl(control);
    if (control && !m_instrumentControls.contains(control))
        m_instrumentControls << control;
}

bool LinkHold::Allowed(const QWidget *control) const
{
    return !m_present || !m_instrumentControls.contains(control) || m_present();
}

bool LinkHold::Take(Use use)
{
    if (Held() || use == Use::None || m_closed)
        return false;
    m_holder = use;
    m_set.clear();
    // A control's own state: a disabled frame around it is no choice of the
    // program's for the control.
    for (const QPointer<QWidget> &c : m_controls)
        if (c) {
            m_set.insert(c.data(), !c->testAttribute(Qt::WA_ForceDisabled));
            c->setEnabled(false);
        }
    return true;
}

void LinkHold::Give(Use use)
{
    if (m_holder != use || use == Use::None)
        return;
    m_holder = Use::None;
    for (const QPointer<QWidget> &c : m_controls)
        if (c && m_set.contains(c.data())) {
            // Enabled directly inside a disabled frame, the control changed
            // without a word (the lock marks every control it keeps): that
            // enable is the latest state set for it.
            // The link's state now decides an instrument control, whatever
            // the operation's own restore set for it.
            const bool enabledUnseen = !c->testAttribute(Qt::WA_ForceDisabled);
            c->setEnabled((enabledUnseen || m_set.value(c.data())) && Allowed(c.data()));
        }
    m_set.clear();
    // Closed for the end: whatever waited for the link has no use of it.
    if (m_onGiven && !m_closed)
        m_onGiven();
}

void LinkHold::SetEnabled(QWidget *control, bool on)
{
    if (!control)
        return;
    if (Held() && m_set.contains(control)) {
        m_set[control] = on;
        // Marked locked again: an enable unseen before this is overruled.
        control->setEnabled(false);
    } else {
        control->setEnabled(on && Allowed(control));
    }
}

void LinkHold::EnabledWhileHeld(QWidget *control)
{
    m_set[control] = true;
    // Sends the change again, as a disable, which the watch lets pass.
    control->setEnabled(false);
}

bool LinkHold::Enabled(const QWidget *control) const
{
    if (!control)
        return false;
    if (Held() && m_set.contains(control))
        return m_set.value(control) || !control->testAttribute(Qt::WA_ForceDisabled);
    return control->isEnabled();
}
