#pragma once
// The back colour of a grid cell that shows a status or event code. One table
// for the whole program: the browse tables, the trend search window and the
// time panel colour their event cells with it, and the event search of the
// browse table finds event cells by a colour other than 0.

#include <QColor>
#include <QtGlobal>

namespace EventColours {

// The colour (red in the low byte, as the grids keep colours) for `code`;
// 0 means no colour of its own. `colourIn` is the cell's current colour: a
// cell without an event (code 0 or -10000) that already has a colour turns
// grey, one without a colour stays without.
qint32 EventColor(qint32 code, qint32 colourIn);

// The Long form of a colour and back; 0 stands for no colour (an invalid QColor).
QColor toQColor(qint32 colour);
qint32 fromQColor(const QColor &colour);

} // namespace EventColours
