/*
 * Plays the instrument's end of a serial command protocol against the data in instrument_.
 * Incoming bytes are collected and cut into frames by receive(), checked and logged by
 * handleFrame(), then answered by answer(), which looks up a handler by the command's first five
 * characters. Handlers read instrument_ when the command arrives, so a change to it shows in the
 * next reply. Queued faults can suppress, damage or split a reply. Replies leave through the
 * transmit signal, at once or, when a line rate is set, after the time their bytes would need on
 * the wire.
 */
#include "InstrumentSimulator.h"

#include "SimFrame.h"

#include <QTimer>

#include <algorithm>

InstrumentSimulator::InstrumentSimulator(QObject *parent) : QObject(parent)
{
    // Both pacing calculations read elapsed time from this clock, so it has to run before the
    // first frame is handled.
    lineClock_.start();
    paceTimer_ = new QTimer(this);
    // Single shot, because releasePaced() works out a new wait each time from the first reply
    // still queued.
    paceTimer_->setSingleShot(true);
    paceTimer_->setTimerType(Qt::PreciseTimer);
    connect(paceTimer_, &QTimer::timeout, this, &InstrumentSimulator::releasePaced);
    installDefaultHandlers();
}

// The head must be exactly five characters, such as "S4,R,", because answer() looks up
// text.left(5); a key of another length would not be found for a normal command.
void InstrumentSimulator::setHandler(const QByteArray &head, Handler handler)
{
    handlers_.insert(head, std::move(handler));
}

QList<QByteArray> InstrumentSimulator::handledCommands() const
{
    // Sorted so that the result does not depend on the key order of the container.
    QList<QByteArray> heads = handlers_.keys();
    std::sort(heads.begin(), heads.end());
    return heads;
}

namespace {
// Upper-case hexadecimal, padded with zeros on the left but never cut: hex(10, 2) is "0A" and
// hex(300, 2) is "12C". The cast to 32 bits turns -1 into "FFFFFFFF" instead of a signed number.
QByteArray hex(qint64 v, int width = 1)
{
    return QByteArray::number(quint32(v), 16).toUpper().rightJustified(width, '0');
}

QByteArray dec(qint64 v)
{
    return QByteArray::number(v);
}

// The slot of a "cc,rr" parameter (channel and sub-range, hexadecimal).
int slotOf(const QByteArray &params)
{
    // The slot is the sum of both numbers, so "06,02" is slot 8, the third range of channel 6. A
    // missing part, a part that is not hexadecimal or a sum outside the slots gives -1, which
    // callers answer with NAK.
    const QList<QByteArray> p = params.split(',');
    if (p.size() < 2)
        return -1;
    bool ok1 = false, ok2 = false;
    const int s = p[0].toInt(&ok1, 16) + p[1].toInt(&ok2, 16);
    return ok1 && ok2 && s >= 0 && s < SimInstrument::Slots ? s : -1;
}

// Builds the category followed by six fields for each channel, the three high ones before the
// three low ones. Empty values still keep their commas, so positions stay fixed.
QByteArray resultFields(int cat, const std::array<SimResult, SimInstrument::Channels> &results)
{
    QByteArray out = dec(cat);
    for (const SimResult &r : results)
        out += ',' + r.hiDate + ',' + r.hiFirst + ',' + r.hiSecond + ',' + r.loDate + ',' + r.loFirst + ',' +
               r.loSecond;
    return out;
}
} // namespace

