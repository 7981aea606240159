#pragma once
// The shared module modMain: its functions are grouped by topic in headers of
// their own; include this one to get all of them. (The settings file, which
// fills the instrument defaults and the link's port, is download/modMainSettings.h.)

#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
