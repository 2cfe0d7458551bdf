#include "progress/SkinStateFile.h"

#include <algorithm>
#include <limits>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/Platform.h"
#include "progress/DataController.h"

using engine::Files;
using engine::Log;

namespace {

// Damaged files that could not be moved aside: never written over for the rest of the run.
std::set<std::string> g_stuck;

// Empty when the text is a valid state list; otherwise what is wrong with it.
template <class State>
std::string ParseStates(const std::string& text, std::vector<State>& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "empty";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_array()) return "not a list";
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& r = j[i];
        std::string where = "record " + std::to_string(i);
        if (!r.is_object()) return where + " is not an object";
        auto index = r.find("Index");
        if (index == r.end() || !index->is_number_integer()) return where + " has no whole-number \"Index\"";
        bool inRange = index->is_number_unsigned()
                           ? index->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                           : index->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                 index->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!inRange) return where + " has an \"Index\" out of range";
        auto n = index->get<std::int64_t>();
        auto unlocked = r.find("isUnlocked");
        auto used = r.find("isUsed");
        if (unlocked == r.end() || !unlocked->is_boolean()) return where + " has no true/false \"isUnlocked\"";
        if (used == r.end() || !used->is_boolean()) return where + " has no true/false \"isUsed\"";
        out.push_back(State{static_cast<std::int32_t>(n), unlocked->get<bool>(), used->get<bool>()});
    }
    return {};
}

}  // namespace

std::string SkinStateFile::Parse(const std::string& text, std::vector<State>& out) {
    std::string fault = ParseStates(text, out);
    if (!fault.empty()) out.clear();
    return fault;
}

std::string SkinStateFile::FormatStates(const std::vector<State>& states) {
    // ordered_json keeps the properties in the saved order; dump(2) gives the two-space form.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const State& s : states) {
        nlohmann::ordered_json r;
        r["Index"] = s.Index;
        r["isUnlocked"] = s.isUnlocked;
        r["isUsed"] = s.isUsed;
        list.push_back(std::move(r));
    }
    return list.dump(2);
}

SkinStateFile::Status SkinStateFile::ReadStates(const std::string& fileName, std::vector<State>& out) {
    out.clear();
    const std::string path = DataController::GetFilePath(fileName);
    const std::string lastPath = path + kLastGoodSuffix;
    // A link is not followed: what it points at is not ours.
    Files::ReadResult file = Files::Read(path, kMaxBytes, /*followLinks=*/false);
    const bool missing = file.status == Files::ReadResult::Status::Missing;
    std::string what = "Skin state file " + path + " is missing";
    bool kept = false;
    if (!missing) {
        std::string fault = file.ok() ? ParseStates(file.text, out) : file.problem;
        if (fault.empty()) {
            // Both files hold the newest state; a kill between their writes, or damage to the
            // copy, is mended here.
            Files::ReadResult last = Files::Read(lastPath, kMaxBytes, /*followLinks=*/false);
            if (!last.ok() || last.text != file.text) {
                Files::Kind kind = Files::KindOf(lastPath);
                if (kind != Files::Kind::Regular && kind != Files::Kind::Missing) Files::KeepAside(lastPath);
                Files::WriteAllText(lastPath, file.text);
            }
            return Status::Read;
        }
        out.clear();
        auto keptAs = Files::KeepAside(path);
        kept = keptAs.has_value();
        if (!kept) g_stuck.insert(path);
        what = "Skin state file " + path + " is damaged (" + fault + "); " +
               (kept ? "kept as " + *keptAs : std::string("it could not be moved aside"));
    }
    Files::ReadResult last = Files::Read(lastPath, kMaxBytes, /*followLinks=*/false);
    if (last.status == Files::ReadResult::Status::Missing) {
        if (missing) return Status::Missing;  // a new player: the file is made from the catalogue
        Log::Error(what + "; there is no last good copy, so the skins start from the catalogue" +
                   (kept ? "" : " and the file is not written over"));
        return Status::Damaged;
    }
    std::string lastFault = last.ok() ? ParseStates(last.text, out) : last.problem;
    if (lastFault.empty()) {
        // Each write leaves the copy equal to the file: nothing is lost.
        Log::Warning(what + "; read its last good copy " + lastPath);
        if (missing || kept) DataController::WriteToFile(fileName, last.text);  // the folder whole again
        return Status::Read;
    }
    out.clear();
    // Kept aside too, so that the catalogue's values written next never replace it.
    auto lastKept = Files::KeepAside(lastPath);
    Log::Error(what + "; its last good copy " + lastPath + " is damaged too (" + lastFault +
               (lastKept ? "; kept as " + *lastKept : std::string()) + "), so the skins start from the catalogue" +
               (missing || kept ? "" : " and the file is not written over"));
    return Status::Damaged;
}

