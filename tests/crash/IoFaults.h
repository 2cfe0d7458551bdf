#pragma once
// Injected I/O faults for the tests: the test program's own fsync and rename stand in front of
// the C library's (every call of the game's file layer reaches them), pass through by default,
// and fail with a chosen errno when a test arms them, as a full disk, a failing disk or a
// read-only remount would. They also count the syncs of folders, to show that a rename is made
// durable.

#include <string>

namespace iofaults {

// The next `count` calls (-1: all until Clear) fail with `err`; a rename only when its target's
// name ends with `onlyNamesEndingWith` (empty: any).
void FailFsync(int err, int count = -1);
void FailRename(int err, int count = -1, std::string onlyNamesEndingWith = {});
void Clear();
// fsync calls since the last Clear: all of them, and those on folders.
int Syncs();
int FolderSyncs();

// Clears every armed fault when the block ends, however it ends.
struct ClearAtEnd {
    ~ClearAtEnd() { Clear(); }
};

}  // namespace iofaults
