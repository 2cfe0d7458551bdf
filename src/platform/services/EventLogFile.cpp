#include "platform/services/EventLogFile.h"

#include "platform/Files.h"

namespace engine {

EventLogFile::EventLogFile(std::string path, std::size_t limitBytes) : path_(std::move(path)), limit_(limitBytes) {}

void EventLogFile::Append(const std::string& line) {
    if (!read_) {
        read_ = true;
        content_ = Files::ReadAllText(path_).value_or("");
        if (!content_.empty() && content_.back() != '\n') content_ += '\n';  // edited by hand: keep lines whole
    }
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
