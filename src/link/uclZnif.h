#pragma once
// The instrument link: owns the serial and infrared lines and two clocks,
// frames every command, waits for replies with time-outs and retries, polls
// for the instrument until it answers, and judges every reply. All of it runs
// on the thread that owns the object, driven by the lines' events and the
// clocks; an operation that waits for a reply spins a local event loop.

#include <QBitArray>
#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "link/ResendRecord.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

class LinkClock;
class clsInstrument;
class QElapsedTimer;
class QFile;
class SerialTransport;
class InfraredTransport;
class LinkTransport;

class uclZnif : public QObject {
    Q_OBJECT
public:
    // Command states (Status).
    enum LinkStatus {
        StatusNone = 0,       // no instrument; the connect sequence may poll
        StatusIdle = 2,       // linked and idle
        StatusAwaitRead = 4,  // a read or poll was sent
        StatusAwaitWrite = 5, // a write or operation was sent
        StatusAccepted = 6,   // the last reply was accepted / block stored
        StatusFailed = 7,     // the last command failed
        StatusCancelled = 8,  // data arrived while Cancel was set
        StatusAwaitBlock = 9, // an image block is awaited
    };
    // Link states (ConnectStatus).
    enum LinkConnect {
        NotConnected = 0,
        Connecting = 2,
        LinkConnected = 3,
    };

    static constexpr int TickMs = 100;
    static constexpr int DenstyMs = 1000;
    // Ticks allowed for an answer to a connect poll (it is polled again at 11).
    static constexpr int ConnectPollTicks = 10;
    // Ticks between the infrared line's keep-alive calls once connected.
    static constexpr int ConnectedKeepAlive = 5;
    static constexpr int FactCalCount = 5;
    static constexpr int GasCount = 10;

    explicit uclZnif(QObject *parent = nullptr);
    ~uclZnif() override;

    // Lines and clocks. The link owns what it is given; tests replace the
    // serial or infrared line with doubles and switch the clocks to manual.
    void setSerialTransport(LinkTransport *serial);
    void setInfraredTransport(InfraredTransport *infrared);
    LinkTransport *serialTransport() const { return serial_; }
    InfraredTransport *infraredTransport() const { return infrared_; }
    LinkClock *Clock() const { return timer_; }
    LinkClock *DenstyClock() const { return denstyTimer_; }

