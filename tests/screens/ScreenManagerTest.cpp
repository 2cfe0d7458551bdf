// The screen base and the screen manager: when the hooks run, showing alone or alongside,
// the result screen's feedback, the floating text and the gift popup.
#include <gtest/gtest.h>

#include "common/ObjectPooling.h"
#include "screens/PopupText.h"
#include "screens/UIBehavior.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Records the order in which the base class calls its hooks. OnCreated still runs the base setup
// first, while UpdateUI only records.
class CountingScreen : public UIBehavior {
public:
    void OnCreated() override {
        UIBehavior::OnCreated();
        order.push_back("created");
    }
    void UpdateUI() override { order.push_back("shown"); }
    std::vector<std::string> order;
};

// A game with one tiny board at level 1. A test that starts at another level has to add a board
// for it, as the level 7 one below does.
GameWorld::Options Small() {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level({"AB..", "BA.."}, {"BA..", "AB.."});
    return o;
}

}  // namespace

TEST(ScreenBase, AScreenIsCreatedOnceBeforeItsFirstShowingAndRefreshedAtEachShowing) {
    TestWorld w;
    w.engine().resources().RegisterTemplate("Counting", [](Node& root) {
        root.AddComponent<DrawLayer>();
        root.AddComponent<CountingScreen>();
    });
    // A plain Instantiate shows the screen straight away, so both hooks have already run when it
    // returns.
    auto* visible = Resources::Instantiate<CountingScreen>(Resources::LoadTemplate("Counting"));
    EXPECT_EQ(visible->order, (std::vector<std::string>{"created", "shown"}));
    EXPECT_EQ(visible->GetComponent<DrawLayer>()->worldCamera, Camera::main()) << "bound to the camera";

    Node* n = Resources::InstantiateHidden(Resources::LoadTemplate("Counting"));
    auto* hidden = n->GetComponent<CountingScreen>();
    // Creating a screen hidden runs neither hook; "created" waits for the first showing.
    EXPECT_TRUE(hidden->order.empty());
    hidden->ActiveNormalPopup(true);
    hidden->ActiveNormalPopup(true);  // already shown: no second refresh
    hidden->ActiveNormalPopup(false);
    hidden->ActiveNormalPopup(true);
    // Of the four calls, the first gives "created" and "shown", the second and third add nothing,
    // and the fourth gives only "shown".
    EXPECT_EQ(hidden->order, (std::vector<std::string>{"created", "shown", "shown"}));
}

TEST(ScreenManager, ActivePopupShowsAScreenAloneAndFalseHidesThemAll) {
    GameWorld g(Small());
    UIManager* ui = g.ui();
    ui->pfb_Shop->ActivePopup(true);
    for (UIBehavior* s : ui->listPopup) EXPECT_EQ(s->IsShown(), s == ui->pfb_Shop);
    // Called on the settings while the shop is the open one: false closes whatever is showing, not
    // just the screen it is called on.
    ui->pfb_Settings->ActivePopup(false);
    for (UIBehavior* s : ui->listPopup) EXPECT_FALSE(s->IsShown());
    ui->Initialize();  // a second call makes nothing new
    EXPECT_EQ(ui->listPopup.size(), 6u);
}

TEST(ScreenManager, ReopeningAShownPopupOnlyClicks) {
    GameWorld g(Small());
    pfb_Settings* s = g.ui()->pfb_Settings;
    s->ActiveNormalPopup(true);
    g.Step(0.6f);
    // Counted after the first opening, so only the sound of the second call is measured.
    int clicks = g.Played("CLICK");
    s->ActiveNormalPopup(true);
    EXPECT_EQ(g.Played("CLICK"), clicks + 1);
    // The opening animation was over after 0.6 s. The scale is read right after the second call,
    // before a step could hide a restart.
    EXPECT_FLOAT_EQ(s->Container->localScale().x, 1) << "no second opening animation";
}

