#pragma once
// The browse tables of the snapshot kinds: every snapshot (or leak check) of
// the selected one's instrument in its period of use, as the record's reload
// brought them, oldest first. The seventh gas slot is the temperature.

class VsGrid;
class clsLeak;
class clsSnapShot;

namespace BrowseSnapTables {

// Snapshots: a value row and a status row per snapshot (11 columns); the
// status cells coloured by their status. Each snapshot's readings are
// formatted with the range settings stored with that snapshot.
void ShowSnapshotTable(VsGrid &table, const clsSnapShot &log);

// The gas a benzene-mode table shows: the first of slots 0 to 5 with a name,
// else the temperature slot.
int BenzeneGas(const clsSnapShot &log);
// Benzene-mode snapshots: one row per snapshot, the kind of reading and the
// reading of that one gas (6 columns).
void ShowBenzeneTable(VsGrid &table, const clsSnapShot &log);

// Leak checks: one row per check, one value column per slot the selected
// check's header enables; "BASE" rows yellow.
void ShowLeakTable(VsGrid &table, const clsLeak &log);

} // namespace BrowseSnapTables
