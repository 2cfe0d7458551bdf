/*
 * Brings up the game's long-lived objects and keeps the in-memory skin catalogues in step with the
 * saved skin state. Awake prepares the data: it clears leftovers of an earlier installation, makes
 * the player data, then loads each catalogue and merges the saved flags into its entries. Start
 * builds on that result, making the screens, the move engine and the object pool, and showing the
 * background in use. Queries such as SortDataCat and UsedSkinCage work on the merged entries in
 * memory, while the GetAllUsed methods read the state files again.
 */
#include "progress/Facade.h"

#include <algorithm>
#include <map>
#include <set>

#include "ads/FirebaseManager.h"
#include "board/CageController.h"  // before the move engine, whose history holds cages
#include "board/GameManager.h"
#include "common/ObjectPooling.h"
#include "progress/Config.h"
#include "progress/DataController.h"
#include "progress/ScreenStart.h"
#include "progress/SkinStateFile.h"

using engine::Files;
using engine::Log;

namespace {

// Saved records carry their Index: when the Indexes are distinct, each record goes to the
// catalogue entry of its Index, so a catalogue that gained, lost or reordered entries keeps
// every skin with its owner; a file without distinct Indexes merges by position. Records of
// entries no longer in the catalogue stay in the file (updates keep what they do not change).
template <class Record, class Entry>
void MergeSavedState(const std::string& fileName, std::vector<std::shared_ptr<Entry>>& catalogue) {
    std::vector<Record> saved;
    // Only a successful read merges. Any other status falls through to the write at the end, which
    // creates the file from the catalogue's own flags.
    if (SkinStateFile::Read(fileName, saved) == SkinStateFile::Status::Read) {
        std::map<std::int32_t, Entry*> byIndex;
        // The raw pointers stay valid because the catalogue holds its entries for the whole call.
        // If an Index occurred twice, emplace would keep the first entry.
        for (const auto& e : catalogue) byIndex.emplace(e->Index, e.get());
        std::set<std::int32_t> seen;
        // insert reports false for an Index already seen, so saved Indexes 0, 2, 2 make this false
        // and the merge goes by position.
        bool distinct = std::all_of(saved.begin(), saved.end(), [&](const Record& r) { return seen.insert(r.Index).second; });
        std::size_t unmatched = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            Entry* entry = nullptr;
            if (distinct) {
                // With distinct saved Indexes 0, 1, 2 and a catalogue of 2, 0, the records for 0
                // and 2 find their entries wherever they stand, and the record for 1 counts as
                // unmatched.
                auto it = byIndex.find(saved[i].Index);
                entry = it == byIndex.end() ? nullptr : it->second;
            } else if (i < catalogue.size()) {
                entry = catalogue[i].get();
            }
            if (!entry) {
                ++unmatched;
                continue;
            }
            // Just the two flags come from the file; everything else stays as the catalogue has
            // it. Entries without a saved record keep the catalogue's flags.
            entry->isUnlocked = saved[i].isUnlocked;
            entry->isUsed = saved[i].isUsed;
        }
        if (unmatched > 0) {
            Log::Warning(fileName + " holds " + std::to_string(saved.size()) + " records for a catalogue of " +
                         std::to_string(catalogue.size()) + "; " + std::to_string(unmatched) +
                         " of entries not in the catalogue are kept in the file");
        }
        // Leaving here skips the write below, which would replace the file and lose the unmatched
        // records.
        return;
    }
    SkinStateFile::Write(fileName, SkinStateFile::FromCatalogue<Record>(catalogue));
}

// Works from the file and not from the catalogue, so a flag changed only in memory does not show
// here until it is written.
template <class Record>
std::vector<Record> UsedRecords(const std::string& fileName) {
    std::vector<Record> saved;
    if (SkinStateFile::Read(fileName, saved) == SkinStateFile::Status::Missing) Log::Warning("File not found!");
    std::erase_if(saved, [](const Record& r) { return !r.isUsed; });
    return saved;
}

// With several used entries the earliest in catalogue order wins; an empty list or one with none
// in use gives null.
template <class Entry>
std::shared_ptr<Entry> FirstUsed(const std::vector<std::shared_ptr<Entry>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [](const auto& e) { return e->isUsed; });
    return it == list.end() ? nullptr : *it;
}

}  // namespace