TEST(ScreenManager, TheResultScreenVibratesLogsTheWonLevelAndPlaysTheWinAtEachShowing) {
    GameWorld::Options o = Small();
    o.level = 7;
    o.levels[7] = o.levels[1];
    GameWorld g(o);
    pfb_Result* r = g.ui()->pfb_Result;
    // Two rounds show that the feedback belongs to the showing and not to the creation: the totals
    // must grow by exactly one each time.
    for (int showing = 1; showing <= 2; ++showing) {
        r->ActiveNormalPopup(true);
        EXPECT_EQ(g.world().Vibrations(), showing);
        EXPECT_EQ(g.Played("WIN"), showing);
        // win_level must be the last event logged, so a showing may not log another one after it.
        const auto& e = g.world().analytics().events.back();
        EXPECT_EQ(e.name, "win_level");
        ASSERT_EQ(e.params.size(), 1u);
        EXPECT_EQ(std::get<std::string>(e.params[0].value), "level_7");
        r->ActiveNormalPopup(false);
    }
}

// The first text starts at 0 s and the second at 0.3 s. At 1.75 s the first is gone while the
// second, 1.45 s old, is still there; at 2.15 s the second is gone too. Each one therefore runs on
// its own clock.
TEST(FloatingText, StartsOpaqueAtTheButtonRisesFadesAndReturnsToThePool) {
    GameWorld g(Small());
    pfb_PopupText* layer = g.ui()->pfb_PopupText;
    Node* button = g.game()->btnBack->node();
    layer->ShowText(button);
    g.Step(0.3f);
    layer->ShowText(button);  // a second one while the first rises
    std::vector<Node*> texts;
    // Finished texts stay in the layer as inactive children for reuse, so only the active ones
    // count. The first text shown comes first.
    for (const auto& c : layer->node()->children()) {
        if (c->activeSelf()) texts.push_back(c.get());
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->position(), button->position()) << "the second starts from the button again";
    EXPECT_GT(texts[0]->position().y, button->position().y);
    EXPECT_FLOAT_EQ(texts[1]->GetComponent<PopupText>()->txt->color.a, 1);

    g.Step(0.45f);  // the first is up: 0.5 world units, then it fades
    EXPECT_NEAR(texts[0]->position().y, button->position().y + PopupText::kRise, 0.01);
    g.Step(1.0f);
    EXPECT_FALSE(texts[0]->activeSelf());
    EXPECT_TRUE(texts[1]->activeSelf());
    g.Step(0.4f);
    EXPECT_FALSE(texts[1]->activeSelf());

    // A used one comes back opaque, although it ended invisible.
    layer->ShowText(button);
    Node* again = nullptr;
    for (const auto& c : layer->node()->children()) {
        if (c->activeSelf()) again = c.get();
    }
    ASSERT_NE(again, nullptr);
    // It must be one of the two earlier nodes, which proves that the pool reuses them instead of
    // making a third.
    EXPECT_TRUE(again == texts[0] || again == texts[1]);
    EXPECT_FLOAT_EQ(again->GetComponent<PopupText>()->txt->color.a, 1);

    // At the skip button, near the edge, it moves in just enough to be read whole.
    g.Step(2);
    Node* skip = g.game()->btnSkipLevel->node();
    layer->ShowText(skip);
    for (const auto& c : layer->node()->children()) {
        if (!c->activeSelf()) continue;
        // The canvas centre is x = 0, so the right edge of the text must lie exactly on the right
        // edge of the canvas. Only x is shifted; the height stays that of the button.
        EXPECT_FLOAT_EQ(c->position().x + c->size().x / 2, kCanvasWidth / 2);
        EXPECT_EQ(c->position().y, skip->position().y);
    }
}

TEST(GiftPopup, ClosesItself2SecondsAfterEachShowingAndItsButtonOnlyClicks) {
    GameWorld g(Small());
    pfb_GetGift* gift = g.ui()->pfb_GetGift;
    gift->ActiveNormalPopup(true);
    g.Step(1.0f);
    int clicks = g.Played("CLICK");
    // Pressed halfway through. The popup must neither close now nor start its time again, so it is
    // still open at 1.95 s and gone at 2.05 s.
    g.Press(gift->btnClaim);
    EXPECT_EQ(g.Played("CLICK"), clicks + 1);
    EXPECT_TRUE(gift->IsShown());
    g.Step(0.95f);
    EXPECT_TRUE(gift->IsShown());
    g.Step(0.1f);
    EXPECT_FALSE(gift->IsShown());
    // Time left over from the first showing must not count: at 1.9 s it is still open, at 2.1 s
    // closed.
    gift->ActiveNormalPopup(true);
    g.Step(1.9f);
    EXPECT_TRUE(gift->IsShown()) << "a new showing, a new 2 s";
    g.Step(0.2f);
    EXPECT_FALSE(gift->IsShown());
}
