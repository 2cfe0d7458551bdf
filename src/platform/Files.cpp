/*
 * Reads, replaces, sets aside and removes files through POSIX calls, and holds a folder for one
 * owner with a lock. Saves go through AtomicWrite, which has ReplaceFile write a temporary beside
 * the target and rename it into place, then logs a failure and tells the engine's save status how
 * it went. WriteOutput shares ReplaceFile but hands its errors to the caller instead. Failures
 * come back as return values, often with a reason in words. The durability switch and the log
 * throttle are shared by the whole process; the rest of the state lives on disk or in the lock's
 * descriptor.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStatus.h"

namespace engine {
namespace {

// Read in ReplaceFile on each write; when false, both the flush of the file and that of its folder
// are skipped, while the rename still happens.
std::atomic<bool> g_durable{true};

// One write may take only part of the data, so this goes on from where it stopped: of 10 bytes
// with 4 taken, the next call offers the remaining 6. On false, errno still holds the cause, and
// callers must save it before another call changes it.
bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A folder that cannot be written fails at every save: one error names the folder at the
// first failure, then each file gets at most one line a minute.
void ReportWriteFailure(const std::string& path, int err) {
    // Saves may fail on several threads at once, so the lock covers the folder set and the time
    // map together.
    static std::mutex mutex;
    static std::set<std::string> folders;
    static std::map<std::string, double> lastLine;
    std::lock_guard<std::mutex> hold(mutex);
    // With no engine the time is 0, so a file's repeated failures then count as the same moment
    // and stay at one line.
    const double now = Engine::HasCurrent() ? Engine::Current().clock().realtime : 0.0;
    std::string folder = std::filesystem::path(path).parent_path().string();
    auto last = lastLine.find(path);
    bool firstInFolder = folders.insert(folder).second;
    // A file that logged at 10 s is silent at 50 s and logs again at 70 s. A file not seen before
    // always gets its line, and a clock that reads earlier than the stored time, as a new engine's
    // may, ends the silence.
    if (!firstInFolder && last != lastLine.end() && now >= last->second && now - last->second < 60.0) return;
    // Only a logged failure moves the time. Were silent ones to count, a file failing every few
    // seconds would never be logged again.
    lastLine[path] = now;
    if (firstInFolder) {
        Log::Error("Cannot save in the folder " + folder + " (" + std::strerror(err) + " writing " + path +
                   "); the game plays on");
    } else {
        Log::Error("Could not write " + path + ": " + std::strerror(err));
    }
}

// The engine's save status, when `path` is one of the persistent folder's files.
SaveStatus* StatusFor(const std::string& path) {
    // Writes can happen with no engine current; they then have no status to report to.
    if (!Engine::HasCurrent()) return nullptr;
    const std::string& dir = Engine::Current().config().persistentDir;
    // The slash must follow the folder's name: with "/a/save", "/a/save/x" belongs and
    // "/a/saves/x" does not. The size test comes first, so the index stays inside the path.
    return !dir.empty() && path.size() > dir.size() + 1 && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/'
               ? &Engine::Current().saveStatus()
               : nullptr;
}

// A bare name such as "prefs" has an empty parent, which open cannot take; "." stands for the
// current folder.
std::string ParentOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// After a rename the new name lives in the folder's own data: flushed too, or a power cut
// could bring the old name back (or neither).
void SyncFolderOf(const std::string& path) {
    int fd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename itself stands
    ::close(fd);
}

// False with `err` set when the file could not be replaced; the old one is then as it was.
bool ReplaceFile(const std::string& path, const char* data, std::size_t size, int& err) {
    // The process id keeps two processes apart and the counter keeps two writes of one process
    // apart, so no two writers share a temporary.
    static std::atomic<unsigned> counter{0};
    // The temporary sits in the target's own folder because a rename cannot cross file systems.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    err = 0;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (!ok) err = errno;
    // Must run straight after the failed call, while errno is still its own. Returning false lets
    // "|| fail()" record the cause and clear ok in one expression.
    auto fail = [&] {
        err = errno;
        return false;
    };
    if (ok) {
        ok = WriteFully(fd, data, size) || fail();
        // The data must reach the disk before the name points to it; otherwise a power cut could
        // leave the new name on an empty or partial file.
        if (ok && g_durable.load()) ok = ::fsync(fd) == 0 || fail();
        // The descriptor is closed whatever happened before. A close error counts only when all
        // went well so far, so that the first cause stays in err.
        if (::close(fd) != 0 && ok) ok = fail();
        // The rename swaps the whole file in one step: a reader finds the old contents or the new,
        // never a mixture.
        if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0 || fail();
        if (!ok) ::unlink(tmp.c_str());
        if (ok && g_durable.load()) SyncFolderOf(path);
    }
    return ok;
}

// Only this path reports to the log and the save status, for success as well as failure, so a
// later good write of the same file is reported too.
bool AtomicWrite(const std::string& path, const char* data, std::size_t size) {
    int err = 0;
    const bool ok = ReplaceFile(path, data, size, err);
    SaveStatus* status = StatusFor(path);
    if (!ok) {
        ReportWriteFailure(path, err);
        if (status) status->Failed(path, SaveStatus::ReasonFor(err));
    } else if (status) {
        status->Worked(path);
    }
    return ok;
}

}  // namespace

std::string Files::PersistentDataPath() { return Engine::Current().config().persistentDir; }
std::string Files::DataPath() { return Engine::Current().config().assetsDir; }

// Follows links: a link to a regular file exists, while a directory or a link that leads nowhere
// does not.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Looks at the name itself without following it, so a link is reported as Link even when its
// target is gone.
Files::Kind Files::KindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Special;
}

// Opens first and then examines the descriptor, so the checks and the reading concern the same
// file even if the name is replaced meanwhile.
Files::ReadResult Files::Read(const std::string& path, std::size_t maxBytes, bool followLinks) {
    using Status = ReadResult::Status;
    ReadResult r;
    // Clears whatever was read so far, so a failed result never carries part of a file.
    auto fail = [&](Status status, std::string problem) {
        r.status = status;
        r.problem = std::move(problem);
        r.text.clear();
        return r;
    };
    // Non-blocking, so that a FIFO in a file's place cannot hang the open.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Under a "folder" that is a file nothing exists; its writes will say so, once.
        if (errno == ENOENT || errno == ENOTDIR) return fail(Status::Missing, "missing");
        // O_NOFOLLOW makes open fail with ELOOP on a link. When links are followed, ELOOP means a
        // chain that does not end, which falls through to Unreadable.
        if (errno == ELOOP && !followLinks) return fail(Status::Link, "a symbolic link");
        return fail(Status::Unreadable, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may set errno itself.
        int err = errno;
        ::close(fd);
        return fail(Status::Unreadable, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Status::NotRegular, S_ISDIR(st.st_mode)    ? "a directory"
                                        : S_ISFIFO(st.st_mode) ? "a FIFO"
                                                               : "not a regular file");
    }
    // A file of exactly maxBytes is accepted. The test comes before the reserve, so an oversized
    // file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(Status::Unreadable, std::strerror(err));
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<std::size_t>(n));
        if (r.text.size() > maxBytes) {  // it grew while we read
            ::close(fd);
            return fail(Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    r.status = Status::Read;
    return r;
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    ReadResult r = Read(path);
    if (!r.ok()) return std::nullopt;
    return std::move(r.text);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    auto text = ReadAllText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteAllText(const std::string& path, std::string_view data) {
    return AtomicWrite(path, data.data(), data.size());
}

bool Files::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
    return AtomicWrite(path, reinterpret_cast<const char*>(data.data()), data.size());
}

// Removes a link itself rather than its target, and returns false for a missing file.
bool Files::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool Files::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// A folder that already exists is no error, so this may be called before every use.
bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

// Shifts the earlier copies by one and gives the newest the plain ".bad" name. Were kKeptAside 3,
// ".bad.2" would be removed, ".bad.1" become ".bad.2", ".bad" become ".bad.1", and the file itself
// ".bad". Returns the new name, or nothing when the file is missing or could not be moved.
std::optional<std::string> Files::KeepAside(const std::string& path) {
    auto name = [&](int i) { return path + ".bad" + (i == 0 ? std::string() : "." + std::to_string(i)); };
    auto remove = [](const std::string& p) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);  // a kept-aside directory goes whole; links are not followed
    };
    if (KindOf(path) == Kind::Missing) return std::nullopt;
    remove(name(kKeptAside - 1));
    // Runs from the oldest to the newest, so each rename lands on a name just freed; the other way
    // round, one copy would overwrite the next.
    for (int i = kKeptAside - 2; i >= 0; --i) {
        if (KindOf(name(i)) != Kind::Missing) ::rename(name(i).c_str(), name(i + 1).c_str());
    }
    if (KindOf(name(0)) != Kind::Missing) return std::nullopt;  // the way is not clear: keep the original
    if (::rename(path.c_str(), name(0).c_str()) != 0) return std::nullopt;
    return name(0);
}

// Looks at every slot, since a KeepAside whose last rename failed can leave ".bad" empty with
// older copies behind it.
bool Files::HasKeptAside(const std::string& path) {
    if (KindOf(path + ".bad") != Kind::Missing) return true;
    for (int i = 1; i < kKeptAside; ++i) {
        if (KindOf(path + ".bad." + std::to_string(i)) != Kind::Missing) return true;
    }
    return false;
}

// The copy is touched only once the main file is written, so a failed save leaves the previous
// copy in place. The result speaks for the main file alone.
bool Files::WriteWithCopy(const std::string& path, const std::string& copyPath, std::string_view data) {
    if (!WriteAllText(path, data)) return false;
    // A rename cannot replace a directory, and a link is not ours to follow.
    Kind copy = KindOf(copyPath);
    if (copy != Kind::Regular && copy != Kind::Missing) KeepAside(copyPath);
    WriteAllText(copyPath, data);
    return true;
}

bool Files::WriteOutput(const std::string& path, std::string_view data, std::string* problem) {
    auto refuse = [&](std::string why) {
        if (problem) *problem = path + " " + why;
        return false;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // stat follows links, so ENOENT means either nothing by that name, which is a new file to
        // create, or a link without a target, which the next line tells apart.
        if (errno != ENOENT) return refuse("cannot be reached: " + std::string(std::strerror(errno)));
        if (KindOf(path) == Kind::Link) return refuse("is a link that leads nowhere");
    } else if (S_ISDIR(st.st_mode)) {
        return refuse("is a directory");
    } else if (S_ISBLK(st.st_mode)) {
        return refuse("is a block device; it is not written to");
    } else if (!S_ISREG(st.st_mode)) {
        // A terminal, a device, a FIFO or a pipe (/dev/stdout): written through, never replaced.
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return refuse("cannot be opened: " + std::string(std::strerror(errno)));
        bool ok = WriteFully(fd, data.data(), data.size());
        int err = errno;
        ::close(fd);
        return ok || refuse("cannot be written: " + std::string(std::strerror(err)));
    }
    // A new file or a regular one, replaced whole; through a link, the file it leads to, so
    // the link stays.
    std::string target = path;
    // Renaming onto a link would replace the link, so the final target is resolved first and
    // ReplaceFile works in that file's folder.
    if (KindOf(path) == Kind::Link) {
        std::error_code ec;
        std::filesystem::path resolved = std::filesystem::canonical(path, ec);
        if (ec) return refuse("is a link that cannot be followed: " + ec.message());
        target = resolved.string();
    }
    int err = 0;
    if (ReplaceFile(target, data.data(), data.size(), err)) return true;
    return refuse("cannot be written: " + std::string(std::strerror(err)));
}

int Files::RemoveLeftoverTemporaries(const std::string& dir) {
    // Our temporaries are "<name>.tmp-<pid>-<n>" (see AtomicWrite).
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        // The last marker counts, so a file whose own name contains ".tmp-" is still split at the
        // right place.
        std::size_t at = file.rfind(".tmp-");
        if (at == std::string::npos || at == 0) continue;
        std::string rest = file.substr(at + 5);
        std::size_t dash = rest.find('-');
        // For "prefs.tmp-123-4" the rest is "123-4" with the dash at 3. Both numbers must be
        // present, so "123", "-4" and "123-" are passed over.
        if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size()) continue;
        if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos) {
            continue;
        }
        // Parsing stops at the dash, giving 123. Zero must not reach kill, where it means the
        // caller's process group.
        long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone; a
        // refusal for lack of permission means it is running.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still run
        std::string full = it->path().string();
        if (KindOf(full) != Kind::Regular) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

std::string Files::Join(std::string_view a, std::string_view b) {
    std::string out(a);
    out += '/';
    out += b;
    return out;
}

std::string Files::HomeDir() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // No HOME, or one that would put the player's files under whatever folder the game was
    // started from: the account's own home instead.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// Only works out the name and creates nothing: "/x/cattery" for an XDG_DATA_HOME of "/x", else
// ".local/share/cattery" under the home folder. Empty, with the problem filled in, when no
// absolute home is known.
std::string Files::DefaultPersistentDir(std::string* problem) {
    // A relative XDG value is to be ignored, as if it were not set.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return Join(xdg, "cattery");
    const std::string home = HomeDir();
    if (home.empty()) {
        if (problem) {
            *problem = "neither HOME nor the password database gives this account an absolute home folder; "
                       "set HOME or XDG_DATA_HOME, or give --data-dir";
        }
        return {};
    }
    return Join(Join(home, ".local/share"), "cattery");
}

void Files::SetDurableWrites(bool durable) { g_durable = durable; }

// The lock belongs to the open descriptor, so it lasts as long as the FolderLock and the system
// drops it even when the process crashes. The folder must already exist.
std::optional<FolderLock> FolderLock::Take(const std::string& dir, bool* heldElsewhere, std::string* problem) {
    if (heldElsewhere) *heldElsewhere = false;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (problem) *problem = "cannot open the folder " + dir + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its owner;
    // only that error sets heldElsewhere.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (heldElsewhere) *heldElsewhere = err == EWOULDBLOCK;
        if (problem) {
            *problem = err == EWOULDBLOCK ? "another copy of the game is using " + dir
                                          : "cannot lock the folder " + dir + ": " + std::strerror(err);
        }
        return std::nullopt;
    }
    return FolderLock(fd);
}

// Gives up its own lock before taking over the other's, and leaves -1 behind so that the
// descriptor is closed once.
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
