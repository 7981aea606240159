#pragma once
// Which operation holds the instrument link, known in one place. Every
// operation that talks to the instrument and yields to the event loop while
// it waits (the information read, a download, the automatic run, the data
// clear, the power-off, an Update, a clock set, a sensor gas change) takes
// the link here first and gives it back when it ends; while any holds it,
// every control that uses the link or ends the program (registered here) is
// locked, whatever the code of the running operation sets meanwhile. What that
// code sets is kept and given to the control when the hold ends, so an
// operation's own locking and unlocking works as it did alone, and a command
// refused because the link is held changes no lock. The holder watches its
// controls itself: code that enables one directly while the link is held
// (not through SetEnabled) has the enable kept as the state it meant, and the
// control stays locked. (A direct disable of a control the hold keeps locked
// changes nothing Qt reports: code that disables a control while the link may
// be held does it through SetEnabled.)
//
// The controls that act on a connected instrument (the download commands,
// Update and Date/Time Set) are also held to the link itself: whatever an
// operation's own restore gives them when it ends, and whatever the program
// sets for them afterwards, they are enabled only while the link reports an
// instrument connected. An operation cut by a lost link with nobody
// connected thus leaves them disabled until the next connection.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class LinkHold {
public:
    LinkHold();
    ~LinkHold();
    LinkHold(const LinkHold &) = delete;
    LinkHold &operator=(const LinkHold &) = delete;

    enum class Use {
        None,
        InformationRead,
        Download, // the complete download and the log data download
        DataClear,
        PowerOff,
        AutomaticRun,
        Update,
        ClockSet,
        GasChange,
        ImageImport, // the debug mode's store of the image file on disk
        // A deletion of stored logs or of a board's row, from its password to
        // its end: it sends nothing, but may wait for the check of the log
        // database, and nothing may store into the database inside it.
        Deletion,
    };

    // A control that uses the link or ends the program.
    void AddControl(QWidget *control);
    // A control that acts on the connected instrument: as AddControl, and
    // enabled only while `present` says an instrument is connected.
    void AddInstrumentControl(QWidget *control);
    void SetInstrumentPresent(std::function<bool()> present) { m_present = std::move(present); }
    const QList<QPointer<QWidget>> &Controls() const { return m_controls; }

    // Takes the link for `use`: false, with nothing changed, while an
    // operation holds it or once the link is closed for the program's end.
    // Every control is locked until Give.
    bool Take(Use use);
    // The program is ending (the operator answered Yes to the closing
    // question): from now on the link takes no new use, whoever asks, and
    // nothing more is sent. An operation holding it keeps its hold until it
    // has unwound; work waiting for the link never starts.
    void Close() { m_closed = true; }
    bool Closed() const { return m_closed; }
    // The hold of `use` ends; each control gets the state last set for it.
    void Give(Use use);
    // Called after each hold has ended and the controls have their states
    // back, still inside the holder's Give: work waiting for the link starts
    // from the event loop, once the holder has finished.
    void SetOnGiven(std::function<void()> onGiven) { m_onGiven = std::move(onGiven); }
    Use Holder() const { return m_holder; }
    bool Held() const { return m_holder != Use::None; }

    // Sets a control's state as the program means it: at once while the link
    // is free, when the hold ends while it is held.
    void SetEnabled(QWidget *control, bool on);
    // The state last set for the control (its own state while the link is free).
    bool Enabled(const QWidget *control) const;

    // Counts the links made and lost: a question asked about one link's
    // instrument is answered for another one when the count moved meanwhile.
    quint64 Connection() const { return m_connection; }
    void NextConnection() { ++m_connection; }

    // Holds the link for one scope; Taken() says whether it could.
    class Scope {
    public:
        Scope(LinkHold *hold, Use use) : m_hold(hold), m_use(use), m_taken(!hold || hold->Take(use)) {}
        ~Scope() { Release(); }
        bool Taken() const { return m_taken; }
        // Gives the link back before the scope ends.
        void Release()
        {
            if (m_taken && m_hold)
                m_hold->Give(m_use);
            m_taken = false;
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        LinkHold *m_hold;
        Use m_use;
        bool m_taken;
    };

    // The same through a record that may be absent (a panel built without the
    // main window has none): the control's own state then.
    static void SetEnabled(LinkHold *hold, QWidget *control, bool on)
    {
        if (hold)
            hold->SetEnabled(control, on);
        else if (control)
            control->setEnabled(on);
    }
    static bool Enabled(const LinkHold *hold, const QWidget *control)
    {
        return hold ? hold->Enabled(control) : control && control->isEnabled();
    }
    static bool Held(const LinkHold *hold) { return hold && hold->Held(); }

private:
    class Watch;
    // An enable of a control while the link is held: kept as the state the
    // program meant, the control locked again.
    void EnabledWhileHeld(QWidget *control);
    // Whether the control may be enabled now: an instrument control only
    // while an instrument is connected.
    bool Allowed(const QWidget *control) const;

    Use m_holder = Use::None;
    QList<QPointer<QWidget>> m_controls;
    // The state set for each control while the link is held.
    QHash<const QWidget *, bool> m_set;
    quint64 m_connection = 0;
    bool m_closed = false;
    std::function<void()> m_onGiven;
    QList<const QWidget *> m_instrumentControls;
    std::function<bool()> m_present;
    std::unique_ptr<Watch> m_watch;
};
