/*
 * Forwards events to whichever service the current engine holds at call time, looked up anew per
 * event; with none registered, nothing is queued.
 */
#include "platform/Analytics.h"

#include "platform/Engine.h"

namespace engine {

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    if (auto* s = Engine::Current().services().Get<AnalyticsService>()) s->LogEvent(name, params);
}

void Attribution::SendEvent(const std::string& name) {
    if (auto* s = Engine::Current().services().Get<AttributionService>()) s->SendEvent(name);
}

}  // namespace engine
