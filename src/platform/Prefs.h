#pragma once
// The key-value preference store (integers and texts), kept as one JSON object in
// "prefs.json" in the persistent folder. Every set is durable at once: the whole store is
// rewritten atomically. A damaged file reads as an empty store, with one error line, and is
// kept aside as "prefs.json.bad".

#include <map>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    explicit PrefStore(std::string filePath);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Reads the file again (a new run of the app sees what the last one wrote).
    void Reload();
    std::size_t KeyCount() const { return values_.size(); }
    const std::string& path() const { return path_; }

private:
    void Save() const;
    std::string path_;
    std::map<std::string, std::variant<int, std::string>> values_;
};

// Static front on the current engine's store.
class Prefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace engine
