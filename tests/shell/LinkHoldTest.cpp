// The link's holder keeps its controls locked by itself: while it holds the
// link no way of enabling a registered control shows it enabled, and what the
// program set meanwhile (through the holder or directly) is what the control
// gets when the hold ends. Judged from the widgets' own enabled state.
#include "ui/shell/LinkHold.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace {

// Three controls the holder locks, two on the window and one inside a frame
// that can be disabled, and a control of the window it does not know.
struct HoldBench {
    QWidget window;
    QWidget *frame = new QWidget(&window);
    std::array<QWidget *, 3> controls{new QPushButton(&window), new QCheckBox(&window),
                                      new QPushButton(frame)};
    QPushButton *other = new QPushButton(&window);
    LinkHold hold;

    HoldBench()
    {
        for (QWidget *c : controls)
            hold.AddControl(c);
    }
};

struct EnablePath {
    const char *name;
    std::function<void(HoldBench &, QWidget *)> enable;
};

std::ostream &operator<<(std::ostream &os, const EnablePath &p)
{
    return os << p.name;
}

class HeldEnable : public ::testing::TestWithParam<EnablePath> {};

// One of the program's own changes to control i in a generated run: kind 0
// enables it directly, 1 disables it directly (only while the link is free:
// during a hold the code disables through the holder), 2 sets `on` through
// the holder. The state meant and the steps taken are kept.
void programSets(LinkHold &hold, QWidget *c, size_t i, unsigned kind, bool on, std::array<bool, 3> &meant,
                 std::string &steps)
{
    if (kind == 0) {
        c->setEnabled(true);
        meant[i] = true;
        steps += " enable" + std::to_string(i);
    } else if (kind == 1) {
        if (!hold.Held()) {
            c->setEnabled(false);
            meant[i] = false;
            steps += " disable" + std::to_string(i);
        }
    } else {
        hold.SetEnabled(c, on);
        meant[i] = on;
        steps += std::string(on ? " set-on" : " set-off") + std::to_string(i);
    }
}

} // namespace

// Each way code enables a disabled control while the link is held: every
// control stays locked to the end of the hold, the enable is the state the
// holder reports as meant, and the control is enabled when the hold ends (its
// frame enabled); the control the holder does not know follows the code.
TEST_P(HeldEnable, StaysLockedAndIsEnabledWhenTheHoldEnds)
{
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        HoldBench b;
        QWidget *target = b.controls[index];
        target->setEnabled(false);
        ASSERT_TRUE(b.hold.Take(LinkHold::Use::Update));
        GetParam().enable(b, target);
        for (QWidget *c : b.controls)
            EXPECT_FALSE(c->isEnabled()) << "control " << (c == target ? "enabled" : "left alone");
        EXPECT_TRUE(b.hold.Enabled(target)) << "the enable is not the state meant";
        b.other->setEnabled(false);
        EXPECT_FALSE(b.other->isEnabled());
        b.other->setEnabled(true);
        EXPECT_TRUE(b.other->isEnabled());
        b.hold.Give(LinkHold::Use::Update);
        b.frame->setEnabled(true);
        for (QWidget *c : b.controls)
            EXPECT_TRUE(c->isEnabled()) << "control " << (c == target ? "enabled" : "left alone");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HeldEnable,
    ::testing::Values(EnablePath{"SetEnabled", [](HoldBench &, QWidget *c) { c->setEnabled(true); }},
                      EnablePath{"SetDisabledFalse", [](HoldBench &, QWidget *c) { c->setDisabled(false); }},
                      EnablePath{"ThroughTheHolder",
                                 [](HoldBench &b, QWidget *c) { b.hold.SetEnabled(c, true); }},
                      EnablePath{"OnOffOnAgain",
                                 [](HoldBench &b, QWidget *c) {
                                     c->setEnabled(true);
                                     b.hold.SetEnabled(c, false);
                                     c->setEnabled(true);
                                     c->setEnabled(true);
                                 }},
                      EnablePath{"InsideADisabledFrameThenTheFrameEnabled",
                                 [](HoldBench &b, QWidget *c) {
                                     b.frame->setEnabled(false);
                                     c->setEnabled(true);
                                     b.frame->setEnabled(true);
                                 }},
                      EnablePath{"InsideAFrameDisabledToTheEnd",
                                 [](HoldBench &b, QWidget *c) {
                                     b.frame->setEnabled(false);
                                     c->setEnabled(true);
                                 }}),
    [](const ::testing::TestParamInfo<EnablePath> &i) { return std::string(i.param.name); });

