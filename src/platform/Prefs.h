#pragma once
// The key-value preference store (integers and texts), kept as one JSON object in
// "prefs.json" in the persistent folder. Every set is durable at once: the whole store is
// rewritten atomically, and then its copy "prefs.json.last" (the last good copy) too, so both
// hold the newest state and damage to either alone costs nothing. A store that is damaged,
// not a regular file, a link, huge or unreadable is kept aside ("prefs.json.bad", older ones
// numbered) and the last good copy is read instead, with one warning; with no good copy
// either, the store starts empty with one error line. A store that could not be kept aside
// is never written over. A damaged or unreadable last good copy is kept aside too, never
// written over while it may be all that is left.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PrefStore {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;  // a real store is a few hundred bytes
    static constexpr const char* kLastGoodSuffix = ".last";

    // How the store was found when it was opened.
    enum class Found {
        Absent,        // no store, no last good copy, nothing kept aside: a new installation
        Read,          // the store itself
        LastGoodCopy,  // the store was missing or damaged; its last good copy was read
        Damaged,       // a trace of the store is there, but neither it nor a last good copy reads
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

    // A key that must hold a whole number from lo to hi (when it is there at all).
    struct IntRange {
        std::string key;
        int lo, hi;
    };
    // The first key of `ranges` whose value is out of its range or no whole number, in words
    // ("\"CurrentLevel\" holds 13.5"), or "" when all of them are sound.
    std::string Breach(const std::vector<IntRange>& ranges) const;
    // When a key of `ranges` is not sound and the last good copy holds sound values for all of
    // them, the store is read from that copy instead (the store kept aside, one warning) and
    // true is returned; the next set writes both files anew.
    bool ReadLastGoodCopyFor(const std::vector<IntRange>& ranges);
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
    static std::optional<int> WholeNumber(const Value& v);
    static std::string Breach(const std::map<std::string, Value>& values, const std::vector<IntRange>& ranges);
    void Save();
    std::string path_;
    std::map<std::string, Value> values_;
    Found found_ = Found::Absent;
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
    static bool ReadLastGoodCopyFor(const std::vector<PrefStore::IntRange>& ranges);
};

}  // namespace engine
