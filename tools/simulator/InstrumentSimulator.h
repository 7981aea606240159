#pragma once
// Plays the MORVEX instrument on the wire: takes command frames from the line,
// answers each one from a configurable instrument, and injects faults on
// request. Line-independent: a pseudo-terminal (SimPty) or an in-process test
// line feeds receive() and carries transmit() back.

#include "SimInstrument.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class InstrumentSimulator : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        Nak,          // answer with status NAK and no fields
        Silence,      // no answer at all
        BadChecksum,  // answer with wrong checksum digits
        Split,        // answer in two writes, the second one later
        ExtraBytes,   // answer followed by bytes that belong to no frame
        Disconnect,   // the line goes away instead of answering
        Lost,         // the command is run (a write taken), its answer lost on the line
        LostThenBusy, // as Lost, and the same command sent again is answered NAK,
                      // as the instrument answers while it is still busy with the first
    };

    // One answer: status character and fields (after the status character).
    struct Answer {
        char status = 0x06;
        QByteArray fields;
        bool silent = false;
        QByteArray raw; // when set, sent as it is instead of a text reply

        static Answer Ack(const QByteArray &fields)
        {
            Answer a;
            a.fields = fields;
            return a;
        }
        static Answer WithStatus(char status, const QByteArray &fields = {})
        {
            Answer a;
            a.status = status;
            a.fields = fields;
            return a;
        }
    };
    // A handler gets the command's parameters (the text after "XX,Y,").
    using Handler = std::function<Answer(const QByteArray &params)>;

    explicit InstrumentSimulator(QObject *parent = nullptr);

    SimInstrument &instrument() { return instrument_; }
    const SimInstrument &instrument() const { return instrument_; }

    // Bytes from the line.
    void receive(const QByteArray &bytes);

    // Faults: the next `count` answers (to commands starting with `command`
    // when given; every command when empty) get the fault; count < 0 keeps it
    // until clearFaults().
    void injectFault(Fault fault, int count = 1, const QByteArray &command = {});
    void clearFaults();
    // Where a split answer is cut (bytes of the first write; default: after
    // the first CR, else the middle) and how long the second write waits.
    void setSplit(int firstBytes, int delayMs);
    // Pace the output at a line rate in bytes per second (0: as fast as possible).
    void setLineRate(int bytesPerSecond) { lineRate_ = bytesPerSecond; }
    static constexpr int RealLineRate = 83782; // 921600 baud, 8E1

    // The command texts received (frames that passed the checksum), in order.
    const QList<QByteArray> &commands() const { return commands_; }
    // Every command frame taken since the simulator started; clearLog()
    // leaves the count as it is.
    qint64 commandsTaken() const { return commandsTaken_; }
    // Acknowledgement frames the program sent about our answers.
    const QList<QByteArray> &acks() const { return acks_; }
    void clearLog();

    // Replaces or adds the handler of a command (item code, ",", letter, ",").
    void setHandler(const QByteArray &head, Handler handler);
    // The heads of the commands it has a handler for, sorted.
    QList<QByteArray> handledCommands() const;

signals:
    // Bytes to put on the line.
    void transmit(const QByteArray &bytes);
    // The line must go away now (unplugged).
    void unplug();
    // A command frame was taken (after it was logged in commands()).
    void commandReceived(const QByteArray &text);

private:
    struct PendingFault {
        Fault fault;
        int count;
        QByteArray command;
    };
    void handleFrame(const QByteArray &frame);
    void answer(const QByteArray &text);
    void send(const QByteArray &bytes);
    void installDefaultHandlers();
    bool takeFault(const QByteArray &text, Fault *fault);

    SimInstrument instrument_;
    QHash<QByteArray, Handler> handlers_;
    QList<PendingFault> faults_;
    QByteArray input_;
    QList<QByteArray> commands_;
    qint64 commandsTaken_ = 0;
    QList<QByteArray> acks_;
    int splitBytes_ = 0;
    int splitDelayMs_ = 30;
    int lineRate_ = 0;
    QElapsedTimer lineClock_;
    qint64 lineFreeAtUs_ = 0;
    // Paced bytes waiting for their time on the line, oldest first.
    struct Paced {
        qint64 dueUs;
        QByteArray bytes;
    };
    QList<Paced> paced_;
    QTimer *paceTimer_ = nullptr;
    void releasePaced();
};
