// The held-link window suites (LinkHoldWindowTest.cpp) show their lines in
// Japanese too, but what they check is which lines the information box and
// the message boxes are given and which frames each instrument takes: no run
// under the Japanese locale would measure anything else.
#include "support/LocaleRuns.h"

MORVEX_NO_LOCALE_RUNS(HeldRefusalsShown,
                      "checks the refusals' lines and boxes by their texts, not by a font");
MORVEX_NO_LOCALE_RUNS(WaitingRunShown,
                      "checks the waiting line by its text and the run's frames, not a font");
MORVEX_NO_LOCALE_RUNS(AutoRunSwap,
                      "checks the frames each instrument takes and the run's lines by their texts");
