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
    // The whole file, or nullopt when it is missing or cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    // Atomic replace. On failure logs one error naming the file and returns false; the old
    // file (if any) is left as it was.
    static bool WriteAllText(const std::string& path, std::string_view data);
    static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& data);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
    static std::string Join(std::string_view a, std::string_view b);  // a + "/" + b

    // The user's per-app data folder ($XDG_DATA_HOME/cattery or ~/.local/share/cattery).
    static std::string DefaultPersistentDir();
    // fsync before rename (on by default); tests turn it off for speed, atomicity stays.
    static void SetDurableWrites(bool durable);
};

}  // namespace engine
