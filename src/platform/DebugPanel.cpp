/*
 * Keeps debug options as entries in named containers and reads, changes or runs them by entry
 * name. The factories build entries around callbacks, so the panel holds no option values itself:
 * reads and writes go straight to the callbacks. Register stores entries under a container name,
 * and lookups scan containers in registration order.
 */
#include "platform/DebugPanel.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

DebugPanel::Entry DebugPanel::Integer(std::string group, std::string name, std::function<int()> get,
                                      std::function<void(int)> set) {
    Entry e;
    e.kind = Kind::Integer;
    e.group = std::move(group);
    e.name = std::move(name);
    e.getInt = std::move(get);
    e.setInt = std::move(set);
    return e;
}

DebugPanel::Entry DebugPanel::Text(std::string group, std::string name, std::function<std::string()> get,
                                   std::function<void(const std::string&)> set) {
    Entry e;
    e.kind = Kind::Text;
    e.group = std::move(group);
    e.name = std::move(name);
    e.getText = std::move(get);
    e.setText = std::move(set);
    return e;
}

DebugPanel::Entry DebugPanel::Boolean(std::string group, std::string name, std::function<bool()> get,
                                      std::function<void(bool)> set) {
    Entry e;
    e.kind = Kind::Boolean;
    e.group = std::move(group);
    e.name = std::move(name);
    e.getBool = std::move(get);
    e.setBool = std::move(set);
    return e;
}

DebugPanel::Entry DebugPanel::Operation(std::string group, std::string name, std::function<void()> invoke) {
    Entry e;
    e.kind = Kind::Operation;
    e.group = std::move(group);
    e.name = std::move(name);
    e.invoke = std::move(invoke);
    return e;
}

// Created on first use and owned by the engine's service locator, so a panel belongs to one engine
// and a different current engine gets its own.
DebugPanel& DebugPanel::Current() {
    ServiceLocator& services = Engine::Current().services();
    if (DebugPanel* p = services.Get<DebugPanel>()) return *p;
    services.Set<DebugPanel>(std::make_shared<DebugPanel>());
    return *services.Get<DebugPanel>();
}

// Registering a known name swaps its entries in place, so the container keeps its position in the
// listing and lookup order. Pointers obtained earlier from Find or Groups must not be kept across
// this call.
void DebugPanel::Register(std::string name, std::vector<Entry> entries) {
    auto it = std::find_if(containers_.begin(), containers_.end(), [&](const Container& c) { return c.name == name; });
    if (it != containers_.end()) {
        it->entries = std::move(entries);
        return;
    }
    containers_.push_back({std::move(name), std::move(entries)});
}

void DebugPanel::Unregister(std::string_view name) {
    std::erase_if(containers_, [&](const Container& c) { return c.name == name; });
}

bool DebugPanel::HasContainer(std::string_view name) const {
    return std::any_of(containers_.begin(), containers_.end(), [&](const Container& c) { return c.name == name; });
}

// Merges entries by label across containers, in order of first appearance: containers holding
// groups x, y and then x give x with entries from both, followed by y. The result points into the
// panel's own storage.
std::vector<DebugPanel::Group> DebugPanel::Groups() const {
    std::vector<Group> out;
    for (const Container& c : containers_) {
        for (const Entry& e : c.entries) {
            auto g = std::find_if(out.begin(), out.end(), [&](const Group& x) { return x.label == e.group; });
            if (g == out.end()) {
                out.push_back({e.group, {}});
                // push_back may have moved the vector's storage, so the iterator is taken again.
                g = out.end() - 1;
            }
            g->entries.push_back(&e);
        }
    }
    return out;
}

// The first match wins, so a later entry with the same name cannot be reached by name, whatever
// its container or group.
const DebugPanel::Entry* DebugPanel::Find(std::string_view name) const {
    for (const Container& c : containers_) {
        for (const Entry& e : c.entries) {
            if (e.name == name) return &e;
        }
    }
    return nullptr;
}

// The kind is checked after the name lookup: if the first entry of that name has another kind the
// result is null, even when a later one would fit.
DebugPanel::Entry* DebugPanel::FindMutable(std::string_view name, Kind kind) {
    auto* e = const_cast<Entry*>(Find(name));
    return e && e->kind == kind ? e : nullptr;
}

bool DebugPanel::Invoke(std::string_view name) {
    Entry* e = FindMutable(name, Kind::Operation);
    if (!e || !e->invoke) return false;
    // Copied: an operation may re-register the options and so replace this entry.
    auto fn = e->invoke;
    fn();
    return true;
}

// True means the setter was called, not that it accepted the value; an unknown name, another kind
// or an empty setter gives false.
bool DebugPanel::SetInteger(std::string_view name, int value) {
    Entry* e = FindMutable(name, Kind::Integer);
    if (!e || !e->setInt) return false;
    e->setInt(value);
    return true;
}

bool DebugPanel::SetText(std::string_view name, const std::string& value) {
    Entry* e = FindMutable(name, Kind::Text);
    if (!e || !e->setText) return false;
    e->setText(value);
    return true;
}

bool DebugPanel::SetBoolean(std::string_view name, bool value) {
    Entry* e = FindMutable(name, Kind::Boolean);
    if (!e || !e->setBool) return false;
    e->setBool(value);
    return true;
}

// A result of 0 is ambiguous: the option may hold 0, or be missing, of another kind or without a
// getter.
int DebugPanel::GetInteger(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Integer && e->getInt ? e->getInt() : 0;
}

std::string DebugPanel::GetText(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Text && e->getText ? e->getText() : std::string();
}

bool DebugPanel::GetBoolean(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Boolean && e->getBool && e->getBool();
}

}  // namespace engine
