#pragma once
// Shared setup of the fuzz targets: a Qt core application, a scratch program
// and data folder in memory-backed storage, the image a whole-image target
// lays its input into, and the checks a block target makes of a parser.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "shared/modBinaryDump.h"

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Creates the application object and the scratch folder once per process and
// points the program and data folders at it.
void init();
// The scratch folder (ends without "/").
QString scratch();
// Removes the trend files the last input wrote, so that every input starts
// from an empty data folder as a first download does (files left behind
// would be read and written back whole by every later input).
void clearTrendFiles();

// The input as a byte array (a deep copy, so a read past its end is seen by
// AddressSanitizer as a read past the allocation, not into Qt's spare room).
QByteArray bytes(const uint8_t *data, size_t size);

// Stops the run as a finding (libFuzzer keeps the input) when a parser broke
// a promise the scanners rely on, e.g. that its position always moves on.
void require(bool condition, const char *what);

// A trend file that keeps nothing: it reads as zeros and takes every write,
// so a block target can let a parser write thousands of samples without
// a file on disk or a buffer that grows with them.
class NullTrendDevice : public QIODevice {
public:
    NullTrendDevice() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(1) << 40; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64 maxSize) override { return maxSize; }
};

// The image a whole-image target scans: a blank 4 MiB image held in memory
// between inputs. The input is laid into one area: the first two input bytes
// choose the unit it starts at, the rest is written from there on, wrapping
// to the area's base at its end, so that rings that wrap are reached too.
// Only the bytes an input touches are written, and they are erased again
// before the next input. The returned image shares the buffer; drop it before
// the next call.
ImageFile imageWithArea(const uint8_t *data, size_t size, qint32 base, qint32 unitSize, qint32 unitCount);

} // namespace fuzzsupport
