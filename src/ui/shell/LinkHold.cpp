#include "ui/shell/LinkHold.h"

void LinkHold::AddControl(QWidget *control)
{
    if (control && !m_controls.contains(control))
        m_controls << control;
}

bool LinkHold::Take(Use use)
{
    if (Held() || use == Use::None)
        return false;
    m_holder = use;
    m_set.clear();
    for (const QPointer<QWidget> &c : m_controls)
        if (c) {
            m_set.insert(c.data(), c->isEnabled());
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
        if (c && m_set.contains(c.data()))
            c->setEnabled(m_set.value(c.data()));
    m_set.clear();
    if (m_onGiven)
        m_onGiven();
}

void LinkHold::SetEnabled(QWidget *control, bool on)
{
    if (!control)
        return;
    if (Held() && m_set.contains(control))
        m_set[control] = on;
    else
        control->setEnabled(on);
}

bool LinkHold::Enabled(const QWidget *control) const
{
    if (!control)
        return false;
    if (Held() && m_set.contains(control))
        return m_set.value(control);
    return control->isEnabled();
}
