#pragma once
// What the instrument information panel shows for one instrument: the
// identity labels and its three grids, rebuilt whole at every fill. Pure in
// its inputs (the link state, the present moment and the warning days come in)
// so the layouts can be checked at any fixed "now".

#include "shared/OaDate.h"

#include <QString>

class clsInstrument;
class InstrumentPanel;

namespace InstrumentPanelFill {

struct Source {
    const clsInstrument &instrument;
    // The gases the settings file configures, listed while nothing is read.
    const clsInstrument &configured;
    int linkStatus = 0;
    OaDate now;
    int warnDays = 0;
};

// A gas shown as fitted: one the instrument reports on, or one of channels
// 0 to 4 that the settings file locks on. The lock only shows the gas; the
// instrument's own setting is left as it is, so nothing is uploaded for it.
bool ShownEnabled(const clsInstrument &instrument, int slot);

// Link states 0 and 1 and an instrument whose settings were never read show
// the empty layout.
bool IsConnected(int linkStatus, const clsInstrument &instrument);

// A count text in the first range (decimals GasPoint, unit GasUnit) or the
// second: the value with the range's decimals, a blank and the unit; a text
// that is not a number comes back unchanged.
QString RangeValueText(const clsInstrument &instrument, bool firstRange, const QString &count, int slot);
// A range-tagged reading ("H" or another range letter, then the count): the
// value with the range's decimals and unit, or the rest as received.
QString TaggedValueText(const clsInstrument &instrument, const QString &raw, int slot);
// An alarm point: the same, except that an unset point ("********") is empty.
QString AlarmPointText(const clsInstrument &instrument, const QString &rng, const QString &data, int slot);

void Fill(InstrumentPanel &panel, const Source &source);

} // namespace InstrumentPanelFill