void InstrumentSimulator::installDefaultHandlers()
{
    using A = Answer;
    // The lambdas capturing this reference refer to instrument_ itself, not to the local name, so
    // they stay valid after this function returns.
    SimInstrument &in = instrument_;
    // For commands whose parameters do not matter: the fields are built anew at each call and
    // whatever follows the head is ignored.
    auto fixed = [this](const char *head, std::function<QByteArray()> fields) {
        setHandler(head, [fields](const QByteArray &) { return A::Ack(fields()); });
    };
    setHandler("RC,R,", [&in](const QByteArray &) {
        // The poll answer names the product; a CR separates its fields.
        return A::Ack(in.connectText + SimFrame::CR + in.serialNo);
    });
    fixed("DN,R,", [&in] { return in.liveValues.join(','); });
    fixed("VP,R,", [&in] { return dec(in.romNumber); });
    fixed("VS,R,", [&in] { return in.sum; });
    fixed("BS,R,", [&in] { return in.specNo; });
    fixed("IN,R,", [&in] { return in.serialNo; });
    // A non-empty clockText is sent as it stands and overrides the clock, so the answer can also
    // hold text that is no valid time.
    fixed("HC,R,", [&in] {
        return in.clockText.isEmpty() ? in.clock.toString(QStringLiteral("yyMMddHHmmss")).toLatin1()
                                      : in.clockText;
    });
    fixed("XP,R,", [&in] { return hex(in.intervals); });
    fixed("AP,R,", [&in] { return dec(in.alarmMode); });
    fixed("O4,R,", [&in] { return hex(in.bleSuspendOn); });
    fixed("U0,R,", [&in] { return hex(in.bleFunction); });
    // "**" asks for the instrument's own entry, anything else is a hexadecimal index, so "0A"
    // reads entry 10. The index is echoed as it was received, and empty or unreadable text gets
    // NAK.
    auto listRead = [](QByteArray own, const std::array<QByteArray, SimInstrument::ListSize> &list,
                       const QByteArray &params) {
        if (params == "**")
            return A::Ack("**," + own);
        bool ok = false;
        const int n = params.toInt(&ok, 16);
        if (!ok || n < 0 || n >= SimInstrument::ListSize)
            return A::WithStatus(SimFrame::NAK);
        return A::Ack(params + ',' + list[n]);
    };
    setHandler("XS,R,",
               [&in, listRead](const QByteArray &p) { return listRead(in.stationId, in.stations, p); });
    setHandler("XZ,R,", [&in, listRead](const QByteArray &p) { return listRead(in.userId, in.users, p); });
    auto slotRead = [this](const char *head, std::function<QByteArray(const SimGasSlot &)> fields) {
        setHandler(head, [this, fields](const QByteArray &params) {
            // Without a channel the instrument answers for channel 0.
            const QByteArray p = params.isEmpty() ? QByteArray("00,00") : params;
            // The slot is checked before the parameter is echoed; p.left(5) then relies on the
            // two-digit form "cc,rr".
            const int s = slotOf(p);
            if (s < 0)
                return A::WithStatus(SimFrame::NAK);
            return A::Ack(p.left(5) + ',' + fields(instrument_.gasSlots[s]));
        });
    };
    slotRead("S4,R,", [](const SimGasSlot &g) {
        return dec(g.s4WRange) + ',' + g.s4HiLower + ',' + g.s4HiUpper + ',' + g.s4LoLower + ',' +
               g.s4LoUpper;
    });
    slotRead("SA,R,", [](const SimGasSlot &g) { return g.saHi + ',' + g.saLo; });
    slotRead("B9,R,", [](const SimGasSlot &g) { return g.b9Lower + ',' + g.b9Upper; });
    // Unlike the slotRead commands, this one has no default channel: an empty parameter gives slot
    // -1 and so NAK.
    setHandler("A7,R,", [this](const QByteArray &p) {
        const int s = slotOf(p);
        if (s < 0)
            return A::WithStatus(SimFrame::NAK);
        const SimGasSlot &g = instrument_.gasSlots[s];
        // This answer carries the sub-range as a decimal number.
        const QByteArray sub = dec(p.mid(3, 2).toInt(nullptr, 16));
        return A::Ack(p.left(2) + ',' + sub + ',' + hex(g.a7Type) + ',' + g.a7First + ',' + g.a7Second + ',' +
                      g.a7Stel + ',' + g.a7Twa);
    });
    fixed("OI,R,", [&in] { return hex(in.bumpInitialGo) + ',' + hex(in.calInitialGo); });
    fixed("GM,R,", [&in] { return in.gasEnabled; });
    fixed("UG,R,", [&in] {
        QByteArrayList ports;
        for (int p : in.chPorts)
            ports << (p < 0 ? QByteArray("-") : dec(p));
        return ports.join(',');
    });
    fixed("LQ,R,", [&in] { return in.lqHi + ',' + in.lqLo; });
    fixed("LY,R,", [&in] { return in.lyLower + ',' + in.lyUpper; });
    fixed("UZ,R,", [&in] { return in.zero; });
    fixed("US,R,", [&in] { return in.suppress; });
    setHandler("L9,R,", [&in](const QByteArray &p) {
        // The channel is decimal but the entry index is hexadecimal: "2,0A" is entry 10 of channel
        // 2. value() yields empty text for a missing part, which fails to convert and ends in NAK
        // instead of an access outside the list.
        const QList<QByteArray> parts = p.split(',');
        bool ok1 = false, ok2 = false;
        const int c = parts.value(0).toInt(&ok1, 10);
        const int r = parts.value(1).toInt(&ok2, 16);
        if (!ok1 || !ok2 || c < 0 || c >= SimInstrument::Channels || r < 0 || r >= in.libraries[c].size())
            return A::WithStatus(SimFrame::NAK); // the end of the list
        const SimLibraryEntry &e = in.libraries[c][r];
        return A::Ack(parts[0] + ',' + parts[1] + ',' + e.shortName + ',' + e.name + ",0,0,0,0," +
                      hex(e.ratioIso) + ',' + hex(e.ratioIec) + ',' + hex(e.ratioStn));
    });
    fixed("UW,R,", [&in] { return dec(in.dateDispType); });
    fixed("LJ,R,", [&in] { return hex(in.lelType); });
    fixed("AF,R,", [&in] { return dec(in.alarmOnOff); });
    fixed("SC,R,", [&in] { return hex(in.calLimit); });
    fixed("SW,R,", [&in] { return in.calCheckGas; });
    fixed("BK,R,", [&in] { return hex(in.bumpLimit); });
    fixed("BW,R,", [&in] { return in.bumpCheckGas; });
    setHandler("LK,R,", [&in](const QByteArray &p) {
        bool ok = false;
        const int c = p.toInt(&ok, 16);
        if (!ok || c < 0 || c >= SimInstrument::Channels)
            return A::WithStatus(SimFrame::NAK);
        return A::Ack(hex(c, 2) + ',' + hex(in.lk[c], 2));
    });
    setHandler("IG,R,", [&in](const QByteArray &p) {
        bool ok = false;
        const int n = p.toInt(&ok, 16);
        if (!ok || n < 0 || n > 2)
            return A::WithStatus(SimFrame::NAK);
        QByteArray out = hex(n);
        for (const QByteArray &name : in.igNames[n])
            out += ',' + name;
        return A::Ack(out);
    });
    fixed("I2,C,", [&in] { return in.i2c; });
    fixed("I2,R,", [&in] { return in.i2; });
    fixed("I2,D,", [] { return QByteArray(); });
    fixed("OJ,G,", [&in] { return dec(in.ojType) + ",0," + in.ojLower + ',' + in.ojUpper; });
    fixed("OJ,R,", [&in] { return in.oj; });
    setHandler("GJ,R,", [&in](const QByteArray &p) {
        // An empty parameter selects set 0, and so does text that is no number, because toInt()
        // then returns 0.
        const int set = p.isEmpty() ? 0 : p.toInt();
        if (set < 0 || set > 2)
            return A::WithStatus(SimFrame::NAK);
        QByteArray out = dec(set);
        for (int a = 0; a < SimInstrument::Channels; ++a) {
            // Sets 1 and 2 carry channel 6's second and third range last.
            const int slot = (set > 0 && a == SimInstrument::Channels - 1) ? 6 + set : a;
            out += ',' + in.gasInfo[slot];
        }
        return A::Ack(out);
    });
    fixed("SO,R,", [&in] { return resultFields(in.calCat, in.calResults); });
    fixed("BO,R,", [&in] { return resultFields(in.bumpCat, in.bumpResults); });
    fixed("MX,R,", [] { return QByteArray(); });
    setHandler("EP,R,", [&in](const QByteArray &p) {
        bool ok = false;
        const int block = p.toInt(&ok, 16);
        if (!ok || p.size() != 4 || block < 0 || block >= SimInstrument::ImageSize / SimInstrument::BlockSize)
            return A::WithStatus(SimFrame::NAK);
        // A block answer has a frame format of its own, so it goes into raw, which answer() sends
        // without wrapping it in SimFrame::Reply.
        A a;
        a.raw = SimFrame::BlockReply(
            block, in.image.mid(block * SimInstrument::BlockSize, SimInstrument::BlockSize));
        return a;
    });
    setHandler("EF,R,", [&in](const QByteArray &p) {
        bool ok = false;
        const int page = p.toInt(&ok, 16);
        if (!ok || page < 0 || page >= SimInstrument::FramSize / SimInstrument::FramPage)
            return A::WithStatus(SimFrame::NAK);
        return A::Ack(hex(page, 4) + ',' +
                      in.fram.mid(page * SimInstrument::FramPage, SimInstrument::FramPage).toHex().toUpper());
    });
    setHandler("LK,W,", [&in](const QByteArray &p) {
        // Recorded before the parameters are checked, so a write refused with NAK appears in
        // writes too.
        in.writes << "LK,W," + p;
        const QList<QByteArray> parts = p.split(',');
        bool ok1 = false, ok2 = false;
        const int c = parts.value(0).toInt(&ok1, 16);
        const int g = parts.value(1).toInt(&ok2, 16);
        if (!ok1 || !ok2 || c < 0 || c >= SimInstrument::Channels)
            return A::WithStatus(SimFrame::NAK);
        // Stored even when the index lies outside the channel's library; in that case the names
        // below stay as they are.
        in.lk[c] = g;
        // The channel now measures the chosen gas: its gas information
        // (channel 6 in each of its three ranges) and its IG names name it.
        if (g >= 0 && g < in.libraries[c].size()) {
            const SimLibraryEntry &e = in.libraries[c][g];
            const QByteArray names = SimInstrument::GasNames(e.shortName, e.name);
            // The last channel runs on to the last slot, other channels touch just their own.
            // Entries ending in "00" are skipped. The names overwrite as many bytes at the front
            // as they are long, so the fields behind them keep their positions.
            for (int s = c; s <= (c == SimInstrument::Channels - 1 ? SimInstrument::Slots - 1 : c); ++s)
                if (!in.gasInfo[s].endsWith("00"))
                    in.gasInfo[s].replace(0, names.size(), names);
            for (auto &set : in.igNames)
                set[c] = names;
        }
        return A::Ack({});
    });
}

