#pragma once
// The key-value preference store (integers and texts), kept as one JSON object in
// "prefs.json" in the persistent folder. Every set is durable at once: the whole store is
// rewritten atomically, and the version it replaces is kept beside it as "prefs.json.last"
// (the last good copy). A store that is damaged, not a regular file, a link, huge or
// unreadable is kept aside ("prefs.json.bad", older ones numbered) and the last good copy is
// read instead, with one warning; with no good copy either, the store starts empty with one
// error line. A store that could not be kept aside is never written over.

#include <map>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;  // a real store is a few hundred bytes
    static constexpr const char* kLastGoodSuffix = ".last";

    // How the store was found when it was opened.
    enum class Found {
        Absent,        // neither the store nor a last good copy: a new installation
        Read,          // the store itself
        LastGoodCopy,  // the store was missing or damaged; its last good copy was read
        Damaged,       // the store exists but neither it nor a last good copy could be read
    };

    explicit PrefStore(std::string filePath);

    bool HasKey(const std::string& key) const;
    // A whole number; also one saved as 13.0 or "13". Any other value gives one warning
    // naming the key and the value, and the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // True when the key holds a plain whole number (what SetInt writes).
    bool HoldsInt(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Reads the file again (a new run of the app sees what the last one wrote).
    void Reload();
    std::size_t KeyCount() const { return values_.size(); }
    const std::string& path() const { return path_; }
    Found found() const { return found_; }

private:
    // A value that is neither a whole number nor a text: a number or true/false is kept as its
    // JSON text, so that it is written back as it was until the game sets the key.
    struct Other {
        std::string json;
        std::string shown;  // for the warning
    };
    using Value = std::variant<int, std::string, Other>;
    static bool Parse(const std::string& text, std::map<std::string, Value>& out);
    void Save();
    std::string path_;
    std::map<std::string, Value> values_;
    Found found_ = Found::Absent;
    std::string lastGood_;  // the text of the store on disk when it is good; kept as the last good copy
    bool writable_ = true;  // false when a store we could not read was also not moved aside
    mutable std::map<std::string, std::string> warned_;  // keys already warned about, by value
};

// Static front on the current engine's store.
class Prefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool HoldsInt(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // How the current engine's store was found (see PrefStore::Found).
    static PrefStore::Found Found();
};

}  // namespace engine
