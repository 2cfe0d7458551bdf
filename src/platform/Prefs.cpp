#include "platform/Prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveStatus.h"

namespace engine {
namespace {

// A number outside the int range becomes empty instead of being cut down: 3000000000 gives
// nullopt.
std::optional<int> ToInt32(std::optional<long long> n) {
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

// A whole number written in another form: "13" or 13.0.
std::optional<long long> WholeNumberOf(const nlohmann::json& v) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and one
    // above the long long maximum would not survive the conversion there.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Up to 9e15, just under 2^53, a double holds whole numbers exactly. So 13.0 gives 13,
        // while 13.5, infinity and 1e16 are refused.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        long long n = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be used up: "13" gives 13, but "13px" stops at the p and is refused,
        // as is a number too big for long long.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

}  // namespace

PrefStore::PrefStore(std::string filePath) : path_(std::move(filePath)) { Reload(); }

// Replaces the contents of out; bad JSON, or a top level that is not an object, returns false and
// leaves out empty.
bool PrefStore::Parse(const std::string& text, std::map<std::string, Value>& out) {
    out.clear();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // Only a JSON integer that fits becomes an int. 13.0 and 3000000000 go to Other and "13"
        // stays a text, so HoldsInt is false for all three, although GetInt still reads 13 from
        // the first and last.
        std::optional<int> n = v.is_number_integer() ? ToInt32(WholeNumberOf(v)) : std::nullopt;
        if (n) {
            out[it.key()] = *n;
        } else if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_structured()) {
            // Nothing of ours is a list or an object: kept as null (a deep one would not even
            // print), so a key the game reads is still warned of and written back sound.
            out[it.key()] = Other{"null", v.is_array() ? "a list" : "an object"};
        } else {
            out[it.key()] = Other{v.dump(), v.dump()};
        }
    }
    return true;
}

void PrefStore::Reload() {
    values_.clear();
    warned_.clear();
    writable_ = true;
    found_ = Found::Absent;
    const std::string lastPath = path_ + kLastGoodSuffix;
    // A link is not followed: whatever it points at is not ours to read or replace.
    Files::ReadResult store = Files::Read(path_, kMaxBytes, /*followLinks=*/false);
    if (store.ok() && Parse(store.text, values_)) {
        // The copy is not mended here, even when it differs: the store may hold values its
        // reader finds wrong (ReadLastGoodCopyFor), and the next set writes both anyway.
        found_ = Found::Read;
        return;
    }
    std::string trouble = "missing";
    if (store.status != Files::ReadResult::Status::Missing) {
        trouble = store.ok() ? "damaged" : store.problem;
        // Moved aside before anything is written in its place; what cannot be moved is
        // never written over.
        if (auto kept = Files::KeepAside(path_)) {
            trouble += "; kept as " + *kept;
        } else {
            trouble += "; it could not be moved aside, so it stays as it is and is not written over";
            writable_ = false;
        }
    }
    Files::ReadResult last = Files::Read(lastPath, kMaxBytes, /*followLinks=*/false);
    if (last.ok() && Parse(last.text, values_)) {
        found_ = Found::LastGoodCopy;
        Log::Warning("Preferences file " + path_ + " is " + trouble + "; read its last good copy " + lastPath);
        if (writable_) Files::WriteAllText(path_, last.text);  // the folder whole again
        return;
    }
    values_.clear();
    // Only a folder with no trace of an earlier store is a new installation: a store or copy
    // that cannot be read, or one kept aside by an earlier start, belongs to a player.
    const bool trace = store.status != Files::ReadResult::Status::Missing ||
                       last.status != Files::ReadResult::Status::Missing || Files::HasKeptAside(path_) ||
                       Files::HasKeptAside(lastPath);
    if (!trace) return;
    std::string lastTrouble = "missing";
    if (last.status != Files::ReadResult::Status::Missing) {
        // Kept aside too: the next save must not write over what may be all that is left.
        lastTrouble = last.ok() ? "damaged" : last.problem;
        auto kept = Files::KeepAside(lastPath);
        lastTrouble += kept ? "; kept as " + *kept : std::string("; it could not be moved aside");
    }
    if (store.status == Files::ReadResult::Status::Missing && Files::HasKeptAside(path_)) {
        trouble += " (an earlier damaged one is kept aside)";
    }
    found_ = Found::Damaged;
    Log::Error("Preferences file " + path_ + " is " + trouble + ", and its last good copy " + lastPath + " is " +
               lastTrouble + "; the settings start from their defaults (the skin files are kept)");
}

