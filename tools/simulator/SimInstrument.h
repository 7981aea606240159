#pragma once
// The instrument the simulator plays: what it answers to each read. Tests
// configure it before they connect, and compare what the program read with it.

#include <QByteArray>
#include <QHash>
#include <QList>

struct SimInstrument
{
    // Answer to the connection poll; must hold "MORVEX" for the program to connect.
    QByteArray connectText = "MORVEX";
    QByteArray serialNo = "SIM0000001";
    // Live readings of gas slots 0 to 4 ("********" for a slot without a value).
    QList<QByteArray> liveValues = {"20.9", "0", "0", "0.0", "********"};
    // Every write command received, in order, with its parameters.
    QList<QByteArray> writes;
};
