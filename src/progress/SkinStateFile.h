#pragma once
// The skin state files ("Skin_Cat", "Skin_Cage", "Skin_Background"): a JSON array with one
// object per catalogue entry, in catalogue order, each {"Index", "isUnlocked", "isUsed"} in
// that order, two-space indented, no byte-order mark. The whole file is rewritten each time.
//
// Record is SkinCat, SkinCage or SkinBackground; Entry is a catalogue entry record with
// Index, isUnlocked and isUsed.
//
// A file that is empty, truncated, not JSON or of the wrong shape is reported once at error
// level, moved aside as "<name>.bad", and read as missing, so the game carries on from the
// catalogue.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SkinStateFile {
public:
    enum class Status { Missing, Read, Damaged };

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
    // whose "Index" matches, and writes the whole list back. When no record matches (the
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

private:
    struct State {
        std::int32_t Index = 0;
        bool isUnlocked = false;
        bool isUsed = false;
    };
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
};
