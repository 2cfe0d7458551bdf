/*
 * Turns each analytics event into one line of JSON, writes it to the log and, if there is a file,
 * appends the same line to it. The line builder is static and takes the service name, so
 * attribution events can share the format.
 */
#include "services/SimAnalytics.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

SimAnalytics::SimAnalytics(Engine& engine, std::shared_ptr<EventLogFile> file)
    : engine_(engine), file_(std::move(file)) {}

std::string SimAnalytics::Line(const char* service, const std::string& name, const std::vector<AnalyticsParam>& params,
                               double time, const std::string& version) {
    nlohmann::ordered_json j;
    j["service"] = service;
    j["name"] = name;
    // Made an object explicitly, so an event without parameters gives {} and not null. If a
    // parameter name repeats, the last value wins.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& param : params) {
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    }
    j["params"] = std::move(p);
    // Rounds to milliseconds: 81.2504 becomes 81250.4, then 81250, and is written as 81.25.
    j["time"] = std::round(time * 1000) / 1000;
    j["app version"] = version;
    // Names and values come from the game as they are; never let a stray byte stop the log.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SimAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    std::string line = Line("analytics", name, params, engine_.clock().realtime, engine_.version());
    Log::Info("Analytics: " + line);
    if (file_) file_->Append(line);
}

}  // namespace engine