bool SkinStateFile::WriteStates(const std::string& fileName, const std::vector<State>& states) {
    const std::string path = DataController::GetFilePath(fileName);
    if (g_stuck.count(path)) {  // said when it was found
        if (engine::Engine::HasCurrent()) engine::Engine::Current().saveStatus().Failed(path, "a damaged file is in the way");
        return false;
    }
    // The file, then its copy: both hold the newest state, so damage to either alone costs
    // nothing.
    return Files::WriteWithCopy(path, path + kLastGoodSuffix, FormatStates(states));
}

namespace {

// The changes noted by the open batches, by file, in the order first changed.
struct PendingFile {
    std::string fileName;
    std::vector<SkinStateFile::State> catalogue;
    std::vector<SkinStateFile::State> changes;  // the latest state of each changed Index
};
int g_batchDepth = 0;
std::vector<PendingFile> g_pending;

}  // namespace

bool SkinStateFile::Batched(const std::function<void()>& change) {
    ++g_batchDepth;
    try {
        change();
    } catch (...) {
        if (--g_batchDepth == 0) g_pending.clear();
        throw;
    }
    if (--g_batchDepth > 0) return true;
    std::vector<PendingFile> pending = std::move(g_pending);
    g_pending.clear();
    bool written = true;
    for (const PendingFile& p : pending) written = ApplyChanges(p.fileName, p.catalogue, p.changes) && written;
    return written;
}

bool SkinStateFile::UpdateStates(const std::string& fileName, const std::vector<State>& catalogue, State changed) {
    if (g_batchDepth == 0) return ApplyChanges(fileName, catalogue, {changed});
    auto file = std::find_if(g_pending.begin(), g_pending.end(), [&](const auto& p) { return p.fileName == fileName; });
    if (file == g_pending.end()) file = g_pending.insert(g_pending.end(), PendingFile{fileName, {}, {}});
    file->catalogue = catalogue;
    auto same = std::find_if(file->changes.begin(), file->changes.end(),
                             [&](const State& s) { return s.Index == changed.Index; });
    if (same != file->changes.end()) {
        *same = changed;
    } else {
        file->changes.push_back(changed);
    }
    return true;
}

bool SkinStateFile::ApplyChanges(const std::string& fileName, const std::vector<State>& catalogue,
                                 const std::vector<State>& changes) {
    // Files whose last save failed (a full disk): the file lacks those changes, so the next
    // save writes the catalogue's own state of every record, not only the new change.
    static std::set<std::string> unsaved;  // by path
    const std::string path = DataController::GetFilePath(fileName);
    std::vector<State> records;
    ReadStates(fileName, records);  // a damaged file was moved aside and reads as missing
    if (unsaved.count(path)) {
        for (State& r : records) {
            auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const State& c) { return c.Index == r.Index; });
            if (it != catalogue.end()) r = *it;
        }
    }
    for (const State& changed : changes) Apply(fileName, catalogue, changed, records);
    const bool ok = WriteStates(fileName, records);
    if (ok) {
        unsaved.erase(path);
    } else {
        unsaved.insert(path);
    }
    return ok;
}

void SkinStateFile::Apply(const std::string& fileName, const std::vector<State>& catalogue, State changed,
                          std::vector<State>& records) {
    auto find = [&] {
        return std::find_if(records.begin(), records.end(), [&](const State& s) { return s.Index == changed.Index; });
    };
    auto match = find();
    if (match == records.end()) {
        std::size_t before = records.size();
        for (std::size_t i = records.size(); i < catalogue.size(); ++i) records.push_back(catalogue[i]);
        match = find();
        if (match == records.end()) {
            records.push_back(changed);
            match = records.end() - 1;
        }
        Log::Warning(fileName + " had no record with Index " + std::to_string(changed.Index) + "; added " +
                     std::to_string(records.size() - before) + " record(s) from the catalogue");
    }
    match->isUnlocked = changed.isUnlocked;
    match->isUsed = changed.isUsed;
}
