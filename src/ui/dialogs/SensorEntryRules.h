#pragma once
// The rules of the sensor dialog's value boxes, without a window: the
// resolution steps of the combustible channel's three ranges, the limit tests
// of an entry (within one range or across both), the order of the first and
// second alarm point, and the stored 8-character scaled text of a value.
// Numbers are worked in double precision and counts in 64 bits, so no entry
// wraps before it is judged.

#include <QString>
#include <QtGlobal>

#include <optional>

class clsInstrument;

namespace SensorEntryRules {

// The value boxes of one range: the four alarm points, the two span gas
// concentrations and the CP calibration concentration.
enum class Family { First, Second, Stel, Twa, SpanHi, SpanLo, Cp };

// The concentration (ppm) that is 100 %LEL for the channel's gas under the
// instrument's LEL standard: the library entry LK (byLK) or the first entry
// named as the channel's gas (entry 0 when none is); 0 for an unknown standard.
qint32 LelRatio(const clsInstrument &instrument, int channel, bool byLK);

// The resolution step of the combustible channel: range index 0 (ppm) by the
// size of the value, 1 (%LEL) one, 2 (vol%) 0.01 in the low range or below a
// 100 %LEL concentration of 25000 ppm, else 0.05; 0 for another index.
double RangeStep(qint64 value, int rangeIndex, bool lowRange, qint32 ratio);

// Full scale, resolution step, decimals and unit of a slot's first range
// (high) or its second.
struct Range {
    double fullScale = 0;
    double step = 0;
    int decimals = 0;
    QString unit;
};
Range SlotRange(const clsInstrument &instrument, int slot, bool high);

// A range-tagged limit's value with the decimals of its range; negative when
// the limit is not set (the marks).
double LimitValue(const clsInstrument &instrument, int slot, const QString &rng, const QString &data);

// Whether v, entered in the selected range, is admissible for limits that may
// lie in both ranges (kind 0 the alarm-point limits, 1 the high span limits,
// 2 the low span limits), and the nearest admissible value in *out.
// channel6Range is the range index of a slot of the combustible channel, -1
// for any other channel.
bool CheckCrossRange(const clsInstrument &instrument, int slot, double v, bool highSelected, int kind,
                     qint32 ratio, int channel6Range, double *out);

struct EntryContext {
    Family family = Family::First;
    int slot = 0;
    int channel6Range = -1; // range index on the combustible channel, else -1
    bool highSelected = true;
    qint32 ratio = 0;
};

struct Entry {
    bool accepted = false;
    QString text;     // the box's new text when accepted
    double value = 0; // the rounded value (when numeric)
    // Rejected before the limit tests (blank, not a number, outside the full
    // scale): the order of the pair is judged anyway.
    bool rejectedEarly = false;
};

// The test of a box as it loses the focus: a blank or non-numeric STEL or
// TWA becomes "********"; any other blank or non-number, a negative value, one
// above the selected range's full scale, outside its limits, or one whose
// count does not fit the instrument's 8 characters is refused. An accepted
// value is rounded to the range's step and written with its decimals.
Entry Validate(const clsInstrument &instrument, const EntryContext &context, const QString &text);

// Whether the second alarm point stands right of the first for the alarm type
// (0 H-HH and 2 L-H: second at or above the first; 1 L-LL: at or below; any
// other type has no rule and passes), the two compared in ppm when they lie in
// different ranges. The one judgement of the order, for the dialog's boxes and
// for the stored points the upload checks.
bool PointsInOrder(const clsInstrument &instrument, int slot, double first, bool firstHigh, double second,
                   bool secondHigh, int type, qint32 ratio);

// The stored first and second alarm points of a gas slot (slots 7 and 8 are
// channel 6's further ranges) judged by PointsInOrder with the slot's own
// alarm type and the dialog's LEL ratio; a point that is unset or not a number
// passes.
bool SlotPointsInOrder(const clsInstrument &instrument, int slot);

// The count text the instrument takes: the value times 10^decimals, halves
// to even, right-aligned in 8 characters; nothing when it does not fit.
std::optional<QString> ScaledText(double value, int decimals);

// A stored text as the box shows it: a number with the range's decimals, any
// other text trimmed and unchanged.
QString DisplayText(const QString &data, int decimals);

// True for a text the boxes read as a number (blanks around it allowed).
bool IsNumber(const QString &text, double *value = nullptr);

} // namespace SensorEntryRules
