// The game's files in the page (web_files.cpp): the table kept in the
// browser's storage, and the lock every tab of the page shares for it,
// which the record files take (web_record_files.cpp).
#pragma once

// The game's copy of the table kept in the browser's storage.
constexpr const char* StoredTable = "/game/his.dat";
// The table from the browser's storage into the game's folder, and the
// folder made current. Before anything of the game runs.
void StartFiles();
// Waits for the lock every tab of the page shares, then puts the stored
// table in place of the game's copy. False when the page keeps no table.
bool LockStoredTable();
// Stores the game's copy, then lets the lock go; false when it could not be
// stored.
bool StoreTableAndUnlock();
void UnlockStoredTable();
