// "Export progress" and "Import progress" on the settings card: a player's progress carried
// to a new player's game through the file, the board and the skins shown at once, what the new
// player had kept aside; and files that are not sound progress refused whole, with a reason,
// changing nothing. The pictures go to <build>/screenshots/progress_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "progress/Facade.h"
#include "progress/ProgressTransfer.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/ProgressButtons.h"
#include "screens/ProgressCard.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "screens/BackgroundZone.h"
#include "support/GameWorld.h"
#include "support/Screenshots.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Takes a player's progress out of one game and into another through the real buttons, then judges
// the outcome by the card's text, the files in the data folder and the progress in memory.
// PressOnSettings is the shared way in: it opens the settings, presses export or import and hands
// back the card that answers. The first test carries the exported text in a string from a finished
// game to a second, then starts a third on the second's folder. The other feeds one game a row of
// bad files and compares its export after each with the export taken at the start.
ProgressButtons* Buttons(GameWorld& g) { return g.engine().FindObjectOfType<ProgressButtons>(true); }

// Opens the settings card and presses one of its progress buttons, as a player would.
ProgressCard* PressOnSettings(GameWorld& g, bool exportIt) {
    // The settings are opened by a call, which may also come when they are already open, and given
    // time to appear before the press. Callers check the returned card for null before using it.
    g.ui()->pfb_Settings->ActiveNormalPopup(true);
    g.Step(0.6f);
    ProgressButtons* b = Buttons(g);
    g.Press(exportIt ? b->btnExport : b->btnImport);
    g.Step(0.5f);
    return g.engine().FindObjectOfType<ProgressCard>(true);
}

// Gives a copy of plain numbers, so the set outlives the game it came from. It reads whatever
// Facade::Instance() holds at the moment of the call, so when it is called matters as much as what
// it returns.
std::set<int> OwnedCats() {
    std::set<int> out;
    for (const auto& c : Facade::Instance()->_DataCats) {
        if (c->isUnlocked) out.insert(c->Index);
    }
    return out;
}

}  // namespace

TEST(ProgressTransfer, APlayersProgressIsCarriedToAnotherGameThroughTheFile) {
    std::string exported, dir;
    // Declared outside the block because the first game ends with it; only the file's text and
    // this set of cats pass to the second game.
    std::set<int> cats;
    {
        GameWorld g({.level = 13, .drawing = true, .prefs = {{"SoundState", -1}}, .shippedLevels = true});
        pfb_Shop* shop = g.ui()->pfb_Shop;
        shop->ActiveNormalPopup(true);
        // ClaimSkin takes no argument and acts on the tile chosen last, so each claim needs its
        // own Choose just before it.
        shop->Choose(shop->CatTileOf(Facade::Instance()->_DataCats[12]->TYPE_CAT));
        shop->ClaimSkin();
        for (ItemSkin_Background* t : shop->BackgroundZone->ListItemSkinBackgrounds) {
            // The tile is found by its data's Index, not its place in the list. The same number 2
            // is looked for later as the background in use, and likewise for the cage.
            if (t->_Data->Index == 2) {
                shop->Choose(t);
                shop->ClaimSkin();
            }
        }
        shop->Choose(shop->CageTileOf(2));
        shop->ClaimSkin();
        g.Step(2.5f);
        shop->ActiveNormalPopup(false);
        // Taken after the claims, so that the set holds the new cat as well as those owned from
        // the start.
        cats = OwnedCats();
        g.ui()->pfb_Settings->ActiveNormalPopup(true);
        g.Step(0.6f);
        EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / "progress_settings.png").string()));
        ProgressCard* card = PressOnSettings(g, true);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->IsShown());
        EXPECT_FALSE(g.ui()->pfb_Settings->IsShown()) << "the card takes the settings card's place";
        EXPECT_EQ(card->Title->text, "Progress exported");
        const std::string path = g.world().dataDir() + "/" + ProgressTransfer::kFileName;
        EXPECT_NE(card->Message->text.find("Saved as " + path), std::string::npos) << card->Message->text;
        EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / "progress_exported.png").string()));
        // A failed read becomes an empty string, which the assertion after the block catches
        // before the parser would throw on it.
        exported = Files::ReadAllText(path).value_or("");
        g.Press(card->btnOk);
        g.Step(0.1f);
        EXPECT_FALSE(card->IsShown());
    }
    ASSERT_FALSE(exported.empty());
    const auto j = nlohmann::json::parse(exported);
    EXPECT_EQ(j["game"], "Cattery");
    EXPECT_EQ(j["CurrentLevel"], 13);
    EXPECT_EQ(j["SoundState"], -1);

    // A new player's game, with the file where the player put it.
    GameWorld g({.drawing = true, .shippedLevels = true});
    dir = g.world().dataDir();
    // The new player's state must be exported before the import replaces it; the file kept aside
    // is later compared with this text, character for character.
    const std::string fresh = ProgressTransfer::Export();
    // If both players owned the same cats to begin with, finding them equal after the import would
    // prove nothing.
    ASSERT_NE(OwnedCats(), cats);
    Files::WriteAllText(dir + "/" + ProgressTransfer::kFileName, exported);
    ProgressCard* card = PressOnSettings(g, false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Title->text, "Progress imported");
    // The cat count follows the first game's set, while the two cages and two backgrounds are
    // written out, so this line depends on which skins a new player starts with.
    EXPECT_NE(card->Message->text.find("Restored level 13 with " + std::to_string(cats.size()) + " cats, 2 cages and 2 backgrounds"),
              std::string::npos)
        << card->Message->text;
    EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / "progress_imported.png").string()));
    // Read from the same running game with no restart, so the import has to reach memory and not
    // just the saved data.
    EXPECT_EQ(g.player()->CurrentLevel(), 13);
    EXPECT_EQ(g.player()->SoundState(), -1);
    EXPECT_EQ(OwnedCats(), cats);
    EXPECT_EQ(Facade::Instance()->UsedSkinBackground()->Index, 2);
    EXPECT_EQ(Facade::Instance()->UsedSkinCage()->Index, 2);
    EXPECT_EQ(g.game()->levelText->text, "LEVEL 13") << "the board of the restored level";
    EXPECT_EQ(Files::ReadAllText(dir + "/" + ProgressTransfer::kBeforeImport).value_or(""), fresh)
        << "what the new player had is kept, as a file to import back";

    // What was imported is saved: a start on the folder has it.
    GameWorld again({.shippedLevels = true, .dataDir = dir});
    // This game is given the folder but no level, so 13 can only come from what the import saved
    // there.
    EXPECT_EQ(again.player()->CurrentLevel(), 13);
    EXPECT_EQ(OwnedCats(), cats);
}

