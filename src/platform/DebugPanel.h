#pragma once
// The debug-options panel: the game registers an options object as a list of entries, each
// under a group label; the panel shows integer, text and switch properties as editable
// fields and parameterless operations as buttons, grouped by label in order of first
// appearance. The window backend draws it (F1 toggles it); tests drive it through the same
// calls the drawing uses.
//
//   DebugPanel::Current().Register("DebugOptions", {
//       DebugPanel::Integer("Level Settings", "Level", [&] { return level; }, [&](int v) { level = v; }),
//       DebugPanel::Operation("Set Level", "SetLevel", [&] { ... }),
//   });

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DebugPanel {
public:
    enum class Kind { Integer, Text, Boolean, Operation };

    struct Entry {
        Kind kind = Kind::Operation;
        std::string group;
        std::string name;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<std::string()> getText;
        std::function<void(const std::string&)> setText;
        std::function<bool()> getBool;
        std::function<void(bool)> setBool;
        std::function<void()> invoke;
    };

    struct Group {
        std::string label;
        std::vector<const Entry*> entries;
    };

    struct Container {
        std::string name;
        std::vector<Entry> entries;
    };

    static Entry Integer(std::string group, std::string name, std::function<int()> get, std::function<void(int)> set);
    static Entry Text(std::string group, std::string name, std::function<std::string()> get,
                      std::function<void(const std::string&)> set);
    static Entry Boolean(std::string group, std::string name, std::function<bool()> get, std::function<void(bool)> set);
    static Entry Operation(std::string group, std::string name, std::function<void()> invoke);

    // The panel of the current engine (made on first use).
    static DebugPanel& Current();

    // Adds an options container; one with the same name is replaced.
    void Register(std::string name, std::vector<Entry> entries);
    void Unregister(std::string_view name);
    const std::vector<Container>& containers() const { return containers_; }
    bool HasContainer(std::string_view name) const;

    // Every entry grouped by label, groups in order of first appearance.
    std::vector<Group> Groups() const;
    const Entry* Find(std::string_view name) const;

    // What the panel's fields and buttons do; false when there is no such entry (or it is
    // of another kind, or read-only).
    bool Invoke(std::string_view name);
    bool SetInteger(std::string_view name, int value);
    bool SetText(std::string_view name, const std::string& value);
    bool SetBoolean(std::string_view name, bool value);
    int GetInteger(std::string_view name) const;
    std::string GetText(std::string_view name) const;
    bool GetBoolean(std::string_view name) const;

    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v && enabled_; }
    void Toggle() { SetVisible(!visible_); }
    // A build for players opens the panel only when asked for (--debug, ?debug=1): until
    // then it never shows, whatever F1 or an overlay asks.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) {
        enabled_ = e;
        if (!e) visible_ = false;
    }

private:
    Entry* FindMutable(std::string_view name, Kind kind);
    std::vector<Container> containers_;
    bool visible_ = false;
    bool enabled_ = true;
};

}  // namespace engine
