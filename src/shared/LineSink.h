#pragma once
// Where the core's lines for the operator go: the information box (a text
// with its severity; the windows choose the colour) and the communication log.
// Long operations take one of these, so they run the same with the main
// window, in a test or without any window at all.

#include <QString>

#include <functional>

// What a line of the information box tells the operator.
enum class Severity {
    Progress, // progress and success
    Failure,
    NoData,      // a log kind without data
    Connection,  // connection state
    LinkMessage, // a message passed on from the link
    AutoStart,   // automatic run start, FRAM dump
    AutoResult,  // automatic run result
    Cancelled,   // the operator's cancel
};

struct LineSink {
    // A line of the information box; none without it.
    std::function<void(const QString &text, Severity severity)> info;
    // A line of the communication log; CommLog::Write without it.
    std::function<void(const QString &text)> commLog;

    void Info(const QString &text, Severity severity) const;
    void CommLog(const QString &text) const;
};
