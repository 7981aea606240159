// Reading the instrument's settings into a model: the read table, the full
// read, the partial reads and the write step that uploads share.
#include "link/uclZnif.h"

#include "link/WireFrame.h"
#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/CommLog.h"
#include "shared/modGasCommon.h"

namespace {
constexpr int ListSize = 128;
constexpr int LibraryChannels = 7;
constexpr int FirstStation = 84;
constexpr int FirstUser = 212;
constexpr int LibraryEntry = 55;
// Ticks the instrument gets to switch its library gas before the re-read.
constexpr int LibrarySwitchTicks = 20;
constexpr float NoData = -10000.0f;
const char NoGasRecord[] = "******************************************************00";
} // namespace

void uclZnif::buildReadTable()
{
    readTable_ = QVector<ReadCommand>(ReadTableSize);
    auto put = [this](int i, const char *command) { readTable_[i].Command = command; };
    put(0, "VP,R,");
    put(1, "VS,R,");
    put(2, "BS,R,");
    put(3, "IN,R,");
    put(5, "HC,R,");
    put(6, "XP,R,");
    put(7, "AP,R,");
    put(8, "XZ,R,**");
    put(9, "XS,R,**");
    put(10, "O4,R,");
    static const char *const pairs[] = {"00,00", "01,00", "02,00", "03,00", "04,00",
                                        "05,00", "06,00", "06,01", "06,02"};
    static const char *const blocks[] = {"S4,R,", "SA,R,", "B9,R,", "A7,R,"};
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 9; ++p)
            readTable_[11 + 9 * b + p].Command = QByteArray(blocks[b]) + pairs[p];
    put(47, "OI,R,");
    put(49, "GM,R,");
    put(50, "UG,R,");
    put(51, "LQ,R,");
    put(52, "LY,R,");
    put(53, "UZ,R,");
    put(54, "US,R,");
    put(LibraryEntry, "L9,R,");
    readTable_[LibraryEntry].Expansion = "0~6";
    put(57, "UW,R,");
    put(58, "LJ,R,");
    put(60, "AF,R,");
    put(61, "SC,R,");
    put(62, "SW,R,");
    put(63, "BK,R,");
    put(64, "BW,R,");
    for (int c = 0; c < LibraryChannels; ++c)
        readTable_[65 + c].Command = "LK,R,0" + QByteArray::number(c);
    put(72, "U0,R,");
    put(73, "IG,R,0");
    put(74, "IG,R,1");
    put(75, "IG,R,2");
    put(76, "I2,C,");
    put(77, "I2,R,");
    put(78, "I2,D,");
    put(79, "OJ,G,");
    put(80, "OJ,R,");
    put(81, "GJ,R,0");
    put(82, "GJ,R,1");
    put(83, "GJ,R,2");
    for (int n = 0; n < ListSize; ++n) {
        const QByteArray hex = QByteArray::number(n, 16).toUpper().rightJustified(2, '0');
        readTable_[FirstStation + n].Command = "XS,R," + hex;
        readTable_[FirstUser + n].Command = "XZ,R," + hex;
    }
}

void uclZnif::passMessage(bool inter)
{
    if (!instrument_ || instrument_->MessageString().isEmpty())
        return;
    const QString message = instrument_->MessageString();
    instrument_->setMessageString(QString());
    if (inter)
        emit InterMessage(message);
    else
        emit InstMessage(message);
}

void uclZnif::noteFailure(const QByteArray &command)
{
    if (instrument_ && instrument_->FailLine().isEmpty())
        instrument_->setFailLine(QString::fromLatin1(command));
}

bool uclZnif::GetInstrument(clsInstrument *model)
{
    if (!model)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    return readInstrument(model);
}

bool uclZnif::readInstrument(clsInstrument *model)
{
    // While the read runs, and after it failed, the model holds no instrument
    // that the settings commands may write to.
    readOnLink_ = nullptr;
    const bool whole = readEveryCommand(model);
    noteRead(*model, whole);
    return whole;
}

bool uclZnif::readEveryCommand(clsInstrument *model)
{
    cancel_ = false;
    opResult_ = true;
    instrument_ = model;
    model->ClearDatas();
    model->setFailLine(QString());
    const auto spin = [this] { passMessage(false); };
    bool result = true;
    for (int i = 0; i < ReadTableWalked; ++i) {
        const ReadCommand &entry = readTable_.at(i);
        if (entry.Command.isEmpty())
            continue;
        if (entry.Expansion.isEmpty()) {
            if (SendAndAwait(entry.Command, StatusAwaitRead, spin) != StatusAccepted) {
                noteFailure(entry.Command);
                return false;
            }
            continue;
        }
        for (int c = 0; c < LibraryChannels; ++c) {
            libraryEnd_ = false;
            model->setL9GasSize(c, 0);
            bool ended = false;
            for (int r = 0; r <= MaxLibraryRow; ++r) {
                const QByteArray command = entry.Command + QByteArray::number(c).rightJustified(2, '0') +
                                           ',' + QByteArray::number(r, 16).toUpper().rightJustified(4, '0');
                const int status = SendAndAwait(command, StatusAwaitRead, spin);
                if (libraryEnd_) {
                    ended = true;
                    break;
                }
                if (status != StatusAccepted) {
                    noteFailure(command);
                    // The operator gave up, or the instrument read is no
                    // longer the one on the line: nothing more is sent.
                    if (cancel_ || status == StatusCancelled || stoppedAsChanged_)
                        return false;
                    result = false;
                    ended = true;
                    break;
                }
            }
            if (!ended) {
                CommLog::Write(QStringLiteral("<<< Gas library %1 has no end >>>").arg(c));
                result = false;
            }
        }
    }
    return result;
}

