#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {

PrefStore::PrefStore(std::string filePath) : path_(std::move(filePath)) { Reload(); }

void PrefStore::Reload() {
    values_.clear();
    auto text = Files::ReadAllText(path_);
    if (!text) return;  // no store yet
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Preferences file " + path_ + " is damaged; starting with empty preferences (kept as " + path_ +
                   ".bad)");
        Files::Rename(path_, path_ + ".bad");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            auto n = v.get<long long>();
            if (n >= INT32_MIN && n <= INT32_MAX) values_[it.key()] = static_cast<int>(n);
        } else if (v.is_string()) {
            values_[it.key()] = v.get<std::string>();
        }
    }
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Save();
}

void PrefStore::DeleteAll() {
    values_.clear();
    Save();
}

void PrefStore::Save() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) {
            j[k] = *i;
        } else {
            j[k] = std::get<std::string>(v);
        }
    }
    Files::WriteAllText(path_, j.dump(2) + "\n");
}

// ---- static front

namespace {
PrefStore& Store() { return Engine::Current().prefs(); }
}  // namespace

bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace engine
