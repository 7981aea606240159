#pragma once
// Shared setup of the fuzz targets: a Qt core application, a scratch program
// and data folder in memory-backed storage, and the image a scanner target
// lays its input into.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Creates the application object and the scratch folder once per process and
// points the program and data folders at it.
void init();
// The scratch folder (ends without "/").
QString scratch();

// Writes a blank 4 MiB image into the scratch folder with the input laid into
// one area: the first two input bytes choose the unit the input starts at, the
// rest is written from there on, wrapping to the area's base at its end, so
// that rings that wrap are reached too. Returns the image path.
QString imageWithArea(const uint8_t *data, size_t size, qint32 base, qint32 unitSize, qint32 unitCount);

} // namespace fuzzsupport
