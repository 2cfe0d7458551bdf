/*
 * Saves and loads the player's text files by name in one folder, and reports each outcome through
 * the callback, which here runs once, before the method returns.
 */
#include "platform/UserFiles.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Files.h"

namespace engine {

UserFiles& UserFiles::Current() {
    Engine& e = Engine::Current();
    if (UserFiles* installed = e.services().Get<UserFiles>()) return *installed;
    auto home = std::make_shared<FolderUserFiles>();
    // Handing the fallback to the services keeps it alive after the local pointer goes, and lets
    // later calls find the same one.
    e.services().Set<UserFiles>(home);
    return *home;
}

// The folder can still be empty when no home is found; Export and Import test for that first.
FolderUserFiles::FolderUserFiles(std::string folder) : folder_(folder.empty() ? Files::HomeDir() : std::move(folder)) {}

void FolderUserFiles::Export(const std::string& name, const std::string& text, Done done) {
    if (folder_.empty()) return done(false, "There is no home folder to save it in.");
    const std::string path = Files::Join(folder_, name);
    std::string problem;
    if (!Files::WriteOutput(path, text, &problem)) return done(false, "It could not be saved: " + problem + ".");
    done(true, "Saved as " + path + ".");
}

void FolderUserFiles::Import(const std::string& name, Done done) {
    if (folder_.empty()) return done(false, "There is no home folder to look in.");
    const std::string path = Files::Join(folder_, name);
    Files::ReadResult r = Files::Read(path, kMaxBytes);
    if (r.status == Files::ReadResult::Status::Missing) {
        return done(false, "There is no " + name + " in " + folder_ + ". Put the file you exported there first.");
    }
    if (!r.ok()) return done(false, path + " cannot be read: " + r.problem + ".");
    done(true, std::move(r.text));
}

}  // namespace engine
