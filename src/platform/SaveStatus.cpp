/*
 * Tracks which files currently fail to save and turns the newest failure into the text the player
 * sees. Failed and Worked edit the map of failures and compare Problem_ before and after, so
 * changes_ moves only with the visible reason. One mutex guards the map and both counters.
 */
#include "platform/SaveStatus.h"

#include <cerrno>

namespace engine {

void SaveStatus::Failed(const std::string& what, const std::string& reason) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = failing_.find(what);
    // A repeat of the same reason keeps its old order number, so a file that fails again and again
    // does not push aside a newer failure.
    if (it != failing_.end() && it->second.second == reason) return;
    const std::string before = failing_.empty() ? std::string() : Problem_();
    failing_[what] = {++order_, reason};
    if (Problem_() != before) ++changes_;
}

void SaveStatus::Worked(const std::string& what) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = failing_.find(what);
    if (it == failing_.end()) return;
    const std::string before = Problem_();
    failing_.erase(it);
    // Clearing an older failure leaves the newest reason standing, so the count stays put.
    if (Problem_() != before) ++changes_;
}

std::string SaveStatus::Problem_() const {
    const std::pair<std::uint64_t, std::string>* newest = nullptr;
    for (const auto& [what, f] : failing_) {
        if (!newest || f.first > newest->first) newest = &f;
    }
    return newest ? newest->second : std::string();
}

std::string SaveStatus::Problem() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return Problem_();
}

std::string SaveStatus::Notice() const {
    std::string p = Problem();
    return p.empty() ? p : kLead + p;
}

std::uint64_t SaveStatus::changes() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return changes_;
}

std::string SaveStatus::ReasonFor(int err) {
    switch (err) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "the disk is full";
        case EROFS: return "the disk is read-only";
        case EIO: return "the disk reports an error";
        case ENOENT:
        case ENOTDIR: return "the data folder is missing";
        default: return "the data folder cannot be written";
    }
}

}  // namespace engine