void Facade::Awake() {
    engine::Application::SetTargetFrameRate(60);
    MonoSingleton<Facade>::Awake();
    // A second instance stops here, before it can move state files, make another player data
    // object or repeat the fetches.
    if (IsDuplicate()) return;
    // Must run before the fetches: they read the files this may move aside, and write new ones
    // where none are left.
    ClearData();
    engine::Node* node = engine::Node::Create("PlayerData");
    PlayerData = node->AddComponent<::PlayerData>();
    FetchSkinCat();
    FetchSkinCage();
    FetchSkinBackground();
    // Runs after all three fetches because it checks the merged flags and compares backgrounds
    // with cages.
    WarnAboutSkinRules();
    FirebaseManager::LogEvent(FirebaseManager::m_open_app);
}

void Facade::Start() {
    std::shared_ptr<const ScreenStart> screens = engine::Resources::Load<ScreenStart>("ScreenStart");
    if (screens) screens->MakeScreens();
    if (const engine::Template* t = engine::Resources::LoadTemplate("GameManager")) {
        if (engine::Node* n = engine::Resources::Instantiate(t)) {
            // Keeps the move engine alive when another scene is loaded.
            n->DontDestroyOnLoad();
            GameManager = n->GetComponent<::GameManager>();
        }
    }
    if (!GameManager) Log::Error("The move engine's template \"GameManager\" is missing");
    if (!engine::Resources::Instantiate("ObjectPooling")) Log::Error("The object pool's template \"ObjectPooling\" is missing");
    // Relies on the flags merged in Awake. With no background in use, or no screens, nothing is
    // shown.
    if (BackgroundEntry bg = UsedSkinBackground(); bg && screens) screens->ShowBackground(bg->spriteMain);
}

void Facade::ClearData() {
    if (engine::Prefs::HasKey(::PlayerData::key_BundleVersion)) return;
    // Only a store with no trace at all (no store, no last good copy, nothing kept aside) is a
    // new installation; one that exists but cannot be read keeps the skin files (the store
    // said so already).
    if (engine::Prefs::Found() != engine::PrefStore::Found::Absent) return;
    std::string paths[] = {DataController::GetFilePath(Config::key_skin_cat),
                           DataController::GetFilePath(Config::key_skin_cage),
                           DataController::GetFilePath(Config::key_skin_background)};
    Log::Error("paths: " + paths[0]);
    // Files of an earlier installation are moved out of the way, never deleted: whatever
    // emptied the store may have been a mistake.
    for (const auto& p : paths) {
        // The state file and its last good copy are checked separately, since either can exist
        // without the other.
        for (const std::string& file : {p, p + SkinStateFile::kLastGoodSuffix}) {
            if (Files::KindOf(file) == Files::Kind::Missing) continue;
            if (auto kept = Files::KeepAside(file)) Log::Warning("A new installation: " + file + " is kept as " + *kept);
        }
    }
}

void Facade::FetchSkinCat() {
    // Copies the list of pointers, not the records, so the merge below changes the same entries
    // that the loaded catalogue holds.
    _DataCats = SkinCatConfig::Load("SkinCat")->dataList;
    MergeSavedState<SkinCat>(Config::key_skin_cat, _DataCats);
}

void Facade::FetchSkinCage() {
    _DataCages = SkinCageConfig::Load("SkinCage")->dataList;
    MergeSavedState<SkinCage>(Config::key_skin_cage, _DataCages);
}

void Facade::FetchSkinBackground() {
    _DataBackgrounds = SkinBackgroundConfig::Load("SkinBackground")->dataList;
    MergeSavedState<SkinBackground>(Config::key_skin_background, _DataBackgrounds);
}

std::vector<SkinCat> Facade::GetAllUsedSkinCat() const { return UsedRecords<SkinCat>(Config::key_skin_cat); }
std::vector<SkinCage> Facade::GetAllUsedSkinCage() const { return UsedRecords<SkinCage>(Config::key_skin_cage); }
std::vector<SkinBackground> Facade::GetAllUsedSkinBg() const {
    return UsedRecords<SkinBackground>(Config::key_skin_background);
}

