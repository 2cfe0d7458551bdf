#pragma once
// The debug log: three levels, written to stderr and kept in a ring buffer that tests read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);     // plain or success
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The newest entries, oldest first (at most Capacity()).
    static std::vector<LogEntry> Entries();
    static std::size_t Count(LogLevel level, std::string_view contains = {});
    static bool Contains(std::string_view text);
    static void Clear();
    static std::size_t Capacity();

    // Quiet mode keeps the ring buffer but stops echoing to stderr (benchmarks, soak runs).
    static void SetEcho(bool echo);
    static void SetMinimumEchoLevel(LogLevel level);
};

}  // namespace engine
