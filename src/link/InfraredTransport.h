#pragma once
// The infrared line. This platform has no infrared stack, so the base class
// reports itself unavailable and never opens; tests derive from it to run the
// link's infrared receive paths (peer discovery, reply parts, image blocks).

#include "link/LinkTransport.h"

class InfraredTransport : public LinkTransport {
    Q_OBJECT
public:
    explicit InfraredTransport(QObject *parent = nullptr) : LinkTransport(parent) {}

    // True when the infrared line is to be used.
    virtual bool available() const { return false; }
    // Set at start-up to the negation of available(); kept for the line.
    void setStandby(bool on) { standby_ = on; }
    bool standby() const { return standby_; }

    QString port() const override { return port_; }
    void setPort(const QString &port) override { port_ = port; }
    QString settings() const override { return settings_; }
    bool setSettings(const QString &text) override
    {
        settings_ = text;
        return true;
    }
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    bool dtr() const override { return dtr_; }
    void setDtr(bool on) override { dtr_ = on; }
    bool rts() const override { return rts_; }
    void setRts(bool on) override { rts_ = on; }
    int handshaking() const override { return handshaking_; }
    void setHandshaking(int mode) override { handshaking_ = mode; }
    qint64 bytesWaiting() const override { return 0; }
    QByteArray readAll() override { return {}; }
    bool write(const QByteArray &) override { return false; }

    // Name of the peer just found (valid at event 1020).
    virtual QString peerName() const { return {}; }
    // Number of the last error.
    virtual int errorNumber() const { return 0; }
    // Called by the link's timer to keep the line alive.
    virtual void periodic() {}
    // Raw bytes collected as one image block; 0 while a frame is written.
    virtual qint32 blockLength() const { return blockLength_; }
    virtual void setBlockLength(qint32 n) { blockLength_ = n; }
    // The image file the line stores blocks into.
    virtual QString imagePath() const { return imagePath_; }
    virtual void setImagePath(const QString &path) { imagePath_ = path; }
    // Stores the block just received at that byte position of the image file.
    virtual bool storeBlock(qint64 position) { return false; }
    // Creates the blank image file (bytes 0xFF) of that size.
    virtual bool createImage(qint64 size) { return false; }

private:
    QString port_;
    QString settings_ = QStringLiteral("9600,n,8,1");
    bool standby_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    int handshaking_ = 0;
    qint32 blockLength_ = 0;
    QString imagePath_;
};
