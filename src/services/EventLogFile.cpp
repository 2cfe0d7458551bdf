#include "services/EventLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {

EventLogFile::EventLogFile(std::string path, std::size_t limitBytes) : path_(std::move(path)), limit_(limitBytes) {}

EventLogFile::~EventLogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void EventLogFile::Open() {
    opened_ = true;
    // Not followed through a link, and not used when it is no regular file or far larger than
    // the log ever grows: such a file is kept aside and the log starts anew.
    Files::ReadResult file = Files::Read(path_, limit_ * 4 + 4096, /*followLinks=*/false);
    std::string tail;
    if (file.ok()) {
        size_ = file.text.size();
        if (!file.text.empty() && file.text.back() != '\n') tail = "\n";  // edited by hand: keep lines whole
    } else if (file.status != Files::ReadResult::Status::Missing) {
        auto kept = Files::KeepAside(path_);
        Log::Error("Event log " + path_ + " is " + file.problem + "; " +
                   (kept ? "kept as " + *kept + ", a new log starts"
                         : std::string("it could not be moved aside, so nothing is logged to it")));
        if (!kept) {
            broken_ = true;
            return;
        }
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {  // changed under us
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        Log::Error("Event log " + path_ + " cannot be opened: " + std::strerror(errno));
        broken_ = true;
        return;
    }
    size_ = static_cast<std::size_t>(st.st_size);
    if (!tail.empty() && ::write(fd_, tail.data(), tail.size()) == 1) ++size_;
}

void EventLogFile::Rotate() {
    // Keep the newest three quarters of the limit, starting at a line boundary.
    Files::ReadResult file = Files::Read(path_, limit_ * 4 + 4096, /*followLinks=*/false);
    std::string text = file.ok() ? std::move(file.text) : std::string();
    if (text.size() > limit_ * 3 / 4) {
        std::size_t cut = text.find('\n', text.size() - limit_ * 3 / 4);
        text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
    }
    if (!Files::WriteAllText(path_, text)) return;  // logged; appends go on to the long file
    ::close(fd_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    size_ = text.size();
    if (fd_ < 0) broken_ = true;
}

void EventLogFile::Append(const std::string& line) {
    if (!opened_) Open();
    if (broken_) return;
    std::string out = line + "\n";
    if (size_ + out.size() > limit_) {
        Rotate();
        if (broken_) return;
    }
    // One write per line: lines of concurrent writers never interleave.
    ssize_t n = ::write(fd_, out.data(), out.size());
    if (n > 0) size_ += static_cast<std::size_t>(n);
}

}  // namespace engine