std::optional<int> PrefStore::WholeNumber(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    const Other* other = std::get_if<Other>(&v);
    nlohmann::json j = other ? nlohmann::json::parse(other->json, nullptr, false) : nlohmann::json(std::get<std::string>(v));
    return ToInt32(WholeNumberOf(j));
}

std::string PrefStore::Breach(const std::map<std::string, Value>& values, const std::vector<IntRange>& ranges) {
    for (const IntRange& r : ranges) {
        auto it = values.find(r.key);
        if (it == values.end()) continue;
        std::optional<int> n = WholeNumber(it->second);
        if (n && *n >= r.lo && *n <= r.hi) continue;
        const Other* other = std::get_if<Other>(&it->second);
        std::string shown = n                             ? std::to_string(*n)
                            : other                       ? other->shown
                                                          : nlohmann::json(std::get<std::string>(it->second)).dump();
        return "\"" + r.key + "\" holds " + shown + ", not a whole number from " + std::to_string(r.lo) + " to " +
               std::to_string(r.hi);
    }
    return {};
}

std::string PrefStore::Breach(const std::vector<IntRange>& ranges) const { return Breach(values_, ranges); }

bool PrefStore::ReadLastGoodCopyFor(const std::vector<IntRange>& ranges) {
    const std::string breach = Breach(values_, ranges);
    if (breach.empty()) return false;
    const std::string lastPath = path_ + kLastGoodSuffix;
    Files::ReadResult last = Files::Read(lastPath, kMaxBytes, /*followLinks=*/false);
    std::map<std::string, Value> copy;
    if (!last.ok() || !Parse(last.text, copy) || !Breach(copy, ranges).empty()) return false;
    // The store as it was stays beside the folder: its other keys may be newer than the copy's.
    auto kept = writable_ ? Files::KeepAside(path_) : std::nullopt;
    values_ = std::move(copy);
    warned_.clear();
    found_ = Found::LastGoodCopy;
    Log::Warning("Preferences file " + path_ + ": " + breach + "; " + (kept ? "kept as " + *kept + "; " : std::string()) +
                 "read its last good copy " + lastPath);
    if (writable_) Files::WriteAllText(path_, last.text);
    return true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

bool PrefStore::HoldsInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto n = WholeNumber(it->second)) return *n;
    const Other* other = std::get_if<Other>(&it->second);
    std::string shown = other ? other->shown : nlohmann::json(std::get<std::string>(it->second)).dump();
    if (warned_[key] != shown) {
        warned_[key] = shown;
        Log::Warning("Preference \"" + key + "\" holds " + shown + ", not a whole number; using " +
                     std::to_string(defaultValue));
    }
    return defaultValue;
}

// Nothing is converted in this direction: a key holding the number 13 gives the default, without a
// warning.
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
    // Deleting an absent key causes no write.
    if (values_.erase(key)) Save();
}

void PrefStore::DeleteAll() {
    values_.clear();
    Save();
}

void PrefStore::Save() {
    if (!writable_) {  // said once, when the store was opened
        if (Engine::HasCurrent()) Engine::Current().saveStatus().Failed(path_, "a damaged file is in the way");
        return;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) {
            j[k] = *i;
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            j[k] = *s;
        } else {
            j[k] = nlohmann::json::parse(std::get<Other>(v).json, nullptr, false);
        }
    }
    Files::WriteWithCopy(path_, path_ + kLastGoodSuffix, j.dump(2) + "\n");
}

// ---- static front

namespace {
PrefStore& Store() { return Engine::Current().prefs(); }
}  // namespace

bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
bool Prefs::HoldsInt(const std::string& key) { return Store().HoldsInt(key); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
PrefStore::Found Prefs::Found() { return Store().found(); }
bool Prefs::ReadLastGoodCopyFor(const std::vector<PrefStore::IntRange>& ranges) {
    return Store().ReadLastGoodCopyFor(ranges);
}

}  // namespace engine
