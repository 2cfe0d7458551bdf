/*
 * Turns the live progress into one JSON text and back again. Export reads the PlayerData fields
 * and the three catalogues held by Facade. Import works in two phases: it first parses, checks
 * ranges against the table Export also uses, and merges each skin list over its catalogue,
 * returning a refusal at the first fault found; only then does it write a backup and change
 * anything. The merged lists carry the result from the checks to the changes, and they are matched
 * to the catalogues by position, so their order must not be altered in between.
 */
#include "progress/ProgressTransfer.h"

#include <algorithm>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/Platform.h"
#include "progress/Config.h"
#include "progress/DataController.h"
#include "progress/Facade.h"
#include "progress/SkinBackground.h"
#include "progress/SkinCage.h"
#include "progress/SkinCat.h"
#include "progress/SkinStateFile.h"

using nlohmann::ordered_json;
using State = SkinStateFile::State;

namespace {

// The key is a reference, so it must name a string that outlives the table, as PlayerData's static
// keys do.
struct IntKey {
    const std::string& key;
    int lo, hi;
    bool required;
};

// Export and Import both walk this table, but a new key also needs its own line among Export's
// fields and a set call in Import, or it would be checked and never applied.
const std::vector<IntKey>& IntKeys() {
    static const std::vector<IntKey> keys = {
        {PlayerData::key_CurrentLevel, 1, PlayerData::kMaxLevel, true},
        {PlayerData::key_NumberUndo, 0, PlayerData::kMaxUndos, false},
        {PlayerData::key_SoundState, INT_MIN, INT_MAX, false},
        {PlayerData::key_MusicState, INT_MIN, INT_MAX, false},
        {PlayerData::key_VibrateState, INT_MIN, INT_MAX, false},
        {PlayerData::key_RemoveAds, INT_MIN, INT_MAX, false},
    };
    return keys;
}

// Formatting and parsing back gives the exported list the same shape as the saved skin file, with
// its property order kept by ordered_json.
template <class Entry>
ordered_json StatesOf(const std::vector<std::shared_ptr<Entry>>& catalogue) {
    return ordered_json::parse(SkinStateFile::Format(SkinStateFile::FromCatalogue<SkinCat>(catalogue)));
}

// The catalogue's states with the file's laid over them by Index: entries the file lacks keep
// what they have now, records of entries the game does not have are left out.
template <class Entry>
std::vector<State> Merge(const std::vector<std::shared_ptr<Entry>>& catalogue, const std::vector<State>& given) {
    // With catalogue entries 0, 1, 2 and file records 1 and 7, the result is 0 as it is now, 1
    // from the file and 2 as it is now; 7 is dropped.
    std::map<std::int32_t, State> byIndex;
    for (const State& s : given) byIndex[s.Index] = s;
    std::vector<State> out;
    for (const auto& e : catalogue) {
        auto it = byIndex.find(e->Index);
        out.push_back(it == byIndex.end() ? State{e->Index, e->isUnlocked, e->isUsed} : it->second);
    }
    return out;
}

// Pairs by position and does not compare Index, so the states must come from Merge on this same
// catalogue.
template <class Entry>
void Apply(std::vector<std::shared_ptr<Entry>>& catalogue, const std::vector<State>& states) {
    for (std::size_t i = 0; i < catalogue.size() && i < states.size(); ++i) {
        catalogue[i]->isUnlocked = states[i].isUnlocked;
        catalogue[i]->isUsed = states[i].isUsed;
    }
}

template <class Record>
std::vector<Record> Records(const std::vector<State>& states) {
    std::vector<Record> out;
    for (const State& s : states) out.push_back(Record{s.Index, s.isUnlocked, s.isUsed});
    return out;
}

std::size_t Owned(const std::vector<State>& states) {
    return static_cast<std::size_t>(std::count_if(states.begin(), states.end(), [](const State& s) { return s.isUnlocked; }));
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ProgressTransfer::Export() {
    Facade* f = Facade::Instance();
    ordered_json j;
    j["game"] = kGame;
    j["format"] = kFormat;
    j["version"] = engine::Application::version();
    // These stored values stand when there is no PlayerData. The level defaults to 1 because
    // Import refuses 0.
    for (const IntKey& k : IntKeys()) j[k.key] = engine::Prefs::GetInt(k.key, k.key == PlayerData::key_CurrentLevel ? 1 : 0);
    if (PlayerData* p = f->PlayerData) {  // the fields are the source of truth
        j[PlayerData::key_CurrentLevel] = p->CurrentLevel();
        j[PlayerData::key_NumberUndo] = p->NumberUndo();
        j[PlayerData::key_SoundState] = p->SoundState();
        j[PlayerData::key_MusicState] = p->MusicState();
        j[PlayerData::key_VibrateState] = p->VibrateState();
        j[PlayerData::key_RemoveAds] = p->RemoveAds();
    }
    j[Config::key_skin_cat] = StatesOf(f->_DataCats);
    j[Config::key_skin_cage] = StatesOf(f->_DataCages);
    j[Config::key_skin_background] = StatesOf(f->_DataBackgrounds);
    return j.dump(2) + "\n";
}

ProgressTransfer::Result ProgressTransfer::Import(const std::string& text) {
    auto refuse = [](std::string why) { return Result{false, std::move(why)}; };
    const std::string file = kFileName;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object() || j.value("game", "") != kGame) {
        return refuse("This is not a Cattery progress file. Choose the " + file + " that Export progress saved.");
    }
    if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<long long>() != kFormat) {
        return refuse("This progress file was made by another version of Cattery, which this one cannot read.");
    }
    std::map<std::string, int> values;
    for (const IntKey& k : IntKeys()) {
        if (!j.contains(k.key)) {
            if (k.required) return refuse("This progress file has no level in it.");
            continue;
        }
        const auto& v = j[k.key];
        // Compared as long long before the cast, so 3000000000 is refused instead of being
        // narrowed to some other int.
        if (!v.is_number_integer() || v.get<long long>() < k.lo || v.get<long long>() > k.hi) {
            return refuse("This progress file is damaged: its \"" + k.key + "\" is " + v.dump() + ".");
        }
        values[k.key] = static_cast<int>(v.get<long long>());
    }
    Facade* f = Facade::Instance();
    std::vector<State> lists[3];
    // The order is cats, cages, backgrounds; lists[0], lists[1] and lists[2] rely on it from here
    // on.
    const std::string names[3] = {Config::key_skin_cat, Config::key_skin_cage, Config::key_skin_background};
    for (int i = 0; i < 3; ++i) {
        if (!j.contains(names[i])) return refuse("This progress file is damaged: it has no " + names[i] + " list.");
        std::vector<State> given;
        std::string fault = SkinStateFile::Parse(j[names[i]].dump(), given);
        std::set<std::int32_t> seen;
        // Parse empties the list on a fault, so this loop cannot replace its message. Duplicates
        // must be caught before Merge, whose map would silently keep the last one.
        for (const State& s : given) {
            if (!seen.insert(s.Index).second) fault = "Index " + std::to_string(s.Index) + " is there twice";
        }
        if (!fault.empty()) return refuse("This progress file is damaged: its " + names[i] + " list " + fault + ".");
        lists[i] = i == 0 ? Merge(f->_DataCats, given) : i == 1 ? Merge(f->_DataCages, given) : Merge(f->_DataBackgrounds, given);
    }
    // The skins must make a board: what is in use is owned, one cage and one background in
    // use, one look of each cat.
    for (const auto& list : lists) {
        for (const State& s : list) {
            if (s.isUsed && !s.isUnlocked) return refuse("This progress file is damaged: it uses a skin it does not own.");
        }
    }
    auto used = [](const std::vector<State>& l) { return std::count_if(l.begin(), l.end(), [](const State& s) { return s.isUsed; }); };
    // Counts the merged list, not the file's own: if cage 0 is in use now and the file lists only
    // cage 2 as used, the count is 2 and the import is refused. An empty catalogue has nothing to
    // choose from and is let through.
    if ((!lists[1].empty() && used(lists[1]) != 1) || (!lists[2].empty() && used(lists[2]) != 1)) {
        return refuse("This progress file is damaged: it does not use exactly one cage and one background.");
    }
    std::map<std::int32_t, int> lookInUse;
    for (std::size_t i = 0; i < f->_DataCats.size(); ++i) {
        // Adding 0 still creates the entry, so a SkinID with no look in use is found below with a
        // count of 0.
        lookInUse[f->_DataCats[i]->SkinID] += lists[0][i].isUsed ? 1 : 0;
    }
    for (const auto& [id, n] : lookInUse) {
        if (n != 1) return refuse("This progress file is damaged: it does not use one look of each cat.");
    }

