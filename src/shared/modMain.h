#pragma once
// The shared module modMain: its functions are grouped by topic in headers of
// their own; include this one to get all of them. (The settings file is
// modMainSettings.h, read and written by the program through
// download/SettingsApply.h.)

#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
