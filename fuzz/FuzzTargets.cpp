/*
 * Feeds one arbitrary byte string to a reader of the game's files, or to the editor's step field,
 * and checks the outcome against rules worked out apart from the code under test. A body copies
 * the bytes into a string, makes a FuzzSandbox, puts the input where the reader looks, runs the
 * reader and compares values, files and error lines. Checks report through Expect to one
 * replaceable handler that all bodies share. Error lines are counted from the log, so a body that
 * judges several steps clears the log between them. A table at the end gives each body a name by
 * which a driver finds and runs it.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "FuzzSandbox.h"
#include "board/LevelLoader.h"
#include "common/SingletonStatics.h"
#include "content/EditorBoot.h"
#include "editor/pfb_MapMaker.h"
#include "services/EventLogFile.h"
#include "progress/DataController.h"
#include "progress/Facade.h"
#include "progress/SkinBackgroundConfig.h"
#include "progress/SkinCageConfig.h"
#include "progress/SkinCat.h"
#include "progress/SkinCatConfig.h"
#include "progress/SkinStateFile.h"

using engine::Files;
using engine::Log;
using engine::LogLevel;

namespace fuzz {
namespace {

// The message is flushed first because abort does not promise to flush open streams.
void AbortOnFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Never null: it starts as the default, and SetFailureHandler puts the default back when given
// null. Expect can therefore call it without a test.
FailureHandler g_onFailure = AbortOnFailure;

// Does not end the body by itself: if the handler returns, the lines after the failed check still
// run. The message is built on every call, also when the check holds, so an expensive one slows
// every input.
void Expect(bool ok, const std::string& what) {
    if (!ok) g_onFailure(what);
}

// An empty input may come with a null pointer, which must not reach the string constructor. The
// length is passed on, so zero bytes inside the input are kept.
std::string Text(const std::uint8_t* data, std::size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// The counts run on until Log::Clear, so a body that wants only the lines of a later step has to
// clear first.
std::size_t Errors(std::string_view naming = {}) { return Log::Count(LogLevel::Error, naming); }

// ---- level files

constexpr int kLevel = 7;  // no fallback level (10 to 49) starts with its digits

// Both walls need at least one cage, but one cat anywhere on the two is enough. A seat of kind
// NULL_ is empty and does not count as a cat, so a level made only of such seats fails the last
// check.
void ExpectBuildable(const LevelConfig::Data& d) {
    bool anyCat = false;
    for (const Wall* w : {&d.LEFT_WALL, &d.RIGHT_WALL}) {
        Expect(!w->listCages.empty(), "a read level has a wall without cages");
        for (const Cage& c : w->listCages) {
            Expect(c.listCats.size() <= 4, "a read level has a cage with more than four seats");
            for (const Cat& cat : c.listCats) anyCat = anyCat || cat._type != TYPE_CAT::NULL_;
        }
    }
    Expect(anyCat, "a read level holds no cat");
}

}  // namespace
}  // namespace fuzz

using namespace fuzz;

// Works out for itself whether the file should be accepted, with Parse and then Unwinnable, and
// holds Load to that answer. `loaded.path` tells which file the loader really used: the input's
// own path means accepted, any other means refused. For a level that parses, `why` holds
// Unwinnable's reason and is empty when the level can be won.
int FuzzLevelReader(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    const std::string self = LevelLoader::ResourcePath(kLevel);
    FuzzSandbox box("level_reader");
    // Every fallback level is playable, so a refused file shows as a level from 10 to 49.
    if (!box.HasAsset(LevelLoader::ResourcePath(LevelLoader::kFallbackEnd - 1) + ".json")) {
        // The assets folder outlives the sandbox, so the fallback files are written once per
        // process. The loop goes upwards, so finding the last file shows that an earlier run
        // reached the end.
        const std::string fallback = LevelLoader::ToJson(LevelLoader::BuiltInLevel());
        for (int n = LevelLoader::kFallbackFirst; n < LevelLoader::kFallbackEnd; ++n) {
            box.WriteAsset(LevelLoader::ResourcePath(n) + ".json", fallback);
        }
    }
    // Replaces the file that the previous input left in the kept assets folder.
    box.WriteAsset(self + ".json", text);

    LevelLoader::Loaded loaded = LevelLoader::Load(kLevel);
    // Counted before Parse is called below, so a line logged by that second reading is not put
    // down to the loader. The space after the path keeps a longer name with the same beginning,
    // such as Level_70, from passing for Level_7.
    const std::size_t errors = Errors(), naming = Errors(self + " ");
    std::string why;
    std::optional<LevelConfig::Data> parsed = LevelLoader::Parse(text, &why);
    // A level that reads but cannot be won is damaged too.
    if (parsed) why = LevelLoader::Unwinnable(*parsed);
    if (loaded.path == self) {
        Expect(parsed.has_value(), "the loader took a level that the parser refuses: " + why);
        Expect(why.empty(), "the loader took a level that cannot be won: " + why);
        Expect(errors == 0, "a level that was read logged an error");
        // Comparing both copies with a separate parse also catches a loader that alters a level
        // after reading it.
        Expect(loaded.CurrentData == *parsed && loaded.ConvertedData == *parsed, "the two copies of a level differ");
        ExpectBuildable(loaded.CurrentData);
        // Both layouts have to read back, the indented one and the compact one.
        for (bool indented : {true, false}) {
            auto again = LevelLoader::Parse(LevelLoader::ToJson(loaded.CurrentData, indented));
            Expect(again && *again == loaded.CurrentData, "a read level's written form reads back differently");
        }
    } else {
        Expect(!parsed.has_value() || !why.empty(), "the loader refused a level that reads and can be won");
        Expect(!why.empty(), "a refused level gives no reason");
        // Both counts must be one, so the only error line is the one naming the refused file; a
        // further error about the fallback would fail here.
        Expect(errors == 1 && naming == 1, "a refused level gives " + std::to_string(errors) + " error line(s), " +
                                               std::to_string(naming) + " naming its file");
        // Any level of the fallback range will do; which one the loader picks is left open.
        bool fallback = false;
        for (int n = LevelLoader::kFallbackFirst; n < LevelLoader::kFallbackEnd; ++n) {
            fallback = fallback || loaded.path == LevelLoader::ResourcePath(n);
        }
        Expect(fallback, "a refused level is replaced by " + loaded.path + ", not a level from 10 to 49");
        ExpectBuildable(loaded.CurrentData);
    }
    return 0;
}

// ---- skin state files

int FuzzSkinStateReader(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    FuzzSandbox box("skin_state_reader");
    const std::string name = "Skin_Cat";
    const std::string path = DataController::GetFilePath(name);
    // A failed write is reported at once, since the checks below would otherwise blame the reader
    // for it.
    Expect(Files::WriteAllText(path, text), "could not write the input");

    std::vector<SkinCat> records;
    const SkinStateFile::Status status = SkinStateFile::Read(name, records);
    if (status == SkinStateFile::Status::Read) {
        Expect(Errors() == 0, "a state file that was read logged an error");
        Expect(Files::Exists(path), "a state file that was read is gone");
        std::vector<SkinCat> again;
        // From here on the file holds the written form of the records instead of the input, and
        // the shop update below starts from that.
        Expect(SkinStateFile::Write(name, records), "could not write the records back");
        Expect(SkinStateFile::Read(name, again) == SkinStateFile::Status::Read && again == records,
               "read records' written form reads back differently");
    } else {
        // The file was written just above, so "missing" is no valid answer: whatever is not read
        // must be reported as damaged.
        Expect(status == SkinStateFile::Status::Damaged, "a state file that exists reads as missing");
        Expect(records.empty(), "a damaged state file gave records");
        Expect(Errors() == 1 && Errors(path) == 1, "a damaged state file gives not exactly one error naming it");
        Expect(!Files::Exists(path), "a damaged state file stays in place");
        Expect(Files::ReadAllText(path + ".bad") == text, "a damaged state file is not kept aside as it was");
    }

    // The shop's save of one entry, over whatever the file held.
    std::vector<std::shared_ptr<SkinCatConfig::Data>> catalogue;
    for (int i = 0; i < 3; ++i) {
        catalogue.push_back(std::make_shared<SkinCatConfig::Data>());
        catalogue.back()->Index = i;
    }
    // Only entry 1 is owned and in use, so its change stands out from its two neighbours.
    catalogue[1]->isUnlocked = catalogue[1]->isUsed = true;
    // Drops the error line that a damaged input has rightly caused, so that the next count covers
    // the update alone.
    Log::Clear();
    Expect(SkinStateFile::Update<SkinCat>(name, catalogue, *catalogue[1]), "a shop update failed");
    Expect(Errors() == 0, "a shop update logged an error");
    std::vector<SkinCat> after;
    Expect(SkinStateFile::Read(name, after) == SkinStateFile::Status::Read, "a shop update left a damaged file");
    Expect(Files::ReadAllText(path) == SkinStateFile::Format(after), "a shop update left a file not in the written form");
    // Finds the first record with Index 1. Should the input repeat that Index, only this one may
    // have been changed.
    auto match = std::find_if(after.begin(), after.end(), [](const SkinCat& s) { return s.Index == 1; });
    Expect(match != after.end() && match->isUnlocked && match->isUsed, "a shop update lost its change");
    Expect(after.size() >= records.size(), "a shop update dropped records");
    // Compares by position, so the update has to keep the order of the old records as well as
    // their values. New records can only follow them. With old Index values 5, 1, 1 the first and
    // third must be untouched, and only the second may differ.
    for (std::size_t i = 0; i < records.size() && i < after.size(); ++i) {
        Expect(&after[i] == &*match || after[i] == records[i], "a shop update changed a record it was not given");
    }
    // After a damaged file nothing of the input may survive, so the whole result is known: the
    // catalogue's three entries with the change to entry 1.
    if (status != SkinStateFile::Status::Read) {
        Expect(after == std::vector<SkinCat>{{0, false, false}, {1, true, true}, {2, false, false}},
               "a shop update over a damaged file does not start from the catalogue");
    }
    return 0;
}

// ---- a whole data folder

namespace fuzz {
namespace {

// What stands in a data file's place before the start. Count is no kind but the divisor in Decode,
// so adding a kind changes what existing inputs mean: byte 8 gives 8 % 6 = 2, Directory, but with
// seven kinds it would give 1, Absent.
enum class Kind { Content, Absent, Directory, Link, Fifo, Huge, Count };

// The input: five mode bytes, then the five contents, separated by "\xff--\xff".
struct Folder {
    // Zero is Content, so a file whose mode byte is missing from a short input counts as content,
    // with empty text.
    Kind kind[5] = {};
    std::string content[5];
};

// Accepts any byte string, however short. The two bytes 0 and 1 give Content and Absent, the other
// three kinds stay Content, and all five texts are empty.
Folder Decode(const std::string& text) {
    Folder f;
    const std::string sep = "\xff--\xff";
    std::size_t at = std::min<std::size_t>(text.size(), 5);
    for (std::size_t i = 0; i < at; ++i) {
        // Where char is signed, a byte above 127 would give a negative remainder and no valid
        // kind. Through unsigned char, 0xff becomes 255 % 6 = 3, Link.
        f.kind[i] = static_cast<Kind>(static_cast<unsigned char>(text[i]) % static_cast<int>(Kind::Count));
    }
    // `at` may equal the size, which gives one last empty text; one past the size marks the end.
    // Without that test substr would throw for a start beyond the text. Anything after a fifth
    // separator is ignored.
    for (int i = 0; i < 5 && at <= text.size(); ++i) {
        std::size_t end = text.find(sep, at);
        f.content[i] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + sep.size();
    }
    return f;
}

// Entries are numbered from 1 and the first is owned and used. The cat catalogue is built by hand
// in FuzzDataFolder instead, because its entries also need a kind and count from 0.
template <class Config>
void Catalogue(engine::Engine& e, const char* name, int entries) {
    auto config = std::make_shared<Config>();
    for (int i = 0; i < entries; ++i) {
        auto d = std::make_shared<typename Config::Data>();
        d->Index = i + 1;
        d->isUnlocked = d->isUsed = i == 0;
        config->dataList.push_back(d);
    }
    e.resources().RegisterAsset<Config>(name, config);
}

}  // namespace
}  // namespace fuzz

// The order of the steps matters: the folder is filled, the catalogues are registered, the store
// is reopened and the log cleared, and only then is the Facade created, which is the start being
// checked. Afterwards each of the five places is examined, then the level and undo count, and last
// the cat records.
int FuzzDataFolder(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const Folder in = Decode(Text(data, size));
    const char* names[5] = {"prefs.json", "Skin_Cat", "Skin_Cage", "Skin_Background", "analytics.jsonl"};
    // A marker text: finding it in a data file afterwards shows that a link was followed and its
    // target copied in.
    const std::string secret = "not-ours:x:0:0";
    SingletonStatics::ResetAll();
    FuzzSandbox box("data_folder");
    const std::string dir = box.dataDir();
    const std::string outside = box.assetsDir() + "/outside";
    // Written anew for each input, because the assets folder is kept while the data folder is
    // emptied.
    Expect(Files::WriteAllText(outside, secret), "could not write the outside file");
    for (int i = 0; i < 5; ++i) {
        const std::string path = dir + "/" + names[i];
        std::error_code ec;
        switch (in.kind[i]) {
            case Kind::Content: Files::WriteAllText(path, in.content[i]); break;
            case Kind::Absent: break;
            // The inner folder keeps this one from being empty, so a plain remove cannot clear it
            // out of the way.
            case Kind::Directory: fs::create_directories(path + "/inside", ec); break;
            case Kind::Link: fs::create_symlink(outside, path, ec); break;
            // Opening a FIFO for reading normally blocks until a writer comes, so a start that
            // opened it without looking at its kind would hang.
            case Kind::Fifo: ::mkfifo(path.c_str(), 0644); break;
            // Adds 3 MiB of spaces. JSON allows white space at its end, so sound content stays
            // sound and only its size is left as a reason to refuse it.
            case Kind::Huge: Files::WriteAllText(path, in.content[i] + std::string(3u << 20, ' ')); break;
            case Kind::Count: break;
        }
    }
    // Two cats of one kind group, two cages, two backgrounds: the first of each owned and used.
    {
        auto cats = std::make_shared<SkinCatConfig>();
        for (int i = 0; i < 2; ++i) {
            auto d = std::make_shared<SkinCatConfig::Data>();
            d->Index = i;
            d->TYPE_CAT = i == 0 ? TYPE_CAT::PINK : TYPE_CAT::PINK_BURGER;
            d->isUnlocked = d->isUsed = i == 0;
            cats->dataList.push_back(d);
        }
        box.engine().resources().RegisterAsset<SkinCatConfig>("SkinCat", cats);
    }
    Catalogue<SkinCageConfig>(box.engine(), "SkinCage", 2);
    Catalogue<SkinBackgroundConfig>(box.engine(), "SkinBackground", 2);
    // The sandbox opened the store before the folder was filled: open it again, as a start does.
    box.engine().prefs().Reload();
    Log::Clear();

    Facade* f = engine::Node::Create("Facade")->AddComponent<Facade>();
    engine::EventLogFile(dir + "/" + names[4]).Append(R"({"service":"analytics","name":"open_app"})");

    for (int i = 0; i < 5; ++i) {
        const std::string path = dir + "/" + names[i];
        // The first-install clearing's own "paths: " line names the cat file as well.
        Expect(Errors(path) - Errors("paths: " + path) <= 1, std::string(names[i]) + " gives more than one error line");
        // A place that held nothing may still hold nothing after the start, so the remaining
        // checks are only for places that were filled.
        if (in.kind[i] == Kind::Absent) continue;
        Expect(Files::KindOf(path) == Files::Kind::Regular, std::string(names[i]) + " is no regular file after the start");
        // With no store at all the start is a new installation, which deletes skin files.
        const bool cleared = in.kind[0] == Kind::Absent && i >= 1 && i <= 3;
        // Plain content may be read and used where it stands, so it need not leave a ".bad" file;
        // every other kind must, unless the first-install clearing deleted it.
        if (in.kind[i] != Kind::Content && !cleared) {
            Expect(Files::KindOf(path + ".bad") != Files::Kind::Missing,
                   std::string(names[i]) + ": what stood in its place was not kept aside");
        }
        // (Unless the input itself wrote that text there.)
        Expect(in.content[i].find(secret) != std::string::npos ||
                   Files::ReadAllText(path).value_or("").find(secret) == std::string::npos,
               std::string(names[i]) + " holds the text of a file it linked to");
    }
    Expect(Files::ReadAllText(outside) == secret, "a linked file outside the folder was changed");
    const int level = f->PlayerData->CurrentLevel();
    Expect(level >= 1 && level <= PlayerData::kMaxLevel, "the level is out of bounds: " + std::to_string(level));
    Expect(f->PlayerData->NumberUndo() >= 0, "the undo count is negative");
    // With exceptions off, bad text gives a discarded value, which is no object, so the comparison
    // of levels is skipped.
    nlohmann::json store = nlohmann::json::parse(in.content[0], nullptr, false);
    if (in.kind[0] == Kind::Content && store.is_object() && store.contains("CurrentLevel") &&
        store["CurrentLevel"].is_number_integer()) {
        // Read as 64 bits so that a large number is not cut down into the valid range: 4294967297
        // would become 1 in 32 bits and look like a sound level.
        const auto stored = store["CurrentLevel"].get<long long>();
        if (stored >= 1 && stored <= PlayerData::kMaxLevel) {
            Expect(level == stored, "a sound store's level " + std::to_string(stored) + " became " + std::to_string(level));
        }
    }
    // A store that exists in any form is no new installation: sound skin files are merged.
    std::vector<SkinCat> saved;
    nlohmann::json cats = nlohmann::json::parse(in.content[1], nullptr, false);
    if (in.kind[0] != Kind::Absent && in.kind[1] == Kind::Content && cats.is_array() && !cats.empty()) {
        // The start may have rewritten the cat file, so the original text is read again from a
        // file of its own. The game's own reader decides whether it is sound.
        Files::WriteAllText(dir + "/probe", in.content[1]);
        if (SkinStateFile::Read("probe", saved) == SkinStateFile::Status::Read) {
            std::set<int> seen;
            // When two records share an Index it is open which of them should win, so the merge is
            // checked only if all differ. A record whose Index is not in the catalogue is passed
            // over.
            bool distinct = std::all_of(saved.begin(), saved.end(), [&](const SkinCat& r) { return seen.insert(r.Index).second; });
            for (const SkinCat& r : saved) {
                for (const auto& e : f->_DataCats) {
                    if (distinct && e->Index == r.Index) {
                        Expect(e->isUnlocked == r.isUnlocked && e->isUsed == r.isUsed,
                               "a sound cat skin file was not merged (cleared as if newly installed?)");
                    }
                }
            }
        }
    }
    return 0;
}

// ---- preference store

int FuzzPrefStoreReader(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    FuzzSandbox box("pref_store_reader");
    const std::string path = Files::Join(box.dataDir(), "fuzz-prefs.json");
    Expect(Files::WriteAllText(path, text), "could not write the input");

    engine::PrefStore store(path);
    // The data folder is emptied for each input, so a ".bad" file here can only come from this one
    // and marks it as refused.
    if (Files::Exists(path + ".bad")) {
        Expect(store.KeyCount() == 0, "a damaged preference file gave values");
        Expect(Errors() == 1 && Errors(path) == 1, "a damaged preference file gives not exactly one error naming it");
        Expect(!Files::Exists(path), "a damaged preference file stays in place");
        Expect(Files::ReadAllText(path + ".bad") == text, "a damaged preference file is not kept aside as it was");
    } else {
        Expect(Errors() == 0, "a preference file that was read logged an error");
    }

    // Forgets the error of a damaged input, so that only the saving and reopening are judged
    // below.
    Log::Clear();
    store.SetInt("CurrentLevel", 42);
    store.SetString("BundleVersion", "1.0.0");
    Expect(Errors() == 0, "saving the preferences logged an error");
    // Opened while the first store is still alive, so the values must already be on disk and
    // cannot wait for its destructor.
    engine::PrefStore reopened(path);
    Expect(Errors() == 0, "the saved preferences read back as damaged");
    // The input may bring keys of its own, so the count is compared with the first store's and not
    // with a fixed number.
    Expect(reopened.KeyCount() == store.KeyCount(), "a reopened store has " + std::to_string(reopened.KeyCount()) +
                                                        " keys, not " + std::to_string(store.KeyCount()));
    Expect(reopened.GetInt("CurrentLevel", 0) == 42 && reopened.GetString("BundleVersion") == "1.0.0",
           "the values set did not survive a reopen");
    return 0;
}

// ---- skin catalogues

namespace {

// The length of the input's "dataList", when it has one that is a list.
std::optional<std::size_t> ListLength(const std::string& text) {
    // Reads the raw JSON without the catalogue reader, to have a count to hold it to. No value
    // means there is no list at all, while 0 means an empty one.
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("dataList");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    return it->size();
}

// An empty catalogue passes for any input, with or without an error line. One with entries must be
// complete: if the list has three and the catalogue two, the check fails, so bad entries may not
// be dropped quietly.
template <class Config, class CheckEntry>
void CheckCatalogue(const char* resource, std::optional<std::size_t> listLength, CheckEntry checkEntry) {
    // The three catalogues are checked one after another in one engine, so each starts with a
    // clean count.
    Log::Clear();
    std::shared_ptr<const Config> config = Config::Load(resource);
    const std::string what = std::string("catalogue ") + resource;
    Expect(config != nullptr, what + " is null");
    const std::size_t errors = Errors(std::string("Skin catalogue ") + resource + " ");
    if (config->dataList.empty()) {
        Expect(errors <= 1, what + " gives more than one error line");
    } else {
        Expect(errors == 0, what + " has entries and an error line");
        Expect(listLength && *listLength == config->dataList.size(), what + " does not hold every entry of its list");
    }
    std::set<std::int32_t> seen;
    for (const auto& entry : config->dataList) {
        Expect(entry != nullptr, what + " holds a null entry");
        Expect(seen.insert(entry->Index).second, what + " repeats Index " + std::to_string(entry->Index));
        checkEntry(*entry);
    }
    // Compares the pointers, so a second copy with equal contents would not do.
    Expect(Config::Load(resource) == config, what + " is not shared between loads");
}

}  // namespace

int FuzzCatalogueReader(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    FuzzSandbox box("catalogue_reader");
    for (const char* name : {"SkinCat.json", "SkinCage.json", "SkinBackground.json"}) box.WriteAsset(name, text);
    const auto length = ListLength(text);

    CheckCatalogue<SkinCatConfig>("SkinCat", length, [](const SkinCatConfig::Data& d) {
        // An enum can hold a number without a declared name, so the kind is looked up among the
        // declared values. NULL_ has to be ruled out separately.
        const auto& kinds = EnumTraits<TYPE_CAT>::values;
        Expect(std::find(kinds.begin(), kinds.end(), d.TYPE_CAT) != kinds.end(), "a cat skin of an undeclared kind");
        Expect(d.TYPE_CAT != TYPE_CAT::NULL_, "a cat skin of the empty-seat kind");
    });
    CheckCatalogue<SkinCageConfig>("SkinCage", length, [](const SkinCageConfig::Data& d) {
        const engine::Vec2 o = d.verticalPillar.OffsetByFirstCage;
        Expect(std::isfinite(o.x) && std::isfinite(o.y), "a cage skin with a pillar offset that is not finite");
    });
    CheckCatalogue<SkinBackgroundConfig>("SkinBackground", length, [](const SkinBackgroundConfig::Data&) {});
    return 0;
}

// ---- the editor's step field

namespace {

// The rule written out on its own: an optional sign, then decimal digits only, in 32 bits.
std::optional<int> WholeNumber(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Refuses the empty text and a sign with nothing after it.
    if (i == t.size()) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
        // Stopping here keeps `v` small enough that the next step cannot overflow. The limit is
        // one above the largest int so that "-2147483648" gets through; the same digits without
        // the minus are refused after the loop.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

int FuzzStepField(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    FuzzSandbox box("step_field");
    // As many kinds as cages: the editor logs that and builds no board, but its field is
    // wired as always, and without the board's pictures an input runs many times faster.
    EditorOptions noBoard;
    noBoard.NumberCage = noBoard.NumberCat = 1;
    pfb_MapMaker* editor = BootEditor(noBoard);
    Expect(editor && editor->StepNumberField, "the editor has no step field");
    engine::TextInput& field = *editor->StepNumberField;
    // Makes one change and compares the step count with the text the field then holds, not with
    // what was sent. The old count is taken first because text that is no number must leave it
    // alone: typing "1" gives 1, and the "x" that makes it "1x" leaves it at 1.
    auto edit = [&](auto change) {
        const int before = editor->NumberStep;
        change();
        const std::string& now = field.text();
        const std::optional<int> want = WholeNumber(now);
        Expect(pfb_MapMaker::ParseStepCount(now) == want, "the step rule reads \"" + now + "\" wrongly");
        Expect(editor->NumberStep == want.value_or(before),
               "after the edit to \"" + now + "\" the step count is " + std::to_string(editor->NumberStep));
    };
    edit([&] { field.SetText(text); });
    edit([&] { field.SetText(""); });
    // Goes byte by byte, so a UTF-8 character of several bytes passes through incomplete states on
    // the way.
    for (char c : text) edit([&] { field.Append(std::string(1, c)); });
    while (!field.text().empty()) edit([&] { field.Backspace(); });
    return 0;
}

// ---- the table

namespace fuzz {

std::span<const Target> Targets() {
    static const Target targets[] = {
        {"level_reader", FuzzLevelReader},           {"skin_state_reader", FuzzSkinStateReader},
        {"pref_store_reader", FuzzPrefStoreReader}, {"catalogue_reader", FuzzCatalogueReader},
        {"step_field", FuzzStepField}, {"data_folder", FuzzDataFolder},
    };
    return targets;
}

// Returns null for an unknown name. The table is static, so the pointer stays valid and the
// libFuzzer entry can keep it for the whole run.
const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

void SetFailureHandler(FailureHandler handler) { g_onFailure = handler ? handler : AbortOnFailure; }

}  // namespace fuzz