bool uclZnif::GetRomNo(clsInstrument *model)
{
    if (!model)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    cancel_ = false;
    opResult_ = true;
    instrument_ = model;
    model->setFailLine(QString());
    for (int i = 0; i <= 4; ++i) {
        const QByteArray &command = readTable_.at(i).Command;
        if (command.isEmpty())
            continue;
        if (SendAndAwait(command, StatusAwaitRead, [this] { passMessage(false); }) != StatusAccepted) {
            noteFailure(command);
            return false;
        }
    }
    return true;
}

bool uclZnif::GetInstPart(const QByteArray &command, clsInstrument *model)
{
    if (!model || connectStatus_ == NotConnected)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    return instPart(command, model);
}

bool uclZnif::instPart(const QByteArray &command, clsInstrument *model)
{
    clsInstrument *previous = instrument_;
    opResult_ = true;
    cancel_ = false;
    instrument_ = model;
    model->setFailLine(QString());
    const int status = SendAndAwait(command, StatusAwaitRead, [this] { passMessage(false); });
    if (status != StatusAccepted)
        noteFailure(command);
    instrument_ = previous;
    return status == StatusAccepted && opResult_;
}

bool uclZnif::latestResults(const QByteArray &command, clsInstrument *model)
{
    if (!model)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    instrument_ = model;
    opResult_ = true;
    const int status = SendAndAwait(command, StatusAwaitRead, [this] { passMessage(true); });
    if (status == StatusAccepted && opResult_)
        return true;
    setStatusValue(StatusIdle);
    return false;
}

bool uclZnif::GetLatestHistory(clsInstrument *model)
{
    return latestResults("SO,R,", model);
}

bool uclZnif::GetLatestBumpHistory(clsInstrument *model)
{
    return latestResults("BO,R,", model);
}

bool uclZnif::ClearFlag(clsInstrument *model)
{
    if (!model)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    instrument_ = model;
    opResult_ = true;
    return SendAndAwait("MX,R,", StatusAwaitRead) == StatusAccepted;
}

bool uclZnif::GetGasInfo(clsInstrument *model)
{
    if (!model || connectStatus_ == NotConnected)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    if (instPart("GJ,R,", model))
        return true;
    setStatusValue(StatusIdle);
    const QString none = QString::fromLatin1(NoGasRecord);
    for (int c = 0; c < LibraryChannels; ++c)
        modGasCommon::ParseGasInfoRecord(none, *model, c, 0);
    modGasCommon::ParseGasInfoRecord(none, *model, 6, 1);
    modGasCommon::ParseGasInfoRecord(none, *model, 6, 2);
    return false;
}

bool uclZnif::GetAutoCalDensty(clsInstrument *model)
{
    if (!model || connectStatus_ == NotConnected)
        return false;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    if (instPart("SA,R,", model))
        return true;
    setStatusValue(StatusIdle);
    for (int s = 0; s <= 5; ++s)
        model->setAutoCalib(s, NoData);
    return false;
}

bool uclZnif::chgLK(clsInstrument *model, const QByteArray &channelAndGas)
{
    // Whatever ends this change early, it was never refused by the instrument.
    gasChangeRefused_ = false;
    gasChangeNotSent_ = false;
    refusedAsBusy_ = false;
    refusedAsUnread_ = false;
    if (!model)
        return false;
    BusyGuard guard(this);
    // Another operation holds the link: nothing is sent, so nothing changed
    // on the instrument and the model read stays read.
    if (!guard.acquired()) {
        gasChangeNotSent_ = true;
        return false;
    }
    if (!mayWrite(model))
        return false;
    bool ok = true;
    bool done = false;
    refusedHead_.clear();
    SendAndWait(ok, WireFrame::BuildFrame("LK,W," + channelAndGas), done);
    if (!ok) {
        // Only a NAK to the frame sent once is a refusal: a resend's NAK may
        // be the instrument busy changing the gas the first frame asked for.
        gasChangeRefused_ = refusedHead_ == "LK,W";
        // Unanswered, garbled or NAKed after a resend, the write may have
        // been taken: the gas, and with it the settings the model shows, are
        // unknown until read again.
        if (!gasChangeRefused_)
            readOnLink_ = nullptr;
        return false;
    }
    WaitTicks(LibrarySwitchTicks);
    const bool reread = readInstrument(model);
    // A line lost during the change has had its instrument forgotten by the
    // lost-link handling: what the re-read got before the line went is no
    // instrument read, and the model stays unread like after any lost link;
    // so too when another instrument answers by now.
    if (Connected() && !InstrumentChanged())
        model->setCommFlags(kFlagTrue);
    return reread;
}

void uclZnif::SendAndWait(bool &ok, const QByteArray &frame, bool &done,
                          const std::function<void()> &onWritten)
{
    if (!ok)
        return;
    if (waiting_ || !settleLine()) {
        ok = false;
        return;
    }
    setStatusValue(StatusAwaitWrite);
    if (DataSend(frame, true, true)) {
        if (onWritten)
            onWritten();
        WaitWhileStatus(StatusAwaitWrite);
    }
    if (status_ == StatusAccepted)
        done = true;
    else
        ok = false;
}
