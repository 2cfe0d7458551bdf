#pragma once
// A file carried in and out of the game by the player (their progress, to another computer or
// browser): what a save dialog and an open dialog do on a phone. The current engine's is the
// one installed in its services; without one, files in the user's home folder, by name (a
// window of ours has no dialogs). The browser installs one that downloads and picks files.
//
//   engine::UserFiles::Current().Export("cattery-progress.json", text, [](bool ok, std::string words) {...});

#include <functional>
#include <string>

namespace engine {

class UserFiles {
public:
    // ok, and then the words on where the file went (Export) or the file's text (Import);
    // not ok, and then the problem in words.
    using Done = std::function<void(bool ok, std::string text)>;
    virtual ~UserFiles() = default;
    virtual void Export(const std::string& name, const std::string& text, Done done) = 0;
    // `done` may come later (the player picks a file), or never (the player gave up).
    virtual void Import(const std::string& name, Done done) = 0;

    static UserFiles& Current();
};

// Files named `name` in one folder (the home folder unless told).
class FolderUserFiles : public UserFiles {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;
    explicit FolderUserFiles(std::string folder = {});
    void Export(const std::string& name, const std::string& text, Done done) override;
    void Import(const std::string& name, Done done) override;

private:
    std::string folder_;
};

}  // namespace engine
