#include "render/SvgModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Log.h"

#ifndef CATTERY_MODULE_DIR
#define CATTERY_MODULE_DIR "lib/games/cattery"  // under the prefix the executable's games/ is in
#endif

namespace engine {

SvgModule::SvgModule(const std::string& path) : path_(path) {
    // RTLD_NOW: a module missing a symbol fails here, not in the middle of a frame.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error_ = "cannot be loaded (" + std::string(why ? why : "unknown error") + ")";
        return;
    }
    auto entry = reinterpret_cast<CatterySvgEntry>(::dlsym(handle, CATTERY_SVG_ENTRY));
    const CatterySvgApi* api = entry ? entry() : nullptr;
    if (!api) {
        const char* why = ::dlerror();
        error_ = "has no " CATTERY_SVG_ENTRY " (" + std::string(why ? why : "it gave no table") + ")";
        return;
    }
    if (api->version != kCatterySvgApiVersion) {
        error_ = "is of version " + std::to_string(api->version) + ", not " + std::to_string(kCatterySvgApiVersion) +
                 ", and is not used";
        return;
    }
    if (!api->open || !api->draw || !api->close) {
        error_ = "gave an incomplete table";
        return;
    }
    api_ = api;
}

const CatterySvgApi* SvgModule::Use() const {
    if (!api_ && !told_.exchange(true)) {
        Log::Error("The SVG module " + path_ + " " + error_ + "; pictures that are not in the picture cache stay undrawn");
    }
    return api_;
}

std::vector<std::string> SvgModule::Candidates() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {kFileName};  // left to the loader's own search
    const fs::path dir = exe.parent_path();
    return {(dir / kFileName).string(), (dir.parent_path() / CATTERY_MODULE_DIR / kFileName).string()};
}

const SvgModule& SvgModule::Shared() {
    static const SvgModule shared([] {
        const std::vector<std::string> candidates = Candidates();
        std::error_code ec;
        for (const std::string& c : candidates) {
            if (std::filesystem::exists(c, ec)) return c;
        }
        return candidates.front();
    }());
    return shared;
}

void SvgModule::OpenInBackground() {
    try {
        std::thread([] {
            try {
                Shared();
            } catch (...) {
                // Left unopened: the first picture drawn opens it on its own thread, which says why.
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the first picture drawn opens it.
    }
}

}  // namespace engine
