// Pointer routing: hit-testing order, handler lookup, clicks and drags.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// The Image is what a press hits and the Button is what answers it, so a widget needs both here.
// The position is relative to the parent.
Button* MakeButton(const char* name, Node* parent, Vec2 size, Vec3 pos = {}) {
    Node* n = Node::Create(name, parent);
    n->SetSize(size);
    n->SetLocalPosition(pos);
    n->AddComponent<Image>();
    return n->AddComponent<Button>();
}

// Counts the calls of one drag and keeps the positions from the latest OnDrag, for comparison with
// the point where the press began.
struct DragProbe : Component, IDragHandler, IBeginDragHandler, IEndDragHandler {
    int begins = 0, drags = 0, ends = 0;
    Vec2 lastPress, lastPos;
    void OnBeginDrag(PointerEvent&) override { ++begins; }
    void OnDrag(PointerEvent& e) override {
        ++drags;
        lastPress = e.pressPosition;
        lastPos = e.position;
    }
    void OnEndDrag(PointerEvent&) override { ++ends; }
};

}  // namespace

TEST(Input, TopMostWidgetTakesThePressInDrawOrder) {
    TestWorld w;
    Node* screen = Node::Create("screen");
    Button* under = MakeButton("under", screen, {400, 400});
    Button* over = MakeButton("over", screen, {100, 100});  // later sibling: drawn on top
    int underClicks = 0, overClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    over->onClick.AddListener([&] { ++overClicks; });
    // Both buttons share the same centre, so only the drawing order decides who gets this press.
    w.Press(over->node());
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    w.PressWorld({150, 150, 0});  // outside "over", inside "under"
    EXPECT_EQ(underClicks, 1);
    over->node()->SetActive(false);
    // The same spot as the first press, now free because the upper button is hidden.
    w.Press(under->node());
    EXPECT_EQ(underClicks, 2) << "a hidden widget takes nothing";
}

TEST(Input, ADrawLayerWithItsOwnOrderIsHitBeforeLaterSiblings) {
    TestWorld w;
    Node* root = Node::Create("root");
    Node* layerNode = Node::Create("flying", root);
    auto* layer = layerNode->AddComponent<DrawLayer>();
    Button* lifted = MakeButton("lifted", layerNode, {200, 200});
    Button* later = MakeButton("later", root, {200, 200});
    int liftedClicks = 0, laterClicks = 0;
    lifted->onClick.AddListener([&] { ++liftedClicks; });
    later->onClick.AddListener([&] { ++laterClicks; });
    // The layer does not yet set its own order, so the later sibling lies on top as usual.
    w.PressWorld({0, 0, 0});
    EXPECT_EQ(laterClicks, 1);
    layer->overrideSorting = true;
    // The order belongs to the layer but lifts the button beneath it in the tree, which now takes
    // the press at the same point.
    layer->sortingOrder = 5;
    w.PressWorld({0, 0, 0});
    EXPECT_EQ(liftedClicks, 1);
}

TEST(Input, PressReachesTheNearestHandlerAboveAnInvisibleTapArea) {
    TestWorld w;
    Node* cage = Node::Create("cage");
    // This node has no image of its own. The press hits the zone, which has no handler, and climbs
    // to the button on its parent.
    auto* btn = cage->AddComponent<Button>();
    Node* zone = Node::Create("TouchZone", cage);
    zone->SetSize({610, 450});
    auto* img = zone->AddComponent<Image>();
    img->color.a = 0;  // invisible, still a target
    int presses = 0;
    btn->onPress.AddListener([&] { ++presses; });
    // Near the corner but inside: the zone reaches 305 to the side and 225 up from its centre.
    w.PressWorld({300, 200, 0});
    EXPECT_EQ(presses, 1);
    // This flag, not the transparency, decides whether an image can be hit. Without it nothing is
    // left here to take the press.
    img->raycastTarget = false;
    w.PressWorld({300, 200, 0});
    EXPECT_EQ(presses, 1);
}

TEST(Input, NonInteractableButtonSwallowsThePressWithoutActing) {
    TestWorld w;
    Node* back = Node::Create("back");
    back->SetSize({1080, 1920});
    back->AddComponent<Image>();
    auto* backBtn = back->AddComponent<Button>();
    Button* b = MakeButton("b", nullptr, {100, 100});
    int clicks = 0, backClicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    backBtn->onClick.AddListener([&] { ++backClicks; });
    // The button still covers the full-screen one behind it, so the press ends here and does not
    // fall through.
    b->interactable = false;
    w.Press(b->node());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backClicks, 0);
    // The tint is looked at after a frame, in which the button can take on its disabled look.
    w.StepFrames(1);
    EXPECT_LT(b->node()->GetComponent<Image>()->tint.a, 1) << "looks disabled";
}