// Faults wait in the order they were added. An empty command matches every command, otherwise it
// is a prefix of the command text. A count of zero or less keeps the fault active until
// clearFaults().
void InstrumentSimulator::injectFault(Fault fault, int count, const QByteArray &command)
{
    faults_.append({fault, count, command});
}

void InstrumentSimulator::clearFaults()
{
    faults_.clear();
}

// A firstBytes of zero or less, or one not smaller than the reply, leaves the cut to answer(),
// which then chooses a place itself.
void InstrumentSimulator::setSplit(int firstBytes, int delayMs)
{
    splitBytes_ = firstBytes;
    splitDelayMs_ = delayMs;
}

// Clears the two logs only: commandsTaken_ keeps counting, and instrument_.writes is kept.
void InstrumentSimulator::clearLog()
{
    commands_.clear();
    acks_.clear();
}

bool InstrumentSimulator::takeFault(const QByteArray &text, Fault *fault)
{
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        // The first match in the queue wins, so a general fault queued early hides a specific one
        // behind it.
        PendingFault &f = faults_[i];
        if (!f.command.isEmpty() && !text.startsWith(f.command))
            continue;
        *fault = f.fault;
        // With a count of 2 the fault hits two commands and is removed at the second. The result
        // is copied out beforehand because f refers into the list and dangles after removeAt().
        if (f.count > 0 && --f.count == 0)
            faults_.removeAt(i);
        return true;
    }
    return false;
}

