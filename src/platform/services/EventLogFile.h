#pragma once
// A JSON-lines file that grows by one line per event. Every append rewrites the file
// atomically, so a crash never leaves half a line; the oldest lines are dropped once the
// file passes its size limit.

#include <cstddef>
#include <string>

namespace engine {

class EventLogFile {
public:
    static constexpr std::size_t kDefaultLimit = 512 * 1024;

    explicit EventLogFile(std::string path, std::size_t limitBytes = kDefaultLimit);
    // `line` without its newline.
    void Append(const std::string& line);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::size_t limit_;
    std::string content_;
    bool read_ = false;
    bool broken_ = false;  // what stands at the path could not be moved aside: never written over
};

}  // namespace engine
