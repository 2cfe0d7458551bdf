#pragma once
// The skin state files ("Skin_Cat", "Skin_Cage", "Skin_Background"): a JSON array with one
// object per catalogue entry, in catalogue order, each {"Index", "isUnlocked", "isUsed"} in
// that order, two-space indented, no byte-order mark. The whole file is rewritten each time.
//
// Record is SkinCat, SkinCage or SkinBackground; Entry is a catalogue entry record with
// Index, isUnlocked and isUsed.
//
// Each write replaces the file and then its copy "<name>.last" (the last good copy), so both
// hold the newest state. A file that is missing, empty, truncated, not JSON or of the wrong
// shape, not a regular file (a directory, a FIFO, a link), larger than kMaxBytes or
// unreadable is read from that copy with one warning (a damaged one first moved aside as
// "<name>.bad", older copies numbered), and written again from it. With no good copy either,
// it is reported once at error level (a damaged copy is kept aside too) and the game carries
// on from the catalogue; a missing file with no copy is a new player's, made in silence.
//
// A choice or claim in the shop changes several records, of one file or two: it runs inside
// Batched, so that each changed file is written once, whole, when the choice is made, and a
// kill at any moment leaves every file either before or after the whole choice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SkinStateFile {
public:
    enum class Status { Missing, Read, Damaged };
    static constexpr std::size_t kMaxBytes = 1u << 20;  // a real file is a few kilobytes
    static constexpr const char* kLastGoodSuffix = ".last";

    // Runs `change` with every Update inside it only noted, then writes each changed file once,
    // in the order first changed (inside another Batched, the outermost one writes). False when
    // a write failed. A `change` that throws writes nothing it noted, so the files stay as they
    // were before the whole choice, and the exception goes on.
    static bool Batched(const std::function<void()>& change);

    template <class Record>
    static std::string Format(const std::vector<Record>& records) {
        return FormatStates(ToStates(records));
    }

    template <class Record>
    static Status Read(const std::string& fileName, std::vector<Record>& out) {
        std::vector<State> states;
        Status status = ReadStates(fileName, states);
        out.clear();
        for (const State& s : states) out.push_back(Record{s.Index, s.isUnlocked, s.isUsed});
        return status;
    }

    template <class Record>
    static bool Write(const std::string& fileName, const std::vector<Record>& records) {
        return WriteStates(fileName, ToStates(records));
    }

    // One record per catalogue entry, in catalogue order.
    template <class Record, class Entry>
    static std::vector<Record> FromCatalogue(const std::vector<std::shared_ptr<Entry>>& catalogue) {
        std::vector<Record> out;
        out.reserve(catalogue.size());
        for (const auto& e : catalogue) {
            if (e) out.push_back(Record{e->Index, e->isUnlocked, e->isUsed});
        }
        return out;
    }

    // Saves one entry's change: reads the file, copies isUnlocked and isUsed into the record
    // whose "Index" matches, and writes the whole list back (inside Batched: when its change is
    // made, with the change's other updates of the file). When no record matches (the
    // catalogue grew since the file was written, or the file is gone), the file is first
    // extended with the catalogue's entries past its end, in catalogue order, so that the
    // merge by position at the next start still lines up; an Index that is in neither gets
    // a record of its own at the end. False when the write failed.
    template <class Record, class Entry>
    static bool Update(const std::string& fileName, const std::vector<std::shared_ptr<Entry>>& catalogue,
                       const Entry& data) {
        return UpdateStates(fileName, ToStates(FromCatalogue<Record>(catalogue)),
                            State{data.Index, data.isUnlocked, data.isUsed});
    }

    // One record as stored, whatever the kind.
    struct State {
        std::int32_t Index = 0;
        bool isUnlocked = false;
        bool isUsed = false;
    };

    // Empty when `text` is a well-formed state list (read into `out`), else what is wrong.
    static std::string Parse(const std::string& text, std::vector<State>& out);

private:
    template <class Record>
    static std::vector<State> ToStates(const std::vector<Record>& records) {
        std::vector<State> out;
        out.reserve(records.size());
        for (const Record& r : records) out.push_back(State{r.Index, r.isUnlocked, r.isUsed});
        return out;
    }
    static std::string FormatStates(const std::vector<State>& states);
    static Status ReadStates(const std::string& fileName, std::vector<State>& out);
    static bool WriteStates(const std::string& fileName, const std::vector<State>& states);
    static bool UpdateStates(const std::string& fileName, const std::vector<State>& catalogue, State changed);
    static void Apply(const std::string& fileName, const std::vector<State>& catalogue, State changed,
                      std::vector<State>& records);
    static bool ApplyChanges(const std::string& fileName, const std::vector<State>& catalogue,
                             const std::vector<State>& changes);
};
