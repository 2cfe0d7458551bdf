#pragma once
// A JSON-lines file that grows by one line per event. Each line is appended with one write
// (no rewrite, no flush to the disk: a lost last event costs nothing and a torn last line is
// only a torn line); once the file passes its size limit it is rewritten atomically with the
// newest lines that fill three quarters of it.

#include <cstddef>
#include <string>

namespace engine {

class EventLogFile {
public:
    static constexpr std::size_t kDefaultLimit = 512 * 1024;

    explicit EventLogFile(std::string path, std::size_t limitBytes = kDefaultLimit);
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;
    // `line` without its newline.
    void Append(const std::string& line);
    const std::string& path() const { return path_; }

private:
    void Open();
    void Rotate();
    std::string path_;
    std::size_t limit_;
    std::size_t size_ = 0;  // bytes in the file, as far as we wrote it
    int fd_ = -1;
    bool opened_ = false;
    bool broken_ = false;  // what stands at the path could not be moved aside: never written over
};

}  // namespace engine
