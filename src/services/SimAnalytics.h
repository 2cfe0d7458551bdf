#pragma once
// Desktop stand-ins for the analytics and attribution services: each event is logged at
// plain level and appended as one JSON object to "analytics.jsonl" in the persistent folder:
//   {"service":"analytics","name":"win_level","params":{"level":"level_3"},"time":81.25,"app version":"1.0.0"}
// ("time": seconds of real time since the start of the run; "app version": the build's).

#include <memory>

#include "platform/Analytics.h"
#include "services/EventLogFile.h"

namespace engine {

class Engine;

class SimAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    SimAnalytics(Engine& engine, std::shared_ptr<EventLogFile> file);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

    // One event as its JSON line (also used for attribution events, without parameters).
    static std::string Line(const char* service, const std::string& name, const std::vector<AnalyticsParam>& params,
                            double time, const std::string& version);

private:
    Engine& engine_;
    std::shared_ptr<EventLogFile> file_;
};

}  // namespace engine
