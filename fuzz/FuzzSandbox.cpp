/*
 * Gives each fuzz input an engine of its own on folders that belong to the process. The first call
 * to folders() makes a temporary root, which is removed when statics are destroyed at exit. Each
 * FuzzSandbox empties the shared data folder before it builds the engine, so two sandboxes must
 * not be alive at once.
 */
#include "FuzzSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Folders {
    std::string root, data;
    Folders() {
        // Every input writes and removes files: in memory that is a few times faster.
        std::string shm = "/dev/shm/cattery-fuzz-XXXXXX";
        std::string tmp = (fs::temp_directory_path() / "cattery-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place. With TMPDIR set, shared memory is skipped and the
        // folder goes where temp_directory_path points; a failure in shared memory falls back
        // there too.
        const char* made = !std::getenv("TMPDIR") ? ::mkdtemp(shm.data()) : nullptr;
        if (!made) made = ::mkdtemp(tmp.data());
        if (!made) std::abort();  // nowhere to put the inputs: nothing can run
        root = made;
        data = root + "/data";
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

}  // namespace

FuzzSandbox::FuzzSandbox(std::string_view target) : assetsDir_(folders().root + "/assets-" + std::string(target)) {
    std::error_code ec;
    fs::remove_all(folders().data, ec);
    fs::create_directories(folders().data);
    fs::create_directories(assetsDir_);
    engine::EngineConfig cfg;
    cfg.persistentDir = folders().data;
    cfg.assetsDir = assetsDir_;
    cfg.seed = 1;  // the same input takes the same path every run
    cfg.durableWrites = false;
    engine_ = std::make_unique<engine::Engine>(cfg);
    // Drops what building the engine logged, so that a target's error counts start at zero.
    engine::Log::Clear();
}

FuzzSandbox::~FuzzSandbox() = default;

const std::string& FuzzSandbox::dataDir() const { return folders().data; }

void FuzzSandbox::WriteAsset(const std::string& relative, std::string_view text) const {
    fs::path p = fs::path(assetsDir_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool FuzzSandbox::HasAsset(const std::string& relative) const { return fs::exists(fs::path(assetsDir_) / relative); }
