/*
 * Keeps the newest 512 log entries in one process-wide ring and echoes them to stderr. The level
 * helpers go through Write, which stores first and then decides about the echo, so the echo
 * settings never change what is kept. Entries copies the ring out oldest first, and Count and
 * Contains search such a copy, so they see nothing that has been overwritten.
 */
#include "platform/Log.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kCapacity = 512;

struct Ring {
    std::array<LogEntry, kCapacity> items;
    std::size_t next = 0;
    std::size_t size = 0;
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
};

// Built on first use, so code that logs during static initialisation still finds a constructed
// ring.
Ring& ring() {
    static Ring r;
    return r;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    Ring& r = ring();
    // Once the ring is full, this slot holds the oldest entry, which is replaced.
    LogEntry& slot = r.items[r.next];
    slot.level = level;
    slot.text.assign(text);
    r.next = (r.next + 1) % kCapacity;
    if (r.size < kCapacity) ++r.size;
    if (r.echo && level >= r.minEcho) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogEntry> Log::Entries() {
    Ring& r = ring();
    std::vector<LogEntry> out;
    out.reserve(r.size);
    // Adding kCapacity first keeps the unsigned subtraction from wrapping: next 3 with size 3
    // gives 0, and next 3 with size 512 gives 3, the oldest slot.
    std::size_t start = (r.next + kCapacity - r.size) % kCapacity;
    for (std::size_t i = 0; i < r.size; ++i) out.push_back(r.items[(start + i) % kCapacity]);
    return out;
}

std::size_t Log::Count(LogLevel level, std::string_view contains) {
    std::size_t n = 0;
    for (const auto& e : Entries()) {
        if (e.level == level && (contains.empty() || e.text.find(contains) != std::string::npos)) ++n;
    }
    return n;
}

bool Log::Contains(std::string_view text) {
    for (const auto& e : Entries()) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

void Log::Clear() {
    // The old texts stay in their slots, but size 0 hides them; the echo settings are kept.
    ring().size = 0;
    ring().next = 0;
}

std::size_t Log::Capacity() { return kCapacity; }
void Log::SetEcho(bool echo) { ring().echo = echo; }
void Log::SetMinimumEchoLevel(LogLevel level) { ring().minEcho = level; }

}  // namespace engine
