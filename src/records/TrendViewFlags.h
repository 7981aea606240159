#pragma once
// Process-wide switches of the trend views that the trend reloads read: the
// "Condensed" reading of long logs and, in debug mode, the raw-data export.

namespace TrendViewFlags {
// Read only the records at which a value changes (the "Condensed" box).
inline bool CondensedView = false;
// Write the reloaded samples and events to <program folder>/<log name>.csv.
inline bool ExportRawData = false;
} // namespace TrendViewFlags
