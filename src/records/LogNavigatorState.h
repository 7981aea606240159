#pragma once
// Process-wide switches of the data panel that other parts read.

namespace LogNavigatorState {
// "Export Raw Data" on the data panel (debug mode only): while set, loading an
// interval or alarm trend for browsing also writes its raw-data file.
inline bool RawDataExport = false;
} // namespace LogNavigatorState