TEST(Input, ReleasingElsewhereDoesNotClickButStillReleases) {
    TestWorld w;
    Button* b = MakeButton("b", nullptr, {100, 100});
    int clicks = 0, releases = 0, presses = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onRelease.AddListener([&] { ++releases; });
    b->onPress.AddListener([&] { ++presses; });
    w.PressDown(b->node());
    EXPECT_TRUE(b->IsPressed());
    // Only queued here; the next frame delivers it. The point lies away from the button, which
    // still gets its release because the press began on it, but no click.
    w.engine().input().QueuePointerUp({10, 10});
    w.StepFrames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
}

TEST(Input, ADragGoesToTheDragHandlerAndCancelsTheClick) {
    TestWorld w;
    Node* panel = Node::Create("panel");
    panel->SetSize({1080, 800});
    panel->AddComponent<Image>();
    // The tile has no drag handler, so a drag that starts on it goes up to the panel.
    auto* drag = panel->AddComponent<DragProbe>();
    Button* tile = MakeButton("tile", panel, {200, 200});
    int clicks = 0;
    tile->onClick.AddListener([&] { ++clicks; });
    Vec2 start = w.ScreenPointOf(tile->node());
    w.Drag(start, start + Vec2{-300, 0});
    EXPECT_EQ(drag->begins, 1);
    // The movement comes as several steps, so OnDrag must run more than once between one begin and
    // one end.
    EXPECT_GT(drag->drags, 1);
    EXPECT_EQ(drag->ends, 1);
    // The press position stays at the starting point throughout the drag, while the current
    // position moves on.
    EXPECT_EQ(drag->lastPress, start);
    EXPECT_EQ(clicks, 0);
    w.Drag(start, start + Vec2{5, 0});  // under the threshold: a click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->begins, 1);
}

TEST(Input, RectMaskClipsHitsToItsArea) {
    TestWorld w;
    Node* viewport = Node::Create("viewport");
    viewport->SetSize({200, 200});
    viewport->AddComponent<RectMask>();
    Button* wide = MakeButton("wide", viewport, {1000, 200});
    int clicks = 0;
    wide->onClick.AddListener([&] { ++clicks; });
    // The button reaches 500 from the centre but the mask only 100. The press at 50 counts; the
    // one at 400 is on the button but outside the mask.
    w.PressWorld({50, 0, 0});
    w.PressWorld({400, 0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST(Input, KeysAreSeenForOneFrame) {
    struct Watcher : Component {
        int escapes = 0;
        void Update() override {
            if (Input::GetKeyDown(Key::Escape)) ++escapes;
        }
    };
    TestWorld w;
    auto* watcher = Node::Create("w")->AddComponent<Watcher>();
    w.StepFrames(1);
    w.Key(Key::Escape);
    // Three frames run, so a key still reported after its first frame would be counted more than
    // once.
    w.StepFrames(3);
    EXPECT_EQ(watcher->escapes, 1);
}

TEST(Input, TextInputTakesTypedTextWhileFocused) {
    TestWorld w;
    Node* n = Node::Create("field");
    n->SetSize({300, 80});
    n->AddComponent<Image>();
    auto* field = n->AddComponent<TextInput>();
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    w.engine().input().QueueText("4");
    w.StepFrames(1);
    EXPECT_TRUE(changes.empty()) << "not focused yet";
    // The press gives the field its focus. The text typed earlier is gone, not saved up, as the
    // single \"4\" at the start of the list shows.
    w.Press(n);
    w.engine().input().QueueText("4");
    w.engine().input().QueueText("2");
    w.engine().input().QueueKey(Key::Backspace, true);
    // One frame takes all three inputs in the order they were queued, and each reports its own
    // change: \"4\", then \"42\", then \"4\" again after the backspace.
    w.StepFrames(1);
    EXPECT_EQ(changes, (std::vector<std::string>{"4", "42", "4"}));
}

TEST(Input, TextInputKeepsWholeCharactersAtItsLengthLimit) {
    TestWorld w;
    auto* field = Node::Create("field")->AddComponent<TextInput>();
    // The limit counts bytes, not characters. Two letters and one two-byte é fill it, so the
    // second é is left out. After \"abc\" one byte is free but the euro sign needs three, so the
    // text stops at three bytes instead of ending in a broken character.
    field->maxLength = 4;
    field->SetText("ab\xC3\xA9\xC3\xA9");  // "abéé": six bytes
    EXPECT_EQ(field->text(), "ab\xC3\xA9");
    field->SetText("abc\xE2\x82\xAC");  // "abc€": the euro sign would not fit whole
    EXPECT_EQ(field->text(), "abc");
}