    // --- properties ---
    QString ModelName() const { return QStringLiteral("MORVEX"); }
    int Timeout() const { return timeoutTicks_ / 10; }
    void setTimeout(int seconds);
    int Retry() const { return retry_; }
    void setRetry(int retry) { retry_ = retry; }
    bool Cancel() const { return cancel_; }
    void setCancel(bool cancel);
    bool BinaryRetry() const { return binaryRetry_; }
    void setBinaryRetry(bool on) { binaryRetry_ = on; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The device name of the active line; writing sets the serial line's.
    QString CommPort() const;
    void setCommPort(const QString &port);
    bool SerialComm() const { return serialComm_; }
    void setSerialComm(bool on) { serialComm_ = on; }
    // Opening or closing never fails loudly: read PortOpen back to learn the outcome.
    bool PortOpen() const;
    void setPortOpen(bool open);
    bool DTREnable() const;
    void setDTREnable(bool on);
    int Handshaking() const;
    void setHandshaking(int mode);
    void setEnableBreak(bool on);
    // Five stored values; an index outside 0..4 is refused (ok = false, no change).
    qint32 FactCal(int index, bool *ok = nullptr) const;
    bool setFactCal(int index, qint32 value);
    void setSystemBlock(bool) {}
    bool RTSEnable() const;
    void setRTSEnable(bool on);
    bool LOGEnable() const;
    void setLOGEnable(bool on);
    QString BinDumpPath() const { return binDumpPath_; }
    void setBinDumpPath(const QString &path) { binDumpPath_ = path; }
    QString Settings() const;
    void setSettings(const QString &text);
    bool Connected() const { return connectStatus_ == LinkConnected; }
    bool TimerEnabled() const;
    void setTimerEnabled(bool on);
    int ConnectStatus() const { return connectStatus_; }
    // Writing also starts the retry count again (the watchdog restarts polling this way).
    void setConnectStatus(int value);
    int Status() const { return status_; }
    void setStatus(int value);
    bool RunDensty() const;
    void setRunDensty(bool on);

    // The model that replies are parsed into (not owned).
    clsInstrument *Instrument() const { return instrument_; }
    void setInstrument(clsInstrument *model) { instrument_ = model; }

    // --- reading the instrument's settings ---
    // Each takes the model to fill; false at once (nothing sent) without a
    // model or while another operation runs.
    // The full read: the model is reset, then every command of the read table
    // is sent in order. False at the first failed exchange (FailLine names
    // it), or when a gas library row failed (the read goes on then).
    bool GetInstrument(clsInstrument *model);
    // Identification only: "VP,R,", "VS,R,", "BS,R,", "IN,R,".
    bool GetRomNo(clsInstrument *model);
    // One command into the model; the attached model stays attached.
    bool GetInstPart(const QByteArray &command, clsInstrument *model);
    bool GetLatestHistory(clsInstrument *model);
    bool GetLatestBumpHistory(clsInstrument *model);
    // Tells the instrument its results were read; true when it answered.
    bool ClearFlag(clsInstrument *model);
    bool GetGasInfo(clsInstrument *model);
    bool GetAutoCalDensty(clsInstrument *model);
    // Chooses a gas from a channel's library ("03,05"), waits two seconds and
    // reads everything again; true when the write was taken and the re-read
    // succeeded. Refused (nothing sent) unless the model was read whole on
    // this link (RefusedAsUnread).
    bool chgLK(clsInstrument *model, const QByteArray &channelAndGas);
    // Whether the last chgLK failed because the instrument refused its write
    // (a whole reply with NAK to the frame sent once): the instrument kept its
    // gas. Any other failure of the write (no reply, a garbled one, a NAK to
    // the frame sent again after its reply was lost, which is how a busy
    // instrument answers) may hide a write it took: the model then no longer
    // counts as read on this link (ReadOnThisLink), so no setting goes out
    // until the instrument is read again.
    bool GasChangeRefused() const { return gasChangeRefused_; }
    // Whether the last chgLK sent nothing because another operation held the
    // link: the gas is unchanged and the model still counts as read.
    bool GasChangeNotSent() const { return gasChangeNotSent_; }
    // Whether the last operation sent nothing because another one held the
    // link: one running, or a wait for a reply under way (an event handler
    // of that wait asked, or the last live reading is awaited). Nothing
    // changed on the instrument, and the model read stays read. Asked right
    // after the operation: the end of the one that held the link clears it.
    bool RefusedAsBusy() const { return refusedAsBusy_; }

    struct ReadCommand {
        QByteArray Command;
        QByteArray Expansion;
    };
    static constexpr int ReadTableSize = 357;
    static constexpr int ReadTableWalked = 356;
    // Highest gas library row asked for: entries are addressed with a 16-bit
    // index, so a list that never ends is cut there.
    static constexpr int MaxLibraryRow = 0x7FFF;
    const QVector<ReadCommand> &ReadCommandTable() const { return readTable_; }
    bool LibraryEnd() const { return libraryEnd_; }
    bool CommandDone() const { return commandDone_; }
    bool OpResult() const { return opResult_; }
    // "YYYYMMDDhhnnss" as a date value; 1900-01-01 when it makes no date.
    static double ParseCompactDateTime(const QString &text);

    // --- methods ---
    // One line in the communication log.
    void AddLog(const QString &text);
    // Sends a complete frame on the active line. False (and Status 7) when the
    // line refused it; nothing else changes then.
    bool DataSend(const QByteArray &frame, bool resetRetries, bool logIt = true);
    // Linked and idle: Ticks 0, Status 2; ConnectStatus keeps its value.
    bool DisConnect();

    // --- state the operations and tests look at ---
    int Ticks() const { return ticks_; }
    int RetryCount() const { return retryCount_; }
    int ReplyCountdown() const { return replyCountdown_; }
    int KeepAlivePeriod() const { return keepAlivePeriod_; }
    QByteArray LastFrame() const { return lastFrame_; }
    // The command frames sent so far and which of them were resends.
    const ResendRecord &Resends() const { return resends_; }
    QByteArray RxText() const { return rxText_; }
    QByteArray ReplyStatusChar() const { return replyStatusChar_; }
    // True while an operation runs or waits for a reply: a second one is refused.
    bool Busy() const { return busy_ || waiting_; }
    // What a waiting step returns when another wait is already running.
    static constexpr int BusyRefused = -1;
    // Safety net of every wait, in milliseconds of wall time.
    int WaitDeadlineMs() const;
    void setWaitDeadlineMs(int ms) { waitDeadlineMs_ = ms; }

    // Image block capture, used by the download: the next block reply is
    // collected from its STX, tested and written at `offset` of BinDumpPath.
    void BeginBlock(qint64 offset, int blockSize = 512);
    qint64 ImageOffset() const { return imageOffset_; }
    // True when the last block read was answered with an error reply.
    bool BlockRefused() const { return blockRefused_; }

    // A reply the link stopped waiting for (a cancel, a time-out, a line
    // error) may still be on its way. Until it has come in whole, or the line
    // has been quiet for DrainQuietMs, whatever arrives is thrown away, and
    // the next command is held back until then, so its answer never comes
    // mixed with the rest of the old one.
    bool Draining() const { return draining_; }
    int DrainQuietMs() const { return drainQuietMs_; }
    void setDrainQuietMs(int ms) { drainQuietMs_ = ms; }

    // --- memory image download and FRAM listing (uclZnifDownload.cpp) ---
    // "--- Dump List Download Started. ---(~1)" and
    // "--- Dump List Download Finished. ---(~1[Time = ~2])~c".
    static constexpr int TextDumpListStarted = 5569;
    static constexpr int TextDumpListFinished = 5570;
    // Hands the memory image at imagePath to a log collection, which scans
    // its area of it (ReadBinaryLog); the two dump list lines around the scan
    // go to the communication log through `commLog`. True whatever the scan
    // found: the collection keeps its items and its own reason for stopping.
    // The link knows no log kind, so any collection with a ReadBinaryLog of
    // the image path serves.
    template <class Collection, class CommLog>
    static bool ReadBinDump(const QString &imagePath, Collection &collection, CommLog &&commLog)
    {
        commLog(modMain::LoadResText(TextDumpListStarted, {modMain::NowText()}));
        collection.ReadBinaryLog(imagePath);
        commLog(modMain::LoadResText(TextDumpListFinished, {modMain::NowText()}));
        return true;
    }
    static constexpr int ImageBlockSize = 512;
    static constexpr int ImageLastBlock = 8191;
    static constexpr int FramPageCount = 256;
    static constexpr int DumpLineCount = 16;
    // Blocks first..last into the image at path (blank image first when the
    // file is missing or the whole range is asked). True only when every
    // block was stored. A block refused or damaged is left unread and the
    // read goes on; a cancel, a time-out or a block that could not be asked
    // for ends it there.
    bool GetBinDump(const QString &path, int firstBlock, int lastBlock);
    // The used regions of every log area into a fresh blank image. A failed
    // block ends only the transfer it belongs to; a failed probe block (a
    // region's last block, an alarm unit's first) only the probe, the rest
    // of its region then fetched whole. Only a cancel or a time-out ends the
    // sequence, so one bad block never keeps the other areas out. True only
    // when every block asked for was stored.
    bool GetFastBinDump(const QString &path);
    // Blocks of the last download that were asked for and not stored: the
    // failed block and the rest of its transfer, less every block the link
    // took whole and good earlier in the same attempt (a region's last block,
    // fetched before the region). They are erased in the image, so a scan
    // never reads an earlier download's bytes or a part of a block there.
    struct BlockSpan {
        int first;
        int last;
        bool operator==(const BlockSpan &) const = default;
    };
    const QList<BlockSpan> &UnreadBlocks() const { return unreadBlocks_; }
    // Parts of the log areas that the last used-parts download never came
    // to: a failure that ended the whole sequence left the rest of the area
    // it was in, and the areas after it, blank in the image, neither read
    // nor known to be empty.
    const QList<BlockSpan> &NotReachedBlocks() const { return notReachedBlocks_; }
    // The blocks of the last download whose request went out and whose
    // answer did not come whole and good (refused, damaged, late, or lost
    // with the line), in order; each is the first of its unread span. A
    // block that could not be asked for at all (the link lost before it, a
    // cancel) is not among them.
    const QList<int> &FailedBlocks() const { return failedBlocks_; }
    // The blocks a failure of the last download left out of the image
    // besides the failed ones (those of the last attempt and `namedFailed`,
    // the failed blocks named with them): the rest of each failed transfer,
    // a block that could not be asked for, and the parts of the log areas
    // the download never came to; never a block read good in the attempt.
    // In block order, touching spans joined.
    QList<BlockSpan> UnreadAfterFailure(const QList<int> &namedFailed = {}) const;
    // The link took the block whole and good into the image during the
    // last download's attempt, and no later part of a reply overwrote it
    // (or an earlier attempt of the same download did, see below).
    bool BlockReadGood(int block) const;
    // Keeps what the last attempt read good for the next attempt of the same
    // download (its retry after a time-out): the blocks the link took whole
    // and good, as they lie in the image, with the connection and the serial
    // number of the instrument that gave them. The next download, begun on
    // that connection to that instrument into the same image file, puts them
    // back at its end wherever it failed to read them itself, so that a retry
    // that fails part way loses nothing the attempt before it read; they are
    // then read good, and no longer unread or not reached. Blocks the next
    // attempt read good, or passed over as known empty, stay as it has them.
    // Kept for that one download only: it takes them whether it uses them or
    // not, and one begun on another connection or after another instrument
    // answered starts clean.
    void KeepReadGoodForNextAttempt();
    // Drops what KeepReadGoodForNextAttempt kept and no download took: the
    // download it was kept for has ended.
    void DropReadGoodKept() { keptAttempt_.reset(); }
    // False when an unread span could not be erased in the image file (the
    // image must then not be scanned).
    bool UnreadBlocksErased() const { return unreadErased_; }
    // Blocks first..last into BinDumpPath; with a record size, ends after the
    // third block in a row that holds an erased record.
    bool GetBinDump2(int firstBlock, int lastBlock, int recordSize);
    // Probe of one stored block: 2 = a used record seen, 1 = an erased one.
    int inRecord(qint64 offset, int recordSize, bool stopAtErased);
    // The FRAM listing ("DumpEF.DAT") at path. `shownAs` names it in the
    // failure texts and the communication log when path is only where it is
    // written first (empty: path itself).
    bool GetRomDump2(const QString &path, const QString &shownAs = {});
    static QString FormatDumpLine(const QString &line);
    // Ticks waited before the first block request (the line settles).
    int DumpSettleTicks() const { return dumpSettleTicks_; }
    void setDumpSettleTicks(int ticks) { dumpSettleTicks_ = ticks; }
    // Why the last download or listing failed (empty after success).
    QString DumpFailure() const { return dumpFailure_; }
    int DumpLinePos() const { return dumpLinePos_; }
    // Blocks requested by the last download, in order.
    int BlocksRequested() const { return blocksRequested_; }

    // --- uploading changed settings (uclZnifUpload.cpp) ---
    // Writes the values whose upload flags are raised, in the instrument's
    // order, then commits. The flags of the run are lowered together once the
    // instrument has acknowledged the commit: after any failure they all stay
    // raised, so the next upload sends and commits them again. `written`: at
    // least one write was acknowledged. False (nothing sent) without a model,
    // while another operation holds the link, or when the instrument
    // answering was not read whole into the model on this link
    // (RefusedAsUnread); that is asked again before every frame. A failed
    // upload leaves each setting it sent of unknown state for
    // EditedSinceRead and MayHoldOtherValues.
    bool SetInstrument(clsInstrument *model, bool &written);
    // Whether SetInstrument would send anything: a raised flag of the kinds it
    // writes (a gas slot's alarm or span flag only while the slot is on).
    static bool UploadPending(const clsInstrument &model);
    // Whether the settings were edited since this link last read them: a
    // write pending now that would send a setting other than the instrument
    // holds, as far as this link knows it: the value read, or the value a
    // committed upload wrote since. A setting sent by an upload that failed
    // is of unknown state on the instrument: any write of it pending counts
    // as an edit until a read or a committed upload. A raised flag alone is
    // no edit: the read
    // itself leaves the I2 flag raised, the sensor dialog's OK writes every
    // value of its channel back, and an edit set back to the value the
    // instrument holds sends nothing new.
    bool EditedSinceRead(const clsInstrument &model) const;
    // Whether the instrument read into `model` may hold values other than
    // those read: since the read, an upload sent it a value other than the
    // one it held, the instrument acknowledged it or may have taken it (the
    // reply lost or garbled, a NAK only to the frame sent again), and no
    // committed upload has said since what it holds. Marked as each such
    // frame goes out, so it holds while the upload still runs.
    bool MayHoldOtherValues(const clsInstrument &model) const;
    // Whether the last upload of the model read that put a write on the line
    // ended with the instrument refusing a write when it was first sent
    // (since the read; an upload that sent nothing does not count).
    bool LastUploadRefused(const clsInstrument &model) const;
    // Whether the model holds what this link read whole from the instrument
    // connected now. A new connection (another instrument may answer it), a
    // closed port, a read that failed or is under way, and a sensor gas
    // change of unknown outcome all end that.
    bool ReadOnThisLink(const clsInstrument &model) const;
    // Every write of a setting (SetInstrument, SetDateTime, chgLK) asks this
    // at the moment it sends: a write to an instrument not read whole on this
    // link is refused, with nothing sent from then on. Whether the last such
    // operation was refused so before it sent anything.
    bool RefusedAsUnread() const { return refusedAsUnread_; }

    // --- one operation, one instrument ---
    // Counts the links made and lost: moves when an instrument answers a new
    // connection, when a connection ends and when the port is opened or
    // closed. Whatever answers after it moved may be another instrument.
    quint64 ConnectionCount() const { return connection_; }
    // Binds every frame sent inside it to the instrument connected when it
    // began: once the link has been made or lost since (the instrument taken
    // off, another one put on), no frame of the operation goes out any more,
    // at whatever wait it stood (a pause, a reply, a poll), and each send
    // fails as a refused line does (Status 7). The connection polls, the
    // live reading and the answers to the instrument's frames are the link's
    // own and still go. Scopes nest: the outermost one counts. Every
    // operation of the link opens one of its own; an operation of several
    // (the automatic run, a complete download, the information read with its
    // latest results) opens one around them all.
    class OperationScope {
    public:
        explicit OperationScope(uclZnif &link) : link_(link) { link_.beginOperation(); }
        ~OperationScope() { link_.endOperation(); }
        OperationScope(const OperationScope &) = delete;
        OperationScope &operator=(const OperationScope &) = delete;

    private:
        uclZnif &link_;
    };
    // Whether the link was made or lost since the operation under way (or
    // the last one) began: it must send nothing more.
    bool InstrumentChanged() const { return connection_ != operationConnection_; }
    // Whether that operation had a frame held back for it.
    bool StoppedAsChanged() const { return stoppedAsChanged_; }
    // The same as InstrumentChanged, for an operation that goes by it: the
    // first time it is so for the operation, the operator is told
    // (TakenOffMessage).
    bool InstrumentGone();
    // The operator is told once for every operation during which the link
    // was made or lost, whatever the operation: the moment it learns of it
    // (a frame held back, a wait for a reply that the change ended, a write
    // refused, InstrumentGone asked), so that it comes before the
    // operation's own result, or else when the outermost scope closes. The
    // words name the instrument the operation ran on by the serial number
    // it gave on that connection, or say that it had given none yet:
    // "The MORVEX this operation ran on, serial number ~1, was taken off, or
    // its link was lost, during the operation: nothing more was sent to it."
    static constexpr int TextTakenOff = 20060;
    static constexpr int TextTakenOffUnread = 20061;

    // --- instrument operations (uclZnifOps.cpp) ---
    bool BodyDataClear();
    bool PowerDataClear();
    bool DefaultInstrument();
    bool BodyPowerOff();
    // Sets the instrument's clock; refused (nothing sent) unless the
    // instrument answering was read whole on this link (RefusedAsUnread).
    bool SetDateTime(OaDate date);
    bool SetPump(bool on);
    bool SpanCal(const QString &flags);
    bool ZeroCal(const QString &flags);
    bool SpanStatus(int slot) const;
    bool ZeroStatus(int slot) const;
    QString ZeroResult() const { return zeroResult_; }
    void setZeroResult(const QString &text) { zeroResult_ = text; }
    QString SpanResult() const { return spanResult_; }
    void setSpanResult(const QString &text) { spanResult_ = text; }
    // What the last power-off request got: true when the instrument took it.
    bool PowerOffAccepted() const { return powerOffAccepted_; }
    // How far the last switch-off, clock set or settings upload got with the
    // instrument, so that its result says only what is known.
    enum class WriteReach {
        NothingSent,      // no frame of it went out
        Refused,          // its first write was refused (NAK to a frame sent once): nothing changed
        Unanswered,       // a write went out and no answer that counts came: it may have been taken
        Written,          // the writes were acknowledged; the command that carries them out was
                          // refused, held back or never confirmed done
        CommitUnanswered, // that command went out and no answer that counts came to it
        Committed,        // carried out, as the instrument confirmed; only the read-back failed
        Done,
    };
    WriteReach LastWriteReach() const { return writeReach_; }
    // Longest a completion poll may go on, in milliseconds (0: no limit of
    // its own besides Cancel and the line's failures).
    int PollDeadlineMs() const { return pollDeadlineMs_; }
    void setPollDeadlineMs(int ms) { pollDeadlineMs_ = ms; }
    // The pause between the polls that the instrument's clock times (factory
    // defaults, the upload's commit): 5 seconds.
    int PausePollMs() const { return pausePollMs_; }
    void setPausePollMs(int ms) { pausePollMs_ = ms; }

signals:
    void OnConnect();
    void Densty(float value1, float value2, float value3, float value4, float value5);
    void ConnectRetry(int retryCount);
    void InstMessage(const QString &message);
    void InterMessage(const QString &message);
    void AlarmMessage(const QString &message);
    void DumpMessage(const QString &message);
    void Disconnected();
    void IrDAError(int errorNumber);
    void StsTransmit();
    void StsIdle();
    // Every change of Status (the local wait loops listen to it).
    void statusChanged(int status);
    // The operation under way lost the instrument it began with (the link
    // was made or lost since): the words for the information box, once for
    // the operation (TextTakenOff). The communication log has them already.
    void TakenOffMessage(const QString &message);

public slots:
    // One tick of the 100 ms clock.
    void TimerTick();
    // One tick of the 1 s live-reading clock.
    void DenstyTick();

protected:
    // Holds Busy for the lifetime of one operation.
    class BusyGuard {
    public:
        // A wait under way holds the link as an operation does: a command
        // started from one of its event handlers could send nothing.
        explicit BusyGuard(uclZnif *link)
            : link_(link), owned_(!link->busy_), free_(owned_ && !link->waiting_)
        {
            link_->busy_ = true;
            link_->refusedAsBusy_ = !free_;
            if (free_)
                link_->beginOperation();
        }
        ~BusyGuard()
        {
            if (free_)
                link_->endOperation();
            if (owned_)
                link_->busy_ = false;
            // An operation refused while this one ran is not this one's outcome.
            if (free_)
                link_->refusedAsBusy_ = false;
        }
        bool acquired() const { return free_; }
        BusyGuard(const BusyGuard &) = delete;
        BusyGuard &operator=(const BusyGuard &) = delete;

    private:
        uclZnif *link_;
        bool owned_;
        bool free_;
    };

    // Runs the event loop while Status equals `awaited`. Ends early when Cancel
    // is raised (Status 8) or the deadline passes (Status 7). `onSpin` runs
    // before each turn of the loop. Returns the Status it ended with, or
    // BusyRefused at once when another wait is running (an event handler
    // that tried to start a second exchange).
    int WaitWhileStatus(int awaited, const std::function<void()> &onSpin = {});
    // Status := awaited, send the command framed with EOT (retries reset), wait.
    // BusyRefused, with nothing sent, while another wait is running.
    int SendAndAwait(const QByteArray &command, int awaited, const std::function<void()> &onSpin = {});
    // Runs the event loop until `ticks` clock ticks have passed (deadline-bound).
    void WaitTicks(int ticks);
    // The write step of uploads: nothing when ok is false; otherwise send and
    // wait while Status is 5; done := true on acceptance, else ok := false.
    // `onWritten` runs once the line took the frame, before its reply is
    // awaited; a frame the line refused never runs it.
    void SendAndWait(bool &ok, const QByteArray &frame, bool &done,
                     const std::function<void()> &onWritten = {});
    // The parser, reachable for tests that feed replies directly.
    bool ParseReply(const QByteArray &reply);
    // Keeps what the model as read would send, for EditedSinceRead, and
    // whether the read was whole, for ReadOnThisLink. A committed upload
    // brings the first up to date. Tests of the writes take a model of their
    // own making as read through it.
    void noteRead(const clsInstrument &model, bool whole);

private:
    LinkTransport *activeTransport() const;
    bool infraredActive() const;
    void onSerialEvent(int code);
    void onInfraredEvent(int code);
    void serialDataArrived();
    void captureBlock(const QByteArray &bytes);
    // True when the captured bytes are a whole error reply, not a block.
    bool blockIsRefusal() const;
    // Starts throwing away the rest of an abandoned reply; `bytesToCome` is
    // its length still due when known, 0 when not.
    void abandonReply(int bytesToCome);
    void discardAbandoned(qsizetype count);
    void endDrain();
    qint64 drainQuietFor() const;
    // Holds the next command until an abandoned reply is gone (bounded);
    // false when Cancel ended the wait (Status 8, nothing to send).
    bool settleLine();
    // Cuts frames off RxText and judges them (both lines).
    void frameLoop(bool infrared);
    void rejectFrame(bool infrared);
    void logLineEvent(int textNumber);
    void setStatusValue(int value);
    // Download steps.
    bool transferBlock(int block);
    bool dumpRegion(int firstBlock, int lastBlock, int recordSize);
    bool beginImage(const QString &path, bool blank);
    // The common start of both downloads; false when the image file failed.
    bool startImageDownload(const QString &path, bool blank, QElapsedTimer &clock);
    void dumpFailed(const QString &why);
    // Blocks first..last were asked for and not stored: each of them not
    // read good in this attempt is noted and erased.
    void blocksUnread(int first, int last);
    // Puts the blocks the attempt before read good back into the image
    // where this attempt left them unread or never came to them.
    void holdEarlierReads();
    // The spans less every block read good, in their order.
    QList<BlockSpan> withoutReadGood(const QList<BlockSpan> &spans) const;
    // The serial number the instrument gave on the present connection (empty: none yet).
    QString serialOnConnection() const;
    // What the receive side did to the block under way in the image: took it
    // whole and good, or wrote (a part of) a reply over it.
    void noteBlockWritten(bool whole);
    // The runs of set bits, one span each.
    static QList<BlockSpan> spansOf(const QBitArray &blocks);
    void writeDumpPage();
    bool parseDumpPage(const QByteArray &data);
    // Reply rows of the operations whose fields carry results; false in
    // *handled when the row is not one of them.
    bool parseOperationRow(const QByteArray &head, const QByteArray &data, bool *handled);
    // Operation steps.
    bool clearWithPolls(const QByteArray &start, const QByteArray &check);
    // Runs the event loop for `ms` of wall time; false when Cancel ended it.
    bool pauseMs(int ms);

    // The outermost operation scope takes the connection it runs on.
    void beginOperation();
    void endOperation();
    // ConnectStatus, with the connection count moved when the link is made
    // or lost by it.
    void setConnectValue(int value);
    // A frame of the link's own (a connection poll, the live reading, an
    // answer to the instrument's frame): it belongs to no operation.
    bool sendOwn(const QByteArray &frame, bool resetRetries);
    // Whether a frame of the operation under way may go out now; notes it
    // and says so in the communication log once when not.
    bool operationMaySend();
    // Tells the operator, once for the operation under way, that its
    // instrument is gone (TakenOffMessage).
    void tellTakenOff();
    // The serial number the instrument answering gave (its "IN,R" reply).
    void noteSerial(const QString &serialNo);

    // Sends one write of a switch-off or a clock set and waits for it: how
    // far it got (Done for an acknowledged write).
    WriteReach sendWrite(const QByteArray &command, int awaited);
    bool statusIs(char status) const;
    bool requireAck();
    bool parseLinkRow(const QByteArray &head, const QString &data, bool *handled);
    bool parseModelRow(const QByteArray &head, const QString &data, clsInstrument &m, bool *handled);
    void buildReadTable();
    bool readInstrument(clsInstrument *model);
    bool readEveryCommand(clsInstrument *model);
    // Whether a write may go to the instrument now: it was read whole on this
    // link into `model` (any model with none). Notes a refusal for
    // RefusedAsUnread and in the communication log (`writtenBefore`: writes
    // of the same operation were taken already, so "nothing more" went out).
    bool mayWrite(const clsInstrument *model, bool writtenBefore = false);
    bool instPart(const QByteArray &command, clsInstrument *model);
    bool latestResults(const QByteArray &command, clsInstrument *model);
    // Raises InstMessage (or InterMessage) with the model's pending message.
    void passMessage(bool inter);
    // Names the failed step in the model unless the parser did already.
    void noteFailure(const QByteArray &command);
    bool parseConnect(const QByteArray &data);
    bool parseLiveReading(const QByteArray &data);

    LinkTransport *serial_ = nullptr;
    InfraredTransport *infrared_ = nullptr;
    LinkClock *timer_ = nullptr;
    LinkClock *denstyTimer_ = nullptr;

    int status_ = StatusNone;
    int connectStatus_ = NotConnected;
    int ticks_ = 0;
    int retry_ = 3;
    int retryCount_ = 0;
    int timeoutTicks_ = 30;
    int replyCountdown_ = 0;
    int keepAlivePeriod_ = 0;
    int keepAliveCountdown_ = 0;
    bool cancel_ = false;
    bool binaryRetry_ = false;
    bool enabled_ = true;
    bool serialComm_ = false;
    bool inFrame_ = false;
    bool busy_ = false;
    bool waiting_ = false;
    int waitDeadlineMs_ = 0;
    std::array<qint32, FactCalCount> factCal_{};
    // Download, listing and operations.
    int dumpSettleTicks_ = 10;
    QString dumpFailure_;
    int blocksRequested_ = 0;
    QList<BlockSpan> unreadBlocks_;
    QList<BlockSpan> notReachedBlocks_;
    QList<int> failedBlocks_;
    // One bit a block of the image: stored whole and good by this attempt.
    QBitArray readGood_{ImageLastBlock + 1};
    // What an attempt read good, kept for the next attempt of its download.
    struct KeptAttempt {
        QBitArray good;
        QByteArray image;
        QString path;
        quint64 connection = 0;
        QString serial;
    };
    // Kept and not yet taken; taken by the attempt under way.
    std::optional<KeptAttempt> keptAttempt_;
    std::optional<KeptAttempt> earlierAttempt_;
    // Whether the instrument answering now is the one that gave `kept`.
    bool sameInstrument(const KeptAttempt &kept) const;
    bool unreadErased_ = true;
    std::array<QString, DumpLineCount + 1> dumpLines_{};
    std::array<qint32, DumpLineCount + 1> dumpAddresses_{};
    int dumpLinePos_ = 0;
    QFile *dumpFile_ = nullptr; // the open listing, null when none
    QString zeroResult_;
    QString spanResult_;
    bool powerOffAccepted_ = false;
    WriteReach writeReach_ = WriteReach::NothingSent;
    // Frames put on the line since the link was made (whether one went out).
    quint64 framesSent_ = 0;
    int pollDeadlineMs_ = 30 * 60 * 1000;
    int pausePollMs_ = 5000;
    QString binDumpPath_;
    QByteArray lastFrame_;
    QByteArray rxText_;
    QByteArray replyStatusChar_;
    // The head of the last reply that came whole (its checksum good) with
    // the status NAK to a frame sent once; empty after any other reply.
    QByteArray refusedHead_;
    // The last frame was the same one sent again on the retry count.
    bool lastFrameResent_ = false;
    ResendRecord resends_;
    bool gasChangeRefused_ = false;
    bool refusedAsBusy_ = false;
    bool gasChangeNotSent_ = false;
    bool refusedAsUnread_ = false;
    // The connection count, the one the outermost operation began on, how
    // deep the operations nest, and what the change did to the last one.
    quint64 connection_ = 0;
    quint64 operationConnection_ = 0;
    int operationDepth_ = 0;
    bool stoppedAsChanged_ = false;
    bool changeTold_ = false;
    // The serial number given on a connection and that connection; the one
    // of the instrument the operation under way began with.
    QString connectionSerial_;
    quint64 serialConnection_ = 0;
    QString operationSerial_;
    bool ownFrame_ = false;
    QByteArray blockBuffer_;
    int blockBytes_ = 0;
    int blockSize_ = 512;
    qint64 imageOffset_ = 0;
    bool blockOverrun_ = false;
    bool blockRefused_ = false;
    bool draining_ = false;
    int drainExpected_ = 0;
    qint64 drained_ = 0;
    qint64 drainMark_ = 0; // LinkGlobals::TickCount() of the last sign of the old reply
    int drainQuietMs_ = 200;
    clsInstrument *instrument_ = nullptr;
    // Every write the upload would send of the model as the last read left
    // it, by the setting it writes (replaced by each write a committed upload
    // sent since; taken out for a write of a failed upload, which the
    // instrument may or may not hold), and that model; the model read whole
    // on the present connection.
    QHash<QByteArray, QByteArray> readWrites_;
    const clsInstrument *readWritesOf_ = nullptr;
    // The settings of readWritesOf_ that an upload sent since the read with a
    // value other than the one held, acknowledged or perhaps taken, and not
    // committed since: the instrument may hold the value sent.
    QSet<QByteArray> sentUncommitted_;
    // The last upload of readWritesOf_ that put a write on the line ended
    // with the instrument refusing a write on its first sending.
    bool uploadRefused_ = false;
    const clsInstrument *readOnLink_ = nullptr;
    bool libraryEnd_ = false;
    bool commandDone_ = false;
    bool opResult_ = true;
    QVector<ReadCommand> readTable_;
};
