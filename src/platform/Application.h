#pragma once
// Application-wide settings and state of the current engine.

#include <string>

namespace engine {

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::string& version();
    // A setting: the desktop build has no real notion of reachability.
    static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);
    static std::string persistentDataPath();
    static std::string dataPath();
    static bool isFocused();
    static bool isPaused();
    static void Quit();
};

}  // namespace engine
