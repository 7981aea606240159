#pragma once
// A pseudo-terminal that carries the simulator's side of the line: the
// program under test opens slavePath() as its serial port. Unplugging closes
// the terminal, so the program's port sees the device disappear.

#include <QObject>
#include <QPointer>
#include <QString>

#include "InstrumentSimulator.h"
class QSocketNotifier;

class SimPty : public QObject {
    Q_OBJECT
public:
    explicit SimPty(InstrumentSimulator *simulator, QObject *parent = nullptr);
    ~SimPty() override;

    bool isOpen() const { return master_ >= 0; }
    // Device path the program opens, e.g. /dev/pts/7.
    QString slavePath() const { return slavePath_; }
    // Closes the terminal (the line goes away).
    void unplug();
    // Another instrument on the cradle: from now on `simulator` takes the
    // frames and answers them (none when null); the one before hears
    // nothing more, and what it still had to say is lost with it.
    void setSimulator(InstrumentSimulator *simulator);
    InstrumentSimulator *simulator() const { return simulator_.data(); }

private:
    void onReadable();
    void write(const QByteArray &bytes);

    // Gone with the simulator: a test may end an instrument still on the line.
    QPointer<InstrumentSimulator> simulator_;
    int master_ = -1;
    int slaveKeeper_ = -1;
    QString slavePath_;
    QSocketNotifier *notifier_ = nullptr;
};
