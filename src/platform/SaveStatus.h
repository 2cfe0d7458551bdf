#pragma once
// Whether the player's saves reach the disk. A write in the persistent folder that fails marks
// its file as failing, with the reason in a player's words; the next write of that file that
// works clears it. While any file fails, the game shows Notice() (a small line on screen), so a
// full or read-only disk is never a silent loss. Any thread may report; the game polls.
//
//   engine::SaveStatus& s = engine::Engine::Current().saveStatus();
//   if (s.changes() != seen) { seen = s.changes(); label->text = s.Notice(); }

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class SaveStatus {
public:
    static constexpr const char* kLead = "Your progress cannot be saved: ";

    // `what` names the file (or the browser's storage); `reason` ends kLead's sentence.
    void Failed(const std::string& what, const std::string& reason);
    void Worked(const std::string& what);
    // The reason of the newest failure still standing, "" while every save works.
    std::string Problem() const;
    // The sentence to show, "" while every save works.
    std::string Notice() const;
    // Grows by one at every change of Problem(): a cheap test for a poller.
    std::uint64_t changes() const;

    // The reason for a failed write's errno, in a player's words.
    static std::string ReasonFor(int err);

private:
    std::string Problem_() const;  // with the mutex held
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::uint64_t, std::string>> failing_;  // what -> (order, reason)
    std::uint64_t order_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
