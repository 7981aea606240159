// Uploading the changed settings of a model into the instrument: one write
// per raised upload flag in a fixed order, then the commit ("DW,W," and
// "DW,C," polls until the instrument has stored everything); the flags are
// lowered only once the commit is acknowledged.
#include "link/uclZnif.h"

#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "model/clsInstrument.h"
#include "shared/CommLog.h"
#include "shared/InstrumentText.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {
constexpr int TextUploadStarted = 5536;  // "---Instrument Upload Started---. Date = ~1"
constexpr int TextUploadFinished = 5537; // "---Instrument Upload Finished---. Date = ~1[Time = ~2]~c"
constexpr int TextUploadFailed = 5538;   // "---Instrument Upload Failed---. Date = ~1~c"
constexpr int Channels = 7;
constexpr int AlarmSlots = 9;
constexpr int ListEntries = 128;

QByteArray hexN(int value, int width)
{
    const QByteArray digits = QByteArray::number(uint(value), 16).toUpper();
    return digits.rightJustified(width, '0').right(width);
}

QByteArray hex2(int value)
{
    return hexN(value & 0xFF, 2);
}
QByteArray uploadHex4(int value)
{
    return hexN(value & 0xFFFF, 4);
}
QByteArray dec(int value)
{
    return QByteArray::number(value);
}

QByteArray leftN(const QString &text, int width)
{
    return InstrumentText::encode(text.leftJustified(width, QLatin1Char(' '), true));
}

QByteArray right8(const QString &text)
{
    return InstrumentText::encode((QString(8, QLatin1Char(' ')) + text).right(8));
}

QByteArray point(const QString &range, const QString &value)
{
    return InstrumentText::encode(range) + right8(value);
}

// Channel and sub-range of a gas slot: channel 6 carries slots 7 and 8 as its
// second and third measuring range.
QByteArray channelPair(int slot)
{
    if (slot <= 6)
        return hex2(slot) + ",00";
    return "06," + QByteArray(slot == 7 ? "01" : "02");
}

// One write of the upload: the setting it writes (the command and its address
// fields, the same whatever the value), the whole command and the flags it
// carries.
struct UploadStep {
    QByteArray setting;
    QByteArray command;
    std::function<void(clsInstrument &)> lower;
};

// The writes of every raised flag of the kinds the upload knows, in the
// instrument's order; with everySetting, the writes of every setting as if
// each flag were raised (the sensor gas of every channel included). A gas
// slot that is off takes no alarm or span write, whatever its flags.
QList<UploadStep> uploadSteps(const clsInstrument &m, bool everySetting = false)
{
    const auto raised = [everySetting](qint16 flag) { return everySetting || flag != 0; };
    QList<UploadStep> steps;
    const auto add = [&steps](const QByteArray &setting, const QByteArray &value,
                              std::function<void(clsInstrument &)> lower) {
        steps.append({setting, setting + value, std::move(lower)});
    };
    if (raised(m.Change_UserID()))
        add("XZ,W,**,", leftN(m.UserID(), 16), [](clsInstrument &x) { x.setChange_UserID(kFlagFalse); });
    if (raised(m.Change_StationID()))
        add("XS,W,**,", leftN(m.StationID(), 16),
            [](clsInstrument &x) { x.setChange_StationID(kFlagFalse); });
    if (raised(m.Change_SerialNo()))
        add("IN,W,", leftN(m.SerialNo(), 20), [](clsInstrument &x) { x.setChange_SerialNo(kFlagFalse); });
    for (int c = 0; c < Channels; ++c)
        if (raised(m.Change_LK(c)))
            add("LK,W," + hex2(c) + ',', hex2(m.LK(c)),
                [c](clsInstrument &x) { x.setChange_LK(c, kFlagFalse); });
    if (raised(m.Change_OJ()))
        add("OJ,W,", point(m.OJ_Rng(), m.OJ_Data()), [](clsInstrument &x) { x.setChange_OJ(kFlagFalse); });
    if (raised(m.Change_ChPort())) {
        QByteArrayList ports;
        for (int i = 0; i < clsInstrument::kChPorts; ++i)
            ports << dec(m.ChPort(i));
        add("UG,W,", ports.join(','), [](clsInstrument &x) { x.setChange_ChPort(kFlagFalse); });
    }
    for (int s = 0; s < AlarmSlots; ++s)
        if (m.GasEnabled(s) == kFlagTrue && raised(m.Change_A7(s)))
            add("A7,W," + channelPair(s) + ',',
                hex2(m.A7_Type(s)) + ',' + point(m.A7_1st_Rng(s), m.A7_1st_Data(s)) + ',' +
                    point(m.A7_2nd_Rng(s), m.A7_2nd_Data(s)) + ',' +
                    point(m.A7_Stel_Rng(s), m.A7_Stel_Data(s)) + ',' +
                    point(m.A7_Twa_Rng(s), m.A7_Twa_Data(s)),
                [s](clsInstrument &x) { x.setChange_A7(s, kFlagFalse); });
    for (int s = 0; s < AlarmSlots; ++s)
        if (m.GasEnabled(s) == kFlagTrue && raised(m.Change_SA(s)))
            add("SA,W," + channelPair(s) + ',',
                point(m.SA_HI_Rng(s), m.SA_HI_Data(s)) + ',' + point(m.SA_LO_Rng(s), m.SA_LO_Data(s)),
                [s](clsInstrument &x) { x.setChange_SA(s, kFlagFalse); });
    if (raised(m.Change_Interval()))
        add("XP,W,", uploadHex4(m.Intervals()), [](clsInstrument &x) { x.setChange_Interval(kFlagFalse); });
    if (raised(m.Change_DateDispType()))
        add("UW,W,", dec(m.DateDispType()), [](clsInstrument &x) { x.setChange_DateDispType(kFlagFalse); });
    if (raised(m.Change_BumpInitialGo()) || raised(m.Change_CalInitialGo()))
        add("OI,W,", dec(m.BumpInitialGo()) + ',' + dec(m.CalInitialGo()), [](clsInstrument &x) {
            x.setChange_BumpInitialGo(kFlagFalse);
            x.setChange_CalInitialGo(kFlagFalse);
        });
    if (raised(m.Change_BLEsuspendON()))
        add("O4,W,", dec(m.BLEsuspendON()), [](clsInstrument &x) { x.setChange_BLEsuspendON(kFlagFalse); });
    if (raised(m.Change_I2())) {
        QByteArray values;
        for (int c = 0; c < Channels; ++c)
            values += dec(m.I2(c));
        add("I2,W,", values, [](clsInstrument &x) { x.setChange_I2(kFlagFalse); });
    }
    for (int n = 0; n < ListEntries; ++n)
        if (raised(m.Change_StationList(n)))
            add("XS,W," + hex2(n) + ',', leftN(m.StationList(n), 16),
                [n](clsInstrument &x) { x.setChange_StationList(n, kFlagFalse); });
    for (int n = 0; n < ListEntries; ++n)
        if (raised(m.Change_UserList(n)))
            add("XZ,W," + hex2(n) + ',', leftN(m.UserList(n), 16),
                [n](clsInstrument &x) { x.setChange_UserList(n, kFlagFalse); });
    return steps;
}

} // namespace