void InstrumentSimulator::receive(const QByteArray &bytes)
{
    // Input may arrive in pieces of any size: an unfinished frame stays in input_ for the next
    // call, and the loop handles several frames that came together.
    input_ += bytes;
    for (;;) {
        const qsizetype stx = input_.indexOf(SimFrame::STX);
        if (stx < 0) {
            input_.clear();
            return;
        }
        if (stx > 0)
            input_.remove(0, stx);
        // A frame ends with ETX, two checksum characters and then EOT or ETB. Requiring ETX three
        // places back keeps a stray EOT or ETB within the text from ending the frame early.
        qsizetype end = -1;
        for (qsizetype i = 1; i < input_.size(); ++i) {
            const char c = input_.at(i);
            if ((c == SimFrame::EOT || c == SimFrame::ETB) && i >= 3 && input_.at(i - 3) == SimFrame::ETX) {
                end = i;
                break;
            }
        }
        if (end < 0)
            return;
        const QByteArray frame = input_.left(end + 1);
        // Removed before it is handled, because handling emits signals: a directly connected slot
        // calling receive() again would otherwise find the same frame.
        input_.remove(0, end + 1);
        handleFrame(frame);
    }
}

void InstrumentSimulator::handleFrame(const QByteArray &frame)
{
    const SimFrame::Command cmd = SimFrame::ParseCommand(frame);
    if (!cmd.valid)
        return;
    const char last = cmd.text.isEmpty() ? 0 : cmd.text.back();
    // Acknowledgements from the other side are logged and get no reply. They are sorted out before
    // the checksum test, so a damaged one is not answered either.
    if (last == SimFrame::ACK || last == SimFrame::NAK) {
        acks_.append(cmd.text);
        return;
    }
    if (!cmd.checksumOk) {
        // A damaged command is refused, never run.
        send(SimFrame::Reply(cmd.text.left(4), SimFrame::NAK, {}));
        return;
    }
    commands_.append(cmd.text);
    ++commandsTaken_;
    // Emitted before answer() runs, so a directly connected slot can still change instrument_ or
    // inject a fault for this very command.
    emit commandReceived(cmd.text);
    if (lineRate_ > 0) {
        // A paced line carries the command too: the answer cannot start
        // before the command's last byte has come in.
        const qint64 now = lineClock_.nsecsElapsed() / 1000;
        lineFreeAtUs_ = qMax(lineFreeAtUs_, now + frame.size() * 1000000LL / lineRate_);
    }
    answer(cmd.text);
}

