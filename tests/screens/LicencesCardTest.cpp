// The Licences card: the wrapping of the licence texts (every line fits, no word is lost or
// reordered, paragraphs and list items keep their shape), and the card in the game opened
// from the settings: it shows the texts from the top, scrolls by page buttons, drag and
// wheel within its ends, and Esc closes it before the settings.
#include <gtest/gtest.h>

#include <sstream>

#include "LicenceTexts.h"
#include "screens/LicencesCard.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Settings.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

}  // namespace

TEST(LicencesWrap, ParagraphsListsRulesAndLongWordsKeepTheirShape) {
    struct Case {
        const char* text;
        float width;  // at font size 30
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two\nthree", 1000, {"one two three"}},                      // a paragraph reflowed
        {"one\n\n\ntwo\n", 1000, {"one", "", "two"}},                     // blank lines fold to one
        {"Items:\n1. first\n2. second\n(a) third\n- fourth", 1000,        // each item its own line
         {"Items:", "1. first", "2. second", "(a) third", "- fourth"}},
        {"Title\n-----\ntext", 1000, {"Title", "-----", "text"}},         // a rule stays as it is
        {"PREAMBLE\nThe goals\nof it.\nTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT\nWARRANTY", 2000,
         {"PREAMBLE", "The goals of it. THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY"}},  // a heading alone
        {"head\n  indented and\n  joined\nback", 1000, {"head", "  indented and joined back"}},
        {"aaaa bbbb dddd", 150, {"aaaa", "bbbb", "dddd"}},                 // two words take 156 units
        {"abcdefghijklmnop", 100, {"abcdef", "ghijkl", "mnop"}},           // cut where it stops fitting
        {"Copyright \xC2\xA9 2011", 1000, {"Copyright \xC2\xA9 2011"}},     // a character beyond ASCII kept whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LicencesCard::Wrap(c.text, c.width, 30), c.lines);
    }
}

TEST(LicencesWrap, TheShippedTextsFitTheCardWithEveryWordInOrder) {
    const float width = 800, size = 30;
    for (const char* text : {kLicenceText, kFontLicenceText, kNoticesText}) {
        const auto lines = LicencesCard::Wrap(text, width, size);
        SCOPED_TRACE(lines.empty() ? "" : lines.front());
        ASSERT_GT(lines.size(), 10u);
        for (const auto& l : lines) EXPECT_LE(LicencesCard::LineWidth(l, size), width) << l;
        EXPECT_EQ(Words(Joined(lines)), Words(text)) << "reflowing loses or moves no word";
    }
    // The widths are the face's: a line of capitals is far wider than one of the same
    // number of small letters, so a fixed count of characters a line would not fit.
    EXPECT_GT(LicencesCard::LineWidth("WWWWWWWWWW", size), 2.5f * LicencesCard::LineWidth("iiiiiiiiii", size));
}

namespace {

GameWorld::Options Small() {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level({"AB..", "BA.."}, {"BA..", "AB.."});
    return o;
}

struct OpenCard {
    explicit OpenCard(GameWorld& g) : g(g) {
        g.Press(g.game()->btnSettings);
        g.Step(0.6f);
        settings = g.ui()->pfb_Settings;
        link = g.world().Find("btnLicences");
        card = g.world().FindComponent<LicencesCard>();
    }
    void Open() {
        g.Press(link);
        g.Step(0.4f);
    }
    // The texts of the line widgets now shown, top to bottom.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (Text* t : card->LineWidgets) {
            if (t->node()->activeInHierarchy()) out.push_back(t->text);
        }
        return out;
    }
    GameWorld& g;
    pfb_Settings* settings = nullptr;
    Node* link = nullptr;
    LicencesCard* card = nullptr;
};

}  // namespace

