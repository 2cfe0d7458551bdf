/*
 * Passes events on to the engine's analytics, and holds back a constraint event whose key has
 * already been used in this run.
 */
#include "ads/FirebaseManager.h"

#include <algorithm>

#include "common/SingletonStatics.h"
#include "platform/Analytics.h"

void FirebaseManager::LogEvent(const std::string& eventName) { engine::Analytics::LogEvent(eventName); }

void FirebaseManager::LogEvent(const std::string& eventName, const std::string& ParameterName,
                               const std::string& ParameterValue) {
    engine::Analytics::LogEvent(eventName, {{ParameterName, ParameterValue}});
}

void FirebaseManager::LogEventConstraint(const std::string& EventName, const std::string& ConstraintExclusive) {
    // The key is what counts, not the event name: two different events with one key log only the
    // first.
    if (UseConstraint(ConstraintExclusive)) LogEvent(EventName);
}

void FirebaseManager::LogEventConstraint(const std::string& EventName, const std::string& ParameterName,
                                         const std::string& ParameterValue, const std::string& ConstraintExclusive) {
    if (UseConstraint(ConstraintExclusive)) LogEvent(EventName, ParameterName, ParameterValue);
}

// Tests and claims the key in one step: true the first time, false from then on until
// ResetConstraints.
bool FirebaseManager::UseConstraint(const std::string& key) {
    auto& used = Constraints();
    if (std::find(used.begin(), used.end(), key) != used.end()) return false;
    used.push_back(key);
    return true;
}

std::vector<std::string>& FirebaseManager::Constraints() {
    static std::vector<std::string> constraints = [] {
        // Runs once, when the list is first needed, so the reset is registered a single time.
        SingletonStatics::Register([] { FirebaseManager::ResetConstraints(); });
        return std::vector<std::string>{};
    }();
    return constraints;
}

void FirebaseManager::ResetConstraints() { Constraints().clear(); }
