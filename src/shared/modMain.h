#pragma once
// The shared module modMain: its functions are grouped by topic in headers of
// their own; include this one to get all of them.

#include "shared/modMainTexts.h"