void InstrumentSimulator::answer(const QByteArray &text)
{
    const QByteArray head5 = text.left(5);
    const QByteArray head = text.left(4);
    Fault fault{};
    // The fault is taken before any handler runs. Silence, Disconnect and Nak therefore leave
    // instrument_ untouched, while the remaining faults let the command take effect and disturb
    // just its reply.
    const bool faulty = takeFault(text, &fault);
    if (faulty && fault == Fault::Silence)
        return;
    if (faulty && fault == Fault::Disconnect) {
        emit unplug();
        return;
    }

    QByteArray reply;
    if (faulty && fault == Fault::Nak) {
        reply = SimFrame::Reply(head, SimFrame::NAK, {});
    } else {
        const auto it = handlers_.constFind(head5);
        // Reached only without a handler for the head, so "LK,W," with its own rule does not come
        // here.
        if (it == handlers_.constEnd() && text.mid(2, 3) == ",W,") {
            // A write without a rule of its own: taken and kept.
            instrument_.writes << text;
            reply = SimFrame::Reply(head, SimFrame::ACK, {});
        } else if (it == handlers_.constEnd() && text.mid(2, 3) == ",C,") {
            // Completion polls: every operation has finished at once.
            reply = SimFrame::Reply(head, SimFrame::ACK, {});
        } else if (it == handlers_.constEnd()) {
            reply = SimFrame::Reply(head, SimFrame::NAK, {});
        } else {
            // The handler receives what follows the head: for "S4,R,06,01" that is "06,01".
            const Answer a = it.value()(text.mid(5));
            if (a.silent)
                return;
            reply = a.raw.isEmpty() ? SimFrame::Reply(head, a.status, a.fields) : a.raw;
        }
    }

    if (!faulty) {
        send(reply);
        return;
    }
    // The Nak goes to the front of the queue. Behind a LostThenBusy that stays active it would
    // never be reached, since the first match wins.
    if (fault == Fault::Lost || fault == Fault::LostThenBusy) {
        // Run and answered, the answer never arrives. Busy, the instrument
        // answers the command's next frame with NAK and runs nothing.
        if (fault == Fault::LostThenBusy)
            faults_.prepend({Fault::Nak, 1, head5});
        return;
    }
    switch (fault) {
    case Fault::BadChecksum: {
        // Third from the end is the first checksum character. Swapping '0' for '1', and anything
        // else for '0', guarantees that it differs.
        const qsizetype pos = reply.size() - 3;
        reply[pos] = reply.at(pos) == '0' ? '1' : '0';
        send(reply);
        break;
    }
    case Fault::ExtraBytes:
        // The explicit length is needed because the extra bytes begin with a zero byte, which
        // would otherwise end the string.
        send(reply + QByteArray("\x00\xFF"
                                "ZZ",
                                4));
        break;
    case Fault::Split: {
        int cut = splitBytes_;
        // Without a usable size the cut falls just behind the first CR, or in the middle if there
        // is none: a 40-byte reply with its CR at index 12 goes out as 13 and 27 bytes.
        if (cut <= 0 || cut >= reply.size()) {
            const qsizetype cr = reply.indexOf(SimFrame::CR);
            cut = cr > 0 ? int(cr) + 1 : int(reply.size() / 2);
        }
        send(reply.left(cut));
        const QByteArray rest = reply.mid(cut);
        // The rest is captured by value because reply is gone when the timer fires; with this as
        // context, the call is dropped if the simulator is destroyed first.
        QTimer::singleShot(splitDelayMs_, this, [this, rest] { send(rest); });
        break;
    }
    default:
        send(reply);
        break;
    }
}

