/*
 * Replaces fsync and rename for the whole test program. Each call first asks Take whether an armed
 * fault applies and otherwise goes straight to the kernel. The armed faults share one mutex, while
 * the sync counters are atomics.
 */
#include "crash/IoFaults.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

struct Armed {
    int err = 0;
    int count = 0;  // -1: until cleared
    std::string names;
};
std::mutex g_mutex;
Armed g_fsync, g_rename;
std::atomic<int> g_syncs{0}, g_folderSyncs{0};

// True (with errno set) when an armed fault takes this call.
bool Take(Armed& a, const char* name) {
    std::lock_guard<std::mutex> hold(g_mutex);
    if (a.count == 0 || a.err == 0) return false;
    // A rename whose target does not match leaves the count untouched, so it is not used up by
    // other files.
    if (name && !a.names.empty() && !std::string(name).ends_with(a.names)) return false;
    // A count of -1 is never lowered and so lasts until Clear.
    if (a.count > 0) --a.count;
    errno = a.err;
    return true;
}

}  // namespace

namespace iofaults {

void FailFsync(int err, int count) {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_fsync = {err, count, {}};
}

void FailRename(int err, int count, std::string onlyNamesEndingWith) {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_rename = {err, count, std::move(onlyNamesEndingWith)};
}

void Clear() {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_fsync = {};
    g_rename = {};
    g_syncs = 0;
    g_folderSyncs = 0;
}

int Syncs() { return g_syncs.load(); }
int FolderSyncs() { return g_folderSyncs.load(); }

}  // namespace iofaults

extern "C" int fsync(int fd) {
    struct stat st {};
    // Counted before the fault check, so failed syncs count too.
    ++g_syncs;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) ++g_folderSyncs;
    if (Take(g_fsync, nullptr)) return -1;
    // A raw system call, because calling fsync here would call this function again.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (Take(g_rename, to)) return -1;
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