std::vector<Facade::CatEntry> Facade::SortDataCat() const {
    if (_DataCats.empty()) return {};
    // Without player data the level counts as 1.
    const int level = PlayerData ? PlayerData->CurrentLevel() : 1;
    using Test = bool (*)(const SkinCatConfig::Data&, int);
    // The order of the tests matters, as an entry goes to the first group it matches. At level 5,
    // a locked, unused skin with LevelUnLock 3 is claimable and one with 5 is not yet reached; an
    // owned, unused skin with 8 also matches the last test but is listed as owned. Every
    // combination of flags and level matches at least one test, so no entry is dropped.
    const Test groups[] = {
        [](const SkinCatConfig::Data& d, int L) { return d.LevelUnLock < L && !d.isUnlocked; },  // claimable
        [](const SkinCatConfig::Data& d, int) { return d.isUsed; },                            // in use
        [](const SkinCatConfig::Data& d, int) { return d.isUnlocked && !d.isUsed; },           // owned
        [](const SkinCatConfig::Data& d, int L) { return d.LevelUnLock >= L; },                 // not yet reached
    };
    std::vector<CatEntry> out;
    std::vector<bool> placed(_DataCats.size(), false);
    // One pass over the catalogue per group keeps catalogue order inside each group.
    for (Test test : groups) {
        for (std::size_t i = 0; i < _DataCats.size(); ++i) {
            if (!placed[i] && test(*_DataCats[i], level)) {
                placed[i] = true;
                out.push_back(_DataCats[i]);
            }
        }
    }
    return out;
}

Facade::CageEntry Facade::UsedSkinCage() const { return FirstUsed(_DataCages); }
Facade::BackgroundEntry Facade::UsedSkinBackground() const { return FirstUsed(_DataBackgrounds); }

void Facade::Vibrate() const {
    if (PlayerData && PlayerData->VibrateState() == 1) engine::Haptics::Vibrate();
}

void Facade::VibrateCat() const {
    if (PlayerData && PlayerData->VibrateState() == 1) engine::Haptics::LightImpact();
}

void Facade::WarnAboutSkinRules() const {
    auto countUsed = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& e) { return e->isUsed; });
    };
    // An empty catalogue is skipped, as its count of zero would always warn.
    if (!_DataCages.empty() && countUsed(_DataCages) != 1) {
        Log::Warning("SkinCage: " + std::to_string(countUsed(_DataCages)) + " cage skins in use; exactly one is expected");
    }
    if (!_DataBackgrounds.empty() && countUsed(_DataBackgrounds) != 1) {
        Log::Warning("SkinBackground: " + std::to_string(countUsed(_DataBackgrounds)) +
                     " backgrounds in use; exactly one is expected");
    }
    for (const auto& bg : _DataBackgrounds) {
        // Checked in one direction: a cage skin without a background of its Index gives no
        // warning.
        bool paired = std::any_of(_DataCages.begin(), _DataCages.end(), [&](const auto& c) { return c->Index == bg->Index; });
        if (!paired) Log::Warning("SkinBackground: Index " + std::to_string(bg->Index) + " has no cage skin of its Index");
    }
    std::map<std::int32_t, std::vector<const SkinCatConfig::Data*>> groups;
    for (const auto& c : _DataCats) groups[c->SkinID].push_back(c.get());
    for (const auto& [id, members] : groups) {
        long used = std::count_if(members.begin(), members.end(), [](const auto* d) { return d->isUsed; });
        // The size test comes first, so members[1] is read only when it exists. Two entries of
        // different kinds that are both in use still warn, because used is then 2.
        bool pair = members.size() == 2 && members[0]->TYPE_CAT != members[1]->TYPE_CAT;
        if (!pair || used != 1) {
            Log::Warning("SkinCat: SkinID " + std::to_string(id) + " has " + std::to_string(members.size()) +
                         " entries with " + std::to_string(used) +
                         " in use; two of different kinds, one in use, are expected");
        }
    }
    // These limits only warn; the lists keep all their entries.
    if (_DataCats.size() > 27) Log::Warning("SkinCat: the shop has room for 27 cat skins");
    if (_DataCages.size() > 9) Log::Warning("SkinCage: the shop has room for 9 cage skins");
    if (_DataBackgrounds.size() > 9) Log::Warning("SkinBackground: the shop has room for 9 backgrounds");
}
