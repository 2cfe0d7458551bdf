#pragma once
// The analytics and attribution services: fire-and-forget events by name, with no
// parameter, one text parameter, or a list of text and number parameters.

#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SendEvent(const std::string& name) = 0;
};

// Records every event, for tests and headless runs.
class RecordingAnalytics : public AnalyticsService {
public:
    struct Entry {
        std::string name;
        std::vector<AnalyticsParam> params;
    };
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        events.push_back({name, params});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name ? 1 : 0;
        return n;
    }
    std::vector<Entry> events;
};

class RecordingAttribution : public AttributionService {
public:
    void SendEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

// Static fronts on the current engine's services; without a service the call is dropped.
class Analytics {
public:
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params = {});
};
class Attribution {
public:
    static void SendEvent(const std::string& name);
};

}  // namespace engine
