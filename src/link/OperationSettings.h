#pragma once
// Process-wide settings of the instrument operations, filled from the
// settings file at start-up.

namespace OperationSettings {
// Ticks of the link's 100 ms clock between two completion polls of a log or
// power data clear (the settings key "DELAY").
inline int ClearPollDelay = 100;
} // namespace OperationSettings
