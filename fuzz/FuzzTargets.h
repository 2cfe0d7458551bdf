#pragma once
// The fuzz targets' bodies. Each feeds one input to one reader of the game, inside a fresh
// FuzzSandbox, and checks what the reader promises, not only that nothing crashed. The same
// functions run under libFuzzer (fuzz/entry/FuzzMain.cpp) and over the committed corpora in
// the test suite (tests/fuzz/).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A level file ("NewLevels/Level_7"): either refused with exactly one error line naming the
// file, and another level played, or read as a level that can be built (both walls with
// cages, at most four seats a cage, some cat) whose written form reads back the same.
int FuzzLevelReader(const std::uint8_t* data, std::size_t size);
// A skin state file ("Skin_Cat"): read as records whose written form reads back the same, or
// refused with one error line and moved aside; a shop update afterwards always leaves a whole
// file in the exact written form, keeping the records it did not change.
int FuzzSkinStateReader(const std::uint8_t* data, std::size_t size);
// The preference file: damaged input reads as an empty store, with one error line, kept
// aside; either way the store goes on saving, and a reopen sees the same keys.
int FuzzPrefStoreReader(const std::uint8_t* data, std::size_t size);
// A skin catalogue, read as each of the three catalogues: empty (at most one error line) or
// every entry of the list, with unique Index values, cat kinds that are declared and not the
// empty-seat kind, finite pillar offsets; later loads share the same records.
int FuzzCatalogueReader(const std::uint8_t* data, std::size_t size);
// The level editor's step-count field, edited as a designer would: the input pasted whole,
// then typed into the empty field one byte at a time and deleted again. After every edit the
// step count is the field's text as a signed 32-bit whole number (optional sign, decimal
// digits only), or, for any other text, what it was before.
int FuzzStepField(const std::uint8_t* data, std::size_t size);

// A whole data folder: the input gives each of the five data files (the preference store, the
// three skin state files, the event log) as content, absent, a directory, a link to a file
// outside, a FIFO or huge. The start-up of the saved state (preferences, first-install
// clearing, the three catalogues) then runs and one event is logged: it never hangs, says at
// most one error line per file, keeps aside whatever stood in a file's place unread, never
// follows a link (the outside file is neither changed nor copied in), leaves each file a
// regular one, keeps the level within its bounds and the one stored if the store was sound,
// and never clears the skins of a folder whose store exists in any form.
int FuzzDataFolder(const std::uint8_t* data, std::size_t size);

namespace fuzz {

struct Target {
    const char* name;  // also the folder of its corpus: fuzz/corpus/<name>
    int (*run)(const std::uint8_t*, std::size_t);
};
std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

// Called when an input breaks a promise. The default prints `what` and aborts, which
// libFuzzer reports as a crash and saves the input; the corpus tests install their own.
using FailureHandler = void (*)(const std::string& what);
void SetFailureHandler(FailureHandler handler);

}  // namespace fuzz