// Generated runs of what code does to the controls, the link taken and given
// between: enables and disables set directly, states set through the holder,
// the frame disabled and enabled, takes refused while held. While the link is
// held no control is enabled and the holder reports the state last set; while
// it is free each control shows the state last set (within an enabled frame).
// A direct disable is tried only while the link is free: during a hold the
// code disables through the holder.
TEST(LinkHoldGenerated, NothingEnabledWhileHeldAndTheStateLastSetAfterwards)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        HoldBench b;
        std::array<bool, 3> meant{true, true, true};
        bool frameOn = true;
        std::string steps;
        for (int step = 0; step < 40; ++step) {
            const size_t i = rng() % 3;
            QWidget *c = b.controls[i];
            const bool on = rng() % 2 != 0;
            const unsigned kind = rng() % 6;
            switch (kind) {
            case 0:
            case 1:
            case 2:
                programSets(b.hold, c, i, kind, on, meant, steps);
                break;
            case 3:
                frameOn = !frameOn;
                b.frame->setEnabled(frameOn);
                steps += frameOn ? " frame-on" : " frame-off";
                break;
            case 4:
                if (b.hold.Held()) {
                    b.hold.Give(LinkHold::Use::Download);
                    steps += " give";
                } else {
                    ASSERT_TRUE(b.hold.Take(LinkHold::Use::Download));
                    steps += " take";
                }
                break;
            default:
                // Another operation asks for the link: refused while held.
                // (Whether it is free is read before the ask.)
                {
                    const bool linkFree = !b.hold.Held();
                    EXPECT_EQ(b.hold.Take(LinkHold::Use::ClockSet), linkFree);
                }
                b.hold.Give(LinkHold::Use::ClockSet);
                steps += " ask";
                break;
            }
            for (size_t k = 0; k < 3; ++k) {
                QWidget *w = b.controls[k];
                if (b.hold.Held()) {
                    ASSERT_FALSE(w->isEnabled()) << "control " << k << " after" << steps;
                    ASSERT_EQ(b.hold.Enabled(w), meant[k]) << "control " << k << " after" << steps;
                } else {
                    const bool shown = meant[k] && (k != 2 || frameOn);
                    ASSERT_EQ(w->isEnabled(), shown) << "control " << k << " after" << steps;
                }
            }
        }
    }
}

// Generated runs with two controls that act on the instrument and one that
// does not, an instrument connecting and going between (the program enables
// the instrument controls at a connection and disables them at a loss, the
// link held or not), and the program's own enables and disables (through the
// holder or directly, the last while the link is free). Whatever the order,
// an instrument control is never enabled while no instrument is connected,
// also when the hold ends after a restore that set it on; with one
// connected, and for the other control always, every control shows the state
// last set while the link is free.
TEST(LinkHoldGenerated, InstrumentControlsNeverEnabledWithoutAnInstrument)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QWidget window;
        const std::array<QWidget *, 3> controls{new QPushButton(&window), new QPushButton(&window),
                                                new QPushButton(&window)};
        constexpr size_t kPlain = 2;
        LinkHold hold;
        bool present = true;
        hold.AddInstrumentControl(controls[0]);
        hold.AddInstrumentControl(controls[1]);
        hold.AddControl(controls[kPlain]);
        hold.SetInstrumentPresent([&present] { return present; });
        std::array<bool, 3> meant{true, true, true};
        std::string steps;
        for (int step = 0; step < 40; ++step) {
            const size_t i = rng() % 3;
            QWidget *c = controls[i];
            const bool on = rng() % 2 != 0;
            const unsigned kind = rng() % 6;
            switch (kind) {
            case 0:
            case 1:
            case 2:
                programSets(hold, c, i, kind, on, meant, steps);
                break;
            case 3:
                // The connection and the loss, each with the program's own
                // handling of the instrument controls.
                present = !present;
                for (size_t k : {size_t(0), size_t(1)}) {
                    hold.SetEnabled(controls[k], present);
                    meant[k] = present;
                }
                steps += present ? " connect" : " lose";
                break;
            default:
                if (hold.Held()) {
                    hold.Give(LinkHold::Use::Download);
                    steps += " give";
                } else {
                    ASSERT_TRUE(hold.Take(LinkHold::Use::Download));
                    steps += " take";
                }
                break;
            }
            for (size_t k = 0; k < 3; ++k) {
                QWidget *w = controls[k];
                if (hold.Held()) {
                    ASSERT_FALSE(w->isEnabled()) << "control " << k << " after" << steps;
                    continue;
                }
                const bool shown = meant[k] && (k == kPlain || present);
                ASSERT_EQ(w->isEnabled(), shown) << "control " << k << " after" << steps;
            }
        }
    }
}

// Closed for the program's end, the link takes no use of any kind, whoever
// asks; an operation that held it keeps its hold until it gives it back, and
// work that waited for the hold's end is not started.
TEST(LinkHoldClosed, TakesNoUseAndStartsNothingWaiting)
{
    using Use = LinkHold::Use;
    const Use uses[] = {Use::InformationRead, Use::Download, Use::DataClear, Use::PowerOff,
                        Use::AutomaticRun,    Use::Update,   Use::ClockSet,  Use::GasChange,
                        Use::ImageImport,     Use::Deletion};
    for (const Use held : uses) {
        HoldBench b;
        int waitingStarts = 0;
        b.hold.SetOnGiven([&] { ++waitingStarts; });
        ASSERT_TRUE(b.hold.Take(held));
        b.hold.Close();
        EXPECT_EQ(b.hold.Holder(), held) << "the hold under way was cut";
        for (const Use u : uses)
            EXPECT_FALSE(b.hold.Take(u)) << int(u) << " taken while held by " << int(held);
        b.hold.Give(held);
        EXPECT_FALSE(b.hold.Held());
        EXPECT_EQ(waitingStarts, 0) << "work waiting for the link was started after the close";
        for (const Use u : uses) {
            EXPECT_FALSE(b.hold.Take(u)) << int(u) << " taken after the close";
            EXPECT_FALSE(LinkHold::Scope(&b.hold, u).Taken());
        }
        // The controls get back the state set for them: the end closes the
        // link, not the window.
        for (QWidget *c : b.controls)
            EXPECT_TRUE(c->isEnabled());
    }
}