bool uclZnif::UploadPending(const clsInstrument &model)
{
    return !uploadSteps(model).isEmpty();
}

bool uclZnif::EditedSinceRead(const clsInstrument &model) const
{
    const QList<UploadStep> now = uploadSteps(model);
    if (&model != readWritesOf_)
        return !now.isEmpty();
    return std::any_of(now.cbegin(), now.cend(), [this](const UploadStep &step) {
        return readWrites_.value(step.setting) != step.command;
    });
}

bool uclZnif::ReadOnThisLink(const clsInstrument &model) const
{
    return Connected() && readOnLink_ == &model;
}

bool uclZnif::mayWrite(const clsInstrument *model, bool writtenBefore)
{
    // The link was made or lost since the operation began: the instrument
    // it began with was taken off.
    const bool changed = operationDepth_ > 0 && InstrumentChanged();
    if (Connected() && readOnLink_ && (!model || readOnLink_ == model) && !changed)
        return true;
    if (changed) {
        stoppedAsChanged_ = true;
        tellTakenOff();
    }
    // Under the acknowledgements of writes already taken the line must not
    // say that nothing was written.
    if (!refusedAsUnread_)
        CommLog::Write(writtenBefore ? QStringLiteral("= not read on this link: nothing more written =")
                                     : QStringLiteral("= not read on this link: nothing written ="));
    refusedAsUnread_ = true;
    return false;
}

void uclZnif::noteRead(const clsInstrument &model, bool whole)
{
    readWrites_.clear();
    for (const UploadStep &step : uploadSteps(model, true))
        readWrites_.insert(step.setting, step.command);
    readWritesOf_ = &model;
    sentUncommitted_.clear();
    uploadRefused_ = false;
    readOnLink_ = whole ? &model : nullptr;
}

bool uclZnif::MayHoldOtherValues(const clsInstrument &model) const
{
    return &model == readWritesOf_ && !sentUncommitted_.isEmpty();
}

bool uclZnif::LastUploadRefused(const clsInstrument &model) const
{
    return &model == readWritesOf_ && uploadRefused_;
}

