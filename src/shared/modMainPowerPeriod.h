#pragma once
// The working period of an instrument around a moment, from the stored logs:
// either from its power on/off records or from its interval trend logs.

#include "shared/OaDate.h"

#include <QString>

class LogDatabase;

namespace modMain {

// Finds in the open log database db the period that holds moment for the
// instrument of that model and serial number:
//  - usePowerEvents: from the last power-on before the moment to the first
//    power-off after it;
//  - otherwise: from the start of the last interval trend log that began
//    before the moment to the earliest end of an interval trend log after it.
// Comparisons are strict. With nothing before the moment start and end are
// the moment; with nothing after it end is the moment. A blank serial number
// is searched as two blanks, the form in which the logs store it.
// False with the engine's message in error when the database cannot be read
// (a closed one included); an output keeps its value unless a step before the
// failure set it.
bool FindPowerPeriod(LogDatabase &db, const QString &model, const QString &serialNo, OaDate moment,
                     OaDate &start, OaDate &end, bool usePowerEvents, QString *error = nullptr);

} // namespace modMain
