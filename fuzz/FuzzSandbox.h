#pragma once
// A throwaway world for one fuzz input: an assets folder and a persistent folder of the
// process's own (made once, removed at exit) and a fresh engine on them, so no cached
// resource or saved file of one input leaks into the next.
//
// The persistent folder is emptied for every input. The assets folder is not: a target
// writes the files it reads before it makes the sandbox, and may keep fixed files there.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

class FuzzSandbox {
public:
    FuzzSandbox();
    ~FuzzSandbox();
    FuzzSandbox(const FuzzSandbox&) = delete;
    FuzzSandbox& operator=(const FuzzSandbox&) = delete;

    static const std::string& AssetsDir();
    static const std::string& DataDir();
    // Writes `text` to <assets>/<relative>, making folders as needed.
    static void WriteAsset(const std::string& relative, std::string_view text);
    static bool HasAsset(const std::string& relative);

    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};
