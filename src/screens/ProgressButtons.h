#pragma once
// "Export progress" and "Import progress" on the settings card: the player's progress as a
// file to carry to another computer or browser (engine::UserFiles: the home folder on the
// desktop, a download and a file picker in the browser), and back. The card closes and a
// ProgressCard says how it went; an import that worked shows at once (the board of the
// restored level, its skins, background and switches).

#include "platform/Platform.h"

class ProgressCard;
class pfb_Settings;

class ProgressButtons : public engine::Component {
public:
    engine::Button* btnExport = nullptr;
    engine::Button* btnImport = nullptr;
    pfb_Settings* Settings = nullptr;  // closed while the card shows

    void Start() override;
    void OnClickExport();
    void OnClickImport();
    // The card, made beside the settings screen the first time it is needed.
    ProgressCard* Card();

private:
    void Tell(bool ok, const char* okTitle, const char* failTitle, const std::string& words);
    static void ShowRestored();
    ProgressCard* card_ = nullptr;
};