TEST(LicencesCard, TheSettingsOpenItAtTheTopOfTheGamesLicence) {
    GameWorld g(Small());
    OpenCard c(g);
    ASSERT_NE(c.link, nullptr);
    ASSERT_NE(c.card, nullptr);
    EXPECT_FALSE(c.card->IsShown());
    const int clicks = g.Played("CLICK");
    c.Open();
    EXPECT_TRUE(c.card->IsShown());
    EXPECT_TRUE(c.settings->IsShown()) << "the card opens over the settings";
    EXPECT_EQ(g.Played("CLICK"), clicks + 2) << "the link's click and the card's opening";
    EXPECT_FLOAT_EQ(c.card->Container->localScale().x, 1) << "popped open";
    const auto shown = c.Shown();
    ASSERT_GE(shown.size(), 20u);
    EXPECT_EQ(shown[0], "Cattery (MIT licence)");
    EXPECT_EQ(shown[2], "MIT License");
    EXPECT_TRUE(c.card->LineWidgets[0]->bold) << "the title is a heading";
    EXPECT_FALSE(c.card->LineWidgets[2]->bold);
    EXPECT_FALSE(c.card->btnUp->interactable) << "already at the top";
    EXPECT_TRUE(c.card->btnDown->interactable);
    // All three texts are there, in order.
    std::string all;
    for (const auto& l : c.card->lines()) all += l.text + "\n";
    const auto licence = all.find("Permission is hereby granted"), font = all.find("SIL OPEN FONT LICENSE"),
               notices = all.find("nlohmann/json"), apache = all.find("LLVM Exceptions");
    EXPECT_LT(licence, font);
    EXPECT_LT(font, notices);
    EXPECT_LT(notices, apache);
    EXPECT_NE(apache, std::string::npos);
}

TEST(LicencesCard, PagesDragAndWheelScrollWithinItsEnds) {
    GameWorld g(Small());
    OpenCard c(g);
    c.Open();
    LicencesCard* card = c.card;
    const float page = card->Viewport->size().y - card->lineHeight;

    g.Press(card->btnDown);
    EXPECT_FLOAT_EQ(card->scroll(), page);
    const auto shown = c.Shown();
    EXPECT_EQ(shown.front(), card->lines()[card->firstShown()].text) << "the widgets show the lines scrolled to";
    EXPECT_TRUE(card->btnUp->interactable);

    // The wheel: a step away from the player goes back three lines; toward, on three.
    const Vec2 over = g.world().ScreenPointOf(card->Viewport);
    g.engine().input().QueueScroll(over, {0, 1});
    g.Step(0.02f);
    EXPECT_FLOAT_EQ(card->scroll(), page - 3 * card->lineHeight);
    g.engine().input().QueueScroll(over, {0, -2});
    g.Step(0.02f);
    EXPECT_FLOAT_EQ(card->scroll(), page + 3 * card->lineHeight);

    // A drag up moves the text up with the finger.
    const float before = card->scroll();
    g.world().Drag(over, over + Vec2{0, 200});
    EXPECT_NEAR(card->scroll(), before + 200, 1);

    // Down to the end: the last line of the notices is the last shown, and no further.
    for (int i = 0; i < 200 && card->btnDown->interactable; ++i) g.Press(card->btnDown);
    EXPECT_FLOAT_EQ(card->scroll(), card->maxScroll());
    EXPECT_EQ(c.Shown().back(), card->lines().back().text);
    EXPECT_TRUE(card->lines().back().text.ends_with("Combined Software.")) << card->lines().back().text;
    g.world().Drag(over, over + Vec2{0, 300});
    EXPECT_FLOAT_EQ(card->scroll(), card->maxScroll());
    // And back past the top.
    g.world().Drag(over, over - Vec2{0, card->maxScroll() + 500}, 30);
    EXPECT_FLOAT_EQ(card->scroll(), 0);
}

TEST(LicencesCard, EscClosesTheCardThenTheSettingsAndItReopensAtTheTop) {
    GameWorld g(Small());
    OpenCard c(g);
    c.Open();
    g.Press(c.card->btnDown);
    g.world().Key(Key::Escape);
    g.Step(0.05f);
    EXPECT_FALSE(c.card->IsShown());
    EXPECT_TRUE(c.settings->IsShown()) << "Esc closes the card alone";
    c.Open();
    EXPECT_FLOAT_EQ(c.card->scroll(), 0) << "each opening starts at the top";
    g.Press(c.card->btnClose);
    EXPECT_FALSE(c.card->IsShown());
    EXPECT_TRUE(c.settings->IsShown());
    c.Open();
    g.world().Key(Key::Escape);
    g.Step(0.05f);
    g.world().Key(Key::Escape);
    g.Step(0.05f);
    EXPECT_FALSE(c.card->IsShown());
    EXPECT_FALSE(c.settings->IsShown());
}
