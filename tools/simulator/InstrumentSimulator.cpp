#include "InstrumentSimulator.h"

#include "SimFrame.h"

#include <QTimer>

InstrumentSimulator::InstrumentSimulator(QObject *parent) : QObject(parent)
{
    lineClock_.start();
    installDefaultHandlers();
}

void InstrumentSimulator::setHandler(const QByteArray &head, Handler handler)
{
    handlers_.insert(head, std::move(handler));
}

void InstrumentSimulator::installDefaultHandlers()
{
    setHandler("RC,R,", [this](const QByteArray &) {
        // The poll answer names the product; a CR separates its fields.
        return Answer::Ack(instrument_.connectText + SimFrame::CR + instrument_.serialNo);
    });
    setHandler("DN,R,", [this](const QByteArray &) {
        return Answer::Ack(instrument_.liveValues.join(','));
    });
}

void InstrumentSimulator::injectFault(Fault fault, int count, const QByteArray &command)
{
    faults_.append({fault, count, command});
}

void InstrumentSimulator::clearFaults()
{
    faults_.clear();
}

void InstrumentSimulator::setSplit(int firstBytes, int delayMs)
{
    splitBytes_ = firstBytes;
    splitDelayMs_ = delayMs;
}

void InstrumentSimulator::clearLog()
{
    commands_.clear();
    acks_.clear();
}

bool InstrumentSimulator::takeFault(const QByteArray &text, Fault *fault)
{
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        PendingFault &f = faults_[i];
        if (!f.command.isEmpty() && !text.startsWith(f.command))
            continue;
        *fault = f.fault;
        if (f.count > 0 && --f.count == 0)
            faults_.removeAt(i);
        return true;
    }
    return false;
}

void InstrumentSimulator::receive(const QByteArray &bytes)
{
    input_ += bytes;
    for (;;) {
        const qsizetype stx = input_.indexOf(SimFrame::STX);
        if (stx < 0) {
            input_.clear();
            return;
        }
        if (stx > 0)
            input_.remove(0, stx);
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
    emit commandReceived(cmd.text);
    answer(cmd.text);
}

void InstrumentSimulator::answer(const QByteArray &text)
{
    const QByteArray head5 = text.left(5);
    const QByteArray head = text.left(4);
    Fault fault{};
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
        if (it == handlers_.constEnd()) {
            reply = SimFrame::Reply(head, SimFrame::NAK, {});
        } else {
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
    switch (fault) {
    case Fault::BadChecksum: {
        const qsizetype pos = reply.size() - 3;
        reply[pos] = reply.at(pos) == '0' ? '1' : '0';
        send(reply);
        break;
    }
    case Fault::ExtraBytes:
        send(reply + QByteArray("\x00\xFF" "ZZ", 4));
        break;
    case Fault::Split: {
        int cut = splitBytes_;
        if (cut <= 0 || cut >= reply.size()) {
            const qsizetype cr = reply.indexOf(SimFrame::CR);
            cut = cr > 0 ? int(cr) + 1 : int(reply.size() / 2);
        }
        send(reply.left(cut));
        const QByteArray rest = reply.mid(cut);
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
    const qint64 start = qMax(now, lineFreeAtUs_);
    lineFreeAtUs_ = start + bytes.size() * 1000000LL / lineRate_;
    const int delayMs = int((lineFreeAtUs_ - now + 999) / 1000);
    QTimer::singleShot(delayMs, Qt::PreciseTimer, this, [this, bytes] { emit transmit(bytes); });
}
