#pragma once
// Which command frames the link sent again on the retry count. On the wire a
// resend cannot be told from a second send of the same command; only the link
// knows which it was, and it keeps that account here for whoever compares the
// commands the instrument took with those an operation should send. Every
// command frame sent is counted and numbered from 0 (acknowledgements are
// answers, not commands, and are not); of the resends only the latest Kept
// are held, so the record stays small however long the link runs.

#include <QByteArray>
#include <QList>

class ResendRecord {
public:
    struct Resend {
        qint64 number;      // among the command frames sent
        QByteArray command; // the command text, as the frame carries it
    };
    static constexpr qsizetype Kept = 64;

    // A frame the link put on the line, `resent` when it is the previous one
    // sent again.
    void note(const QByteArray &frame, bool resent);

    qint64 CommandsSent() const { return commandsSent_; }
    // Oldest first.
    const QList<Resend> &Resends() const { return resends_; }
    // Every resend numbered from here on is in Resends().
    qint64 CompleteFrom() const { return completeFrom_; }

private:
    qint64 commandsSent_ = 0;
    qint64 completeFrom_ = 0;
    QList<Resend> resends_;
};
