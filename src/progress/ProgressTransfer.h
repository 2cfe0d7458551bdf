#pragma once
// The player's progress as one small file, to carry to another computer or browser and back
// ("Export progress" and "Import progress" on the settings card): the level, the undos, the
// three switches, the ad-free flag and the three skin lists in their saved form.
//
// Import checks the whole file before it changes anything: a Cattery progress file of a
// format it knows, every value a whole number in its range, every skin list well formed, and
// with the skins it gives, every skin in use owned, one cage and one background in use and one
// look of each cat. Then it keeps the player's state as it was in "progress-before-import.json"
// in the data folder (an exported file of its own, to import back) and applies the file: the
// store's keys, the in-memory catalogues and the three skin files. The screens are the
// caller's to refresh.

#include <string>

class ProgressTransfer {
public:
    static constexpr const char* kFileName = "cattery-progress.json";
    static constexpr const char* kBeforeImport = "progress-before-import.json";
    static constexpr int kFormat = 1;
    static constexpr const char* kGame = "Cattery";

    // The current progress, as the file's text.
    static std::string Export();

    struct Result {
        bool ok = false;
        std::string message;  // what was restored, or why nothing was
    };
    static Result Import(const std::string& text);
};