bool uclZnif::SetInstrument(clsInstrument *model, bool &written)
{
    written = false;
    refusedAsUnread_ = false;
    refusedAsBusy_ = false;
    writeReach_ = WriteReach::NothingSent;
    if (!model)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    // Even an upload with nothing to send is refused then: the operator
    // learns that the instrument answering was never read.
    if (!mayWrite(model))
        return false;
    cancel_ = false;
    opResult_ = true;
    bool ok = true;
    setInstrument(model);
    clsInstrument &m = *model;
    QElapsedTimer clock;
    clock.start();
    CommLog::Write(modMain::LoadResText(TextUploadStarted, {modMain::NowText()}));

    // Each write is sent only while every earlier one was acknowledged, and
    // only while the instrument answering is the one read into the model: an
    // operator may swap instruments while the question before the upload is
    // open, or the link may connect again on the way. The instrument keeps
    // what it took only once it is committed, so no flag is lowered before
    // the commit is acknowledged.
    const QList<UploadStep> steps = uploadSteps(m);
    qsizetype sent = 0; // the writes that went out, the last one perhaps unanswered
    bool lastRefused = false;
    for (const UploadStep &step : steps) {
        if (!mayWrite(&m, written)) {
            ok = false;
            break;
        }
        refusedHead_.clear();
        // From the moment the line takes it the instrument may take it,
        // whatever becomes of its reply: it is marked then, so a link lost
        // while the reply is awaited already says so. A frame the line
        // refused never reached the instrument. A refusal of this very frame
        // takes back its own mark, never one an earlier upload left: the
        // instrument may still hold what that one sent.
        const bool wasUncommitted = sentUncommitted_.contains(step.setting);
        const bool other = &m == readWritesOf_ && readWrites_.value(step.setting) != step.command;
        SendAndWait(ok, WireFrame::BuildFrame(step.command), written, [&] {
            ++sent;
            if (other)
                sentUncommitted_.insert(step.setting);
        });
        if (!ok) {
            lastRefused = refusedHead_ == step.command.left(4);
            if (other && lastRefused && !wasUncommitted)
                sentUncommitted_.remove(step.setting);
            break;
        }
    }
    // What the line that drops the edits says of a refusal: only an upload
    // that reached the instrument tells what it did with them.
    if (sent > 0 && &m == readWritesOf_)
        uploadRefused_ = lastRefused;
    if (!ok && sent > 0)
        writeReach_ = lastRefused ? WriteReach::Refused : WriteReach::Unanswered;

    // The commit: the instrument stores what it took and says when it is done.
    bool result = ok;
    if (ok && written) {
        // Every write acknowledged: what is left unknown from here on is
        // only whether the instrument stored them.
        writeReach_ = WriteReach::Written;
        bool committed = false;
        if (!mayWrite(&m, written))
            ok = false;
        const quint64 beforeCommit = framesSent_;
        refusedHead_.clear();
        SendAndWait(ok, WireFrame::BuildFrame("DW,W,"), committed);
        if (!ok && framesSent_ != beforeCommit && refusedHead_ != "DW,W")
            writeReach_ = WriteReach::CommitUnanswered;
        result = ok;
        const QDeadlineTimer deadline(pollDeadlineMs_);
        while (result) {
            commandDone_ = false;
            if (!pauseMs(pausePollMs_) || deadline.hasExpired()) {
                CommLog::Write(cancel_ ? QStringLiteral("= cancelled =")
                                       : QStringLiteral("= poll deadline passed ="));
                result = false;
                break;
            }
            if (!mayWrite(&m, written)) {
                result = false;
                break;
            }
            setStatusValue(StatusAwaitWrite);
            const bool polled = DataSend(WireFrame::BuildFrame("DW,C,"), true, true);
            if (polled)
                WaitWhileStatus(StatusAwaitWrite);
            if (status_ != StatusAccepted) {
                // The store command itself was acknowledged: only its end
                // was never confirmed, whatever became of the poll.
                result = false;
            } else if (commandDone_) {
                break;
            }
        }
    }
    opResult_ = result;
    if (result)
        writeReach_ = WriteReach::Done;
    if (!result && &m == readWritesOf_) {
        // The instrument keeps what it acknowledged of a failed upload, yet
        // not for good: uncommitted, it may hold the value sent or the one
        // before. Where the two differ, the setting counts as an edit
        // whatever the model holds, until a read or a committed upload says
        // what the instrument has. A write it refused outright (a NAK to the
        // frame sent once) left its setting as it was; one that sent the
        // value held changed nothing. A last write left unanswered, garbled,
        // or NAKed only when sent again (its first copy may have been taken,
        // and a busy instrument answers NAK) is of unknown state as well.
        for (qsizetype i = 0; i < sent; ++i) {
            const UploadStep &step = steps[i];
            if ((i + 1 < sent || !lastRefused) && readWrites_.value(step.setting) != step.command)
                readWrites_.remove(step.setting);
        }
    }
    if (result) {
        // A value edited while the upload ran was not the one sent: its flag stays.
        const QList<UploadStep> now = uploadSteps(m);
        for (const UploadStep &step : steps) {
            if (std::any_of(now.cbegin(), now.cend(),
                            [&step](const UploadStep &n) { return n.command == step.command; }))
                step.lower(m);
            // The instrument holds what it took and committed: from now on
            // that is the value an edit differs from, not the one read.
            if (&m == readWritesOf_) {
                readWrites_.insert(step.setting, step.command);
                sentUncommitted_.remove(step.setting);
            }
        }
        CommLog::Write(modMain::LoadResText(TextUploadFinished,
                                            {modMain::NowText(), modMain::ElapsedText(clock.elapsed())}));
    } else {
        CommLog::Write(modMain::LoadResText(TextUploadFailed, {modMain::NowText()}));
    }
    return result;
}