TEST(ProgressTransfer, AFileThatIsNotSoundProgressIsRefusedWholeWithItsReason) {
    GameWorld g({.level = 4, .shippedLevels = true});
    // Serves twice: as the sound text that the cases damage, and as the state the game must still
    // export after each refusal.
    const std::string good = ProgressTransfer::Export();
    // Parses the good text afresh on each call, so that a case carries its own damage and none
    // from the case before.
    auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json j = nlohmann::json::parse(good);
        edit(j);
        return j.dump();
    };
    struct Case {
        std::string text;
        const char* says;
    };
    // The order goes from text that is no JSON object, through the heading fields and single
    // values, to rules that span a whole list. A wrong value is quoted as it stands in the file,
    // so the string "13" is reported with its quotes and 13.5 without.
    const Case cases[] = {
        {"", "not a Cattery progress file"},
        {"{\"game\": \"Cattery\", \"format\": 1, \"CurrentLe", "not a Cattery progress file"},
        {"[1, 2]", "not a Cattery progress file"},
        {edited([](auto& j) { j["game"] = "Other"; }), "not a Cattery progress file"},
        {edited([](auto& j) { j["format"] = 2; }), "another version of Cattery"},
        {edited([](auto& j) { j.erase("CurrentLevel"); }), "no level in it"},
        {edited([](auto& j) { j["CurrentLevel"] = 0; }), "\"CurrentLevel\" is 0"},
        {edited([](auto& j) { j["CurrentLevel"] = "13"; }), "\"CurrentLevel\" is \"13\""},
        {edited([](auto& j) { j["CurrentLevel"] = 13.5; }), "\"CurrentLevel\" is 13.5"},
        {edited([](auto& j) { j["NumberUndo"] = -1; }), "\"NumberUndo\" is -1"},
        {edited([](auto& j) { j.erase("Skin_Cage"); }), "no Skin_Cage list"},
        {edited([](auto& j) { j["Skin_Cat"][0].erase("isUsed"); }), "Skin_Cat list record 0 has no true/false \"isUsed\""},
        {edited([](auto& j) { j["Skin_Cat"][1]["Index"] = j["Skin_Cat"][0]["Index"]; }), "is there twice"},
        {edited([](auto& j) {
             // Owning every cage as well as using it keeps the ownership rule satisfied, so that
             // the number of cages in use is what is wrong.
             for (auto& r : j["Skin_Cage"]) r["isUsed"] = r["isUnlocked"] = true;
         }),
         "exactly one cage and one background"},
        {edited([](auto& j) {
             // The same rule from its other side: none in use instead of too many.
             for (auto& r : j["Skin_Background"]) r["isUsed"] = false;
         }),
         "exactly one cage and one background"},
        {edited([](auto& j) {
             for (auto& r : j["Skin_Cat"]) r["isUsed"] = false;
         }),
         "one look of each cat"},
        {edited([](auto& j) {
             // The cage in use stays in use, so the count of one still holds and ownership alone
             // is broken.
             for (auto& r : j["Skin_Cage"]) r["isUnlocked"] = false;
         }),
         "uses a skin it does not own"},
    };
    const std::string dir = g.world().dataDir();
    // All cases run in one game, one after another, so a change let through by one refusal would
    // also show in those that follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Files::WriteAllText(dir + "/" + ProgressTransfer::kFileName, c.text);
        ProgressCard* card = PressOnSettings(g, false);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Title->text, "Nothing imported");
        EXPECT_NE(card->Message->text.find(c.says), std::string::npos) << card->Message->text;
        g.Press(card->btnOk);
        EXPECT_EQ(ProgressTransfer::Export(), good) << "nothing changed";
        // No copy is kept aside for a refused file, as nothing is about to be replaced.
        EXPECT_FALSE(fs::exists(dir + "/" + ProgressTransfer::kBeforeImport));
    }
    // The last bad file is still in the folder and has to go before the answer to a missing file
    // can be seen.
    fs::remove(dir + "/" + ProgressTransfer::kFileName);
    ProgressCard* card = PressOnSettings(g, false);
    EXPECT_NE(card->Message->text.find("There is no cattery-progress.json in " + dir), std::string::npos)
        << card->Message->text;
}
