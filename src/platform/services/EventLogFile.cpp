#include "platform/services/EventLogFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {

EventLogFile::EventLogFile(std::string path, std::size_t limitBytes) : path_(std::move(path)), limit_(limitBytes) {}

void EventLogFile::Append(const std::string& line) {
    if (!read_) {
        read_ = true;
        // Not followed through a link, and not read when it is no regular file or far larger
        // than the log ever grows: such a file is kept aside and the log starts anew.
        Files::ReadResult file = Files::Read(path_, limit_ * 4 + 4096, /*followLinks=*/false);
        if (file.ok()) {
            content_ = std::move(file.text);
        } else if (file.status != Files::ReadResult::Status::Missing) {
            auto kept = Files::KeepAside(path_);
            Log::Error("Event log " + path_ + " is " + file.problem + "; " +
                       (kept ? "kept as " + *kept + ", a new log starts" : std::string("it could not be moved aside, so nothing is logged to it")));
            if (!kept) broken_ = true;
        }
        if (!content_.empty() && content_.back() != '\n') content_ += '\n';  // edited by hand: keep lines whole
    }
    if (broken_) return;
    content_ += line;
    content_ += '\n';
    if (content_.size() > limit_) {
        // Keep the newest three quarters of the limit, starting at a line boundary.
        std::size_t cut = content_.find('\n', content_.size() - limit_ * 3 / 4);
        content_.erase(0, cut == std::string::npos ? content_.size() : cut + 1);
    }
    Files::WriteAllText(path_, content_);
}

}  // namespace engine
