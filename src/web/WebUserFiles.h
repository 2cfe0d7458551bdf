#pragma once
// The browser's way to carry a file in and out: a download of the text, and the browser's
// own file picker (its answer comes back later through cattery_web_imported, or never when
// the player closes the picker). The page does both (cattery-storage.js).

#include <string>

#include "platform/UserFiles.h"

namespace engine {

class WebUserFiles : public UserFiles {
public:
    WebUserFiles();
    ~WebUserFiles() override;
    void Export(const std::string& name, const std::string& text, Done done) override;
    void Import(const std::string& name, Done done) override;
    // The page's answer to the last Import.
    void Answer(bool ok, std::string text);
    static WebUserFiles* Current();

private:
    Done pending_;
};

}  // namespace engine