    // What the player had stays beside the game, as a file to import back.
    const std::string before = DataController::GetFilePath(kBeforeImport);
    // Must come before the setters and Apply, because Export reads the very fields and catalogues
    // they change.
    engine::Files::WriteAllText(before, Export());
    if (PlayerData* p = f->PlayerData) {
        // A key the file lacks is passed over and keeps its present value. The parameter type
        // picks the setter from each getter and setter pair of the same name. CurrentLevel's
        // setter also clears a won level that differs from the imported one.
        auto set = [&](const std::string& key, void (PlayerData::*setter)(int)) {
            if (auto it = values.find(key); it != values.end()) (p->*setter)(it->second);
        };
        set(PlayerData::key_CurrentLevel, &PlayerData::CurrentLevel);
        set(PlayerData::key_NumberUndo, &PlayerData::NumberUndo);
        set(PlayerData::key_SoundState, &PlayerData::SoundState);
        set(PlayerData::key_MusicState, &PlayerData::MusicState);
        set(PlayerData::key_VibrateState, &PlayerData::VibrateState);
        set(PlayerData::key_RemoveAds, &PlayerData::RemoveAds);
    }
    Apply(f->_DataCats, lists[0]);
    Apply(f->_DataCages, lists[1]);
    Apply(f->_DataBackgrounds, lists[2]);
    // Written from the same merged lists as the catalogues above, so entries the file did not
    // mention are saved too.
    SkinStateFile::Write(Config::key_skin_cat, Records<SkinCat>(lists[0]));
    SkinStateFile::Write(Config::key_skin_cage, Records<SkinCage>(lists[1]));
    SkinStateFile::Write(Config::key_skin_background, Records<SkinBackground>(lists[2]));
    engine::Log::Info("Progress imported; the progress before it is kept as " + before);
    // The level is a required key, so this lookup finds it. The counts cover all owned skins after
    // the merge, including those only the game had.
    return {true, "Restored level " + std::to_string(values[PlayerData::key_CurrentLevel]) + " with " +
                      Plural(Owned(lists[0]), "cat", "cats") + ", " + Plural(Owned(lists[1]), "cage", "cages") + " and " +
                      Plural(Owned(lists[2]), "background", "backgrounds") + ". What you had before is kept as " +
                      kBeforeImport + " in the game's folder."};
}