void InstrumentSimulator::send(const QByteArray &bytes)
{
    if (lineRate_ <= 0) {
        emit transmit(bytes);
        return;
    }
    // The bytes leave the line when the previous ones have and their own
    // time on the wire has passed.
    const qint64 now = lineClock_.nsecsElapsed() / 1000;
    // With the line free at 5000 us, now at 3000 us and 20 bytes at 10000 bytes per second, the
    // reply is due at 7000 us. Due times never decrease, so the first entry in paced_ is always
    // the next to leave.
    const qint64 start = qMax(now, lineFreeAtUs_);
    lineFreeAtUs_ = start + bytes.size() * 1000000LL / lineRate_;
    paced_.append({lineFreeAtUs_, bytes});
    releasePaced();
}

void InstrumentSimulator::releasePaced()
{
    const qint64 now = lineClock_.nsecsElapsed() / 1000;
    // takeFirst() removes the entry before the signal goes out, so a slot that leads back into
    // send() does not transmit it twice.
    while (!paced_.isEmpty() && paced_.first().dueUs <= now)
        emit transmit(paced_.takeFirst().bytes);
    if (paced_.isEmpty())
        return;
    // Timers have millisecond steps: sleep most of the wait, then look again
    // at every turn of the event loop so an answer is late by microseconds only.
    const qint64 waitUs = paced_.first().dueUs - now;
    // A wait of 5500 us sleeps 4 ms; at 2000 us or less the zero timer fires on each pass of the
    // event loop until the reply is due.
    paceTimer_->start(waitUs > 2000 ? int(waitUs / 1000) - 1 : 0);
}
