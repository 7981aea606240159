#pragma once
// What every trend graph draws of the value cases' trends of equal numbers
// in two ranges (ValueCaseImages.h): the points an interval trend keeps (the
// first and last sample of every run of one reading, a change of range
// counting as a change) and the value each channel is drawn at with the IR
// option captioned %LEL or vol%; and the opening range and the values of the
// two alarm trends around their alarm moment.

#include "ValueCaseImages.h"

#include <QtGlobal>

#include <iterator>

namespace rangechange {

inline constexpr qint16 kLel = -10131, kVol = -10133;

// One kept sample of the interval trend: methane (%LEL first, vol% second),
// the IR channel (vol% first, %LEL second), both with each option, and CO
// (one unit, 25 ppm logged in either range).
struct Point {
    int sample;
    float methaneLel, methaneVol, irLel, irVol, co;
};
// 5 %LEL is 0.25 vol%; 5.0 vol% is 100 %LEL, the %LEL range's top line.
inline const Point kPoints[] = {
    {0, 5, 0.25f, 40, 2, 25},     {9, 5, 0.25f, 40, 2, 25},     {10, 100, 5, 40, 2, 25},
    {19, 100, 5, 40, 2, 25},      {20, 5, 0.25f, 40, 2, 25},    {29, 5, 0.25f, 40, 2, 25},
    {30, 5, 0.25f, 5, 0.25f, 25}, {39, 5, 0.25f, 5, 0.25f, 25}, {40, 5, 0.25f, 100, 5, 25},
    {49, 5, 0.25f, 100, 5, 25},   {50, 5, 0.25f, 5, 0.25f, 25}, {69, 5, 0.25f, 5, 0.25f, 25},
    {70, 5, 0.25f, 5, 0.25f, 30}, {79, 5, 0.25f, 5, 0.25f, 30},
};
static_assert(std::size(kPoints) == std::size(valuecases::kRangeCondensed));

// One alarm trend: the range it opens in and, at the samples before, at and
// after the alarm moment and the one judged, methane's and the IR channel's
// values with each option.
struct AlarmPoint {
    int sample;
    float methaneLel, methaneVol, irLel, irVol, co;
};
struct AlarmCase {
    const char *what;
    quint16 logNo;
    qint16 opens;
    AlarmPoint points[4];
};
inline const AlarmCase kAlarmCases[] = {
    // The IR channel (vol% first) reads 10.0 vol%, 200 %LEL, after the alarm.
    {"IR channel above its %LEL range",
     valuecases::kRangeAlarmIrLogNo,
     kVol,
     {{0, 3, 0.15f, 20, 1, 25},
      {360, 95, 4.75f, 80, 4, 25},
      {361, 30, 1.5f, 100, 10, 30},
      {362, 12, 0.6f, 20, 1, 30}}},
    // Methane (%LEL first) reads 6.0 vol%, 120 %LEL, after the alarm.
    {"methane above its %LEL range",
     valuecases::kRangeAlarmMethaneLogNo,
     kVol,
     {{0, 3, 0.15f, 20, 1, 25},
      {360, 95, 4.75f, 80, 4, 25},
      {361, 100, 6, 50, 2.5f, 30},
      {362, 12, 0.6f, 20, 1, 30}}},
};

} // namespace rangechange
