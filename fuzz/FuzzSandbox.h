#pragma once
// A throwaway world for one fuzz input: folders of the process's own (made once, removed at
// exit) and a fresh engine on them, so no cached resource or saved file of one input leaks
// into the next.
//
// The persistent folder is emptied for every input. Each target has an assets folder of its
// own, kept between inputs, so a target may keep fixed files there; resources are read when
// first loaded, so a target writes its input there after making the sandbox.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

class FuzzSandbox {
public:
    explicit FuzzSandbox(std::string_view target);
    ~FuzzSandbox();
    FuzzSandbox(const FuzzSandbox&) = delete;
    FuzzSandbox& operator=(const FuzzSandbox&) = delete;

    const std::string& assetsDir() const { return assetsDir_; }
    const std::string& dataDir() const;
    // Writes `text` to <assets>/<relative>, making folders as needed.
    void WriteAsset(const std::string& relative, std::string_view text) const;
    bool HasAsset(const std::string& relative) const;

    engine::Engine& engine() { return *engine_; }

private:
    std::string assetsDir_;
    std::unique_ptr<engine::Engine> engine_;
};
