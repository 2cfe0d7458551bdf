#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_durable{true};

bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicWrite(const std::string& path, const char* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Could not write " + path + ": " + std::strerror(errno));
        return false;
    }
    int err = 0;
    auto fail = [&] {
        err = errno;
        return false;
    };
    bool ok = WriteFully(fd, data, size) || fail();
    if (ok && g_durable.load()) ok = ::fsync(fd) == 0 || fail();
    if (::close(fd) != 0 && ok) ok = fail();
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0 || fail();
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Error("Could not write " + path + ": " + std::strerror(err));
    }
    return ok;
}

}  // namespace

std::string Files::PersistentDataPath() { return Engine::Current().config().persistentDir; }
std::string Files::DataPath() { return Engine::Current().config().assetsDir; }

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    auto text = ReadAllText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteAllText(const std::string& path, std::string_view data) {
    return AtomicWrite(path, data.data(), data.size());
}

bool Files::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
    return AtomicWrite(path, reinterpret_cast<const char*>(data.data()), data.size());
}

bool Files::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool Files::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

std::string Files::Join(std::string_view a, std::string_view b) {
    std::string out(a);
    out += '/';
    out += b;
    return out;
}

std::string Files::DefaultPersistentDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Join(xdg, "cattery");
    if (const char* home = std::getenv("HOME"); home && *home) return Join(Join(home, ".local/share"), "cattery");
    return "./cattery-data";
}

void Files::SetDurableWrites(bool durable) { g_durable = durable; }

}  // namespace engine
