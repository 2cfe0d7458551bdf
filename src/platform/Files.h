#pragma once
// Files: the persistent (per-user, writable) folder, the application data folder, and
// whole-file helpers. Every whole-file write is atomic: the data goes to a temporary file in
// the same folder, is flushed, and is renamed over the old file, so a crash at any moment
// leaves either the old file or the new one, never a part of either.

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
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    // Moves whatever stands at `path` (a damaged file, a directory, a link, a FIFO) aside as
    // path + ".bad"; the copies kept before shift to ".bad.1" ... ".bad.<kKeptAside - 1>",
    // the oldest dropped. The name it now has, or nullopt when it could not be moved (then
    // it is where it was).
    static constexpr int kKeptAside = 5;
    // Makes `to` a copy of the file `from` as it is now, atomically: a second name for the
    // same data where the file system allows (no data written), else `text` (what `from`
    // holds) written out. Later atomic writes of `from` leave the copy as it was.
    static bool KeepCopy(const std::string& from, const std::string& to, std::string_view text);
    static std::optional<std::string> KeepAside(const std::string& path);
    // Removes the temporary files that our own writes, killed midway, left in `dir` (only
    // those of writers no longer running). The number removed.
    static int RemoveLeftoverTemporaries(const std::string& dir);
    static std::string Join(std::string_view a, std::string_view b);  // a + "/" + b

    // The user's per-app data folder ($XDG_DATA_HOME/cattery or ~/.local/share/cattery).
    static std::string DefaultPersistentDir();
    // fsync before rename (on by default); tests turn it off for speed, atomicity stays.
    static void SetDurableWrites(bool durable);
};

// An exclusive OS lock on a folder's lock file, held while the object lives and released by
// the OS when the process dies, so a killed run never blocks the next one.
class FolderLock {
public:
    static constexpr const char* kFileName = "cattery.lock";
    // Takes the lock without waiting; nullopt when another process holds it (`heldElsewhere`
    // set) or the lock file cannot be made; `problem` says which in words.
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
