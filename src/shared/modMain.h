#pragma once
// The shared module modMain: its functions are grouped by topic in headers of
// their own; include this one to get all of them.

#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainSettings.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"
