#pragma once
// Files: the persistent (per-user, writable) folder, the application data folder, and
// whole-file helpers. Every whole-file write is atomic: the data goes to a temporary file in
// the same folder, is flushed, and is renamed over the old file, and the folder is flushed
// too, so a crash or a power cut at any moment leaves either the old file or the new one,
// never a part of either. A write in the persistent folder reports to the engine's
// SaveStatus whether it reached the disk.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    static std::string PersistentDataPath();
    static std::string DataPath();  // the application's own data (the assets folder)

    static bool Exists(const std::string& path);
    // What stands at a path, not following a final symbolic link.
    enum class Kind { Missing, Regular, Directory, Link, Special };
    static Kind KindOf(const std::string& path);

    // No real file of ours comes near this; anything larger is damaged, not read.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    // A whole-file read that checks before it reads: a directory, a FIFO or a device, a
    // final link (when links are not followed) and a file over `maxBytes` are refused
    // without blocking or reading them. `problem` says why in words for a log line.
    struct ReadResult {
        enum class Status { Read, Missing, NotRegular, Link, TooLarge, Unreadable };
        Status status = Status::Missing;
        std::string text;
        std::string problem;
        bool ok() const { return status == Status::Read; }
    };
    static ReadResult Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes, bool followLinks = true);

    // The whole file, or nullopt when it is missing or cannot be read (as Read with the
    // default cap; it logs nothing).
    static std::optional<std::string> ReadAllText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    // Atomic replace. On failure logs one error naming the file and returns false; the old
    // file (if any) is left as it was.
    static bool WriteAllText(const std::string& path, std::string_view data);
    static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& data);
    // Our own data file and its copy both replaced by `data`, atomically each, the file
    // first: damage to either alone then costs nothing. Whatever is not a regular file at
    // the copy's name is kept aside first. False when the file itself was not written.
    static bool WriteWithCopy(const std::string& path, const std::string& copyPath, std::string_view data);
    // A file the user named (a screenshot, a level tool's output): a regular file or a new
    // name is replaced atomically; through a link, the file it leads to is; a device, a FIFO
    // or a terminal (/dev/stdout, /dev/null) is written through, in place; a directory, a block
    // device or a dangling link is refused. False with `problem` in words when it failed.
    static bool WriteOutput(const std::string& path, std::string_view data, std::string* problem = nullptr);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    // Moves whatever stands at `path` (a damaged file, a directory, a link, a FIFO) aside as
    // path + ".bad"; the copies kept before shift to ".bad.1" ... ".bad.<kKeptAside - 1>",
    // the oldest dropped. The name it now has, or nullopt when it could not be moved (then
    // it is where it was).
    static constexpr int kKeptAside = 5;
    static std::optional<std::string> KeepAside(const std::string& path);
    // True when something kept aside from `path` (path + ".bad", ".bad.1", ...) is there.
    static bool HasKeptAside(const std::string& path);
    // Removes the temporary files that our own writes, killed midway, left in `dir` (only
    // those of writers no longer running). The number removed.
    static int RemoveLeftoverTemporaries(const std::string& dir);
    static std::string Join(std::string_view a, std::string_view b);  // a + "/" + b

    // The user's per-app data folder ($XDG_DATA_HOME/cattery or ~/.local/share/cattery). A
    // relative XDG_DATA_HOME is ignored; a HOME that is unset or relative gives way to the
    // home of the password database. "" when there is no home at all (`problem` says so).
    static std::string DefaultPersistentDir(std::string* problem = nullptr);
    // The user's home folder: an absolute $HOME, else the password database's; "" if none.
    static std::string HomeDir();
    // fsync before rename (on by default); tests turn it off for speed, atomicity stays.
    static void SetDurableWrites(bool durable);
};

// An exclusive OS lock on the folder itself, held while the object lives and released by the
// OS when the process dies, so a killed run never blocks the next one. The folder is opened
// read-only, so nothing in it (a directory, a link or a read-only file in the way of a lock
// file) can let a second copy of the game past.
class FolderLock {
public:
    // Takes the lock without waiting; nullopt when another process holds it (`heldElsewhere`
    // set) or the folder cannot be opened; `problem` says which in words.
    static std::optional<FolderLock> Take(const std::string& dir, bool* heldElsewhere = nullptr,
                                          std::string* problem = nullptr);
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
