#pragma once
// Desktop stand-in for the attribution service: see SimAnalytics; both write one file.

#include <memory>

#include "platform/Analytics.h"
#include "services/EventLogFile.h"

namespace engine {

class Engine;

class SimAttribution : public AttributionService {
public:
    SimAttribution(Engine& engine, std::shared_ptr<EventLogFile> file);
    void SendEvent(const std::string& name) override;

private:
    Engine& engine_;
    std::shared_ptr<EventLogFile> file_;
};

}  // namespace engine
