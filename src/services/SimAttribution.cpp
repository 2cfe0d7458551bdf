/*
 * Writes attribution events in the same JSON line format as analytics, with "attribution" as the
 * service and an empty parameter object, to the log and to the file if one was given.
 */
#include "services/SimAttribution.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/SimAnalytics.h"

namespace engine {

SimAttribution::SimAttribution(Engine& engine, std::shared_ptr<EventLogFile> file)
    : engine_(engine), file_(std::move(file)) {}

void SimAttribution::SendEvent(const std::string& name) {
    std::string line = SimAnalytics::Line("attribution", name, {}, engine_.clock().realtime, engine_.version());
    Log::Info("Attribution: " + line);
    if (file_) file_->Append(line);
}

}  // namespace engine
