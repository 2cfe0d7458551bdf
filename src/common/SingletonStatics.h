#pragma once
// Service classes keep their single instance in class-wide state, as the game expects. One
// run of the app has one scene; the tests build a fresh world for each case and clear that
// state first.

#include <functional>
#include <vector>

class SingletonStatics {
public:
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& r : Resets()) r();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};
