/*
 * Drives the engine's node and component lifecycle and compares the hooks that fire with an exact
 * expected order. A probe component writes its hooks into a journal owned by the test, so a test
 * creates nodes, shows, hides, steps or destroys them, and then reads the journal back. Order
 * within one object is read through a filter by name, and order across objects from the raw lines.
 * The world is made first in each test because Node::Create and Resources are static calls that
 * take no engine. Frames advance when the test steps them, so hooks seen before a step ran inside
 * the call itself.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records every hook into a shared journal as "<name>.<hook>".
struct Journal {
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The dot belongs to the prefix: asking for "a" turns "a.Awake" into "Awake" but skips a
    // line such as "ab.Awake".
    std::vector<std::string> Of(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.rfind(name + ".", 0) == 0) out.push_back(l.substr(name.size() + 1));
        }
        return out;
    }
};

// Holds a plain pointer to the journal, so several probes can share one and their relative order
// is kept.
class Probe : public Component {
public:
    Probe(Journal* j, std::string name) : j_(j), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The first update goes into the journal while the counter goes up on each one, so
        // expected lists stay the same however many frames a test steps.
        if (updates++ == 0) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    int updates = 0;

private:
    void Note(const char* hook) { j_->lines.push_back(name_ + "." + hook); }
    Journal* j_;
    std::string name_;
};

using Hooks = std::vector<std::string>;

}  // namespace

TEST(Scene, VisibleObjectRunsCreatedShownThenFirstFrameThenUpdates) {
    TestWorld w;
    Journal j;
    Node* n = Node::Create("a");
    n->AddComponent<Probe>(&j, "a");
    EXPECT_EQ(j.Of("a"), (Hooks{"Awake", "OnEnable"}));  // at creation
    w.StepFrames(1);
    EXPECT_EQ(j.Of("a"), (Hooks{"Awake", "OnEnable", "Start", "Update"}));
}

TEST(Scene, HiddenObjectGetsCreatedAndShownHooksOnlyWhenFirstShown) {
    TestWorld w;
    Journal j;
    Node* n = Node::Create("h");
    // Hidden before the probe is added; on a visible node AddComponent would run Awake and
    // OnEnable at once.
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>(&j, "h");
    w.StepFrames(3);
    EXPECT_TRUE(j.Of("h").empty());
    EXPECT_EQ(p->updates, 0);
    n->SetActive(true);
    EXPECT_EQ(j.Of("h"), (Hooks{"Awake", "OnEnable"}));
    // Hidden and shown again with no frame in between: Awake does not repeat, and Start, which
    // waits for a frame, comes after the second OnEnable.
    n->SetActive(false);
    n->SetActive(true);
    w.StepFrames(1);
    EXPECT_EQ(j.Of("h"), (Hooks{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update"}));
}

TEST(Scene, TemplateTreeIsInertUntilAttachedAndWakesParentFirst) {
    TestWorld w;
    Journal j;
    // The builder runs inside Instantiate, on a root not yet in the scene. That is why the journal
    // can still be empty after both probes have been added.
    w.engine().resources().RegisterTemplate("pair", [&j](Node& root) {
        root.AddComponent<Probe>(&j, "root");
        Node* child = root.AddChild(std::make_unique<Node>("child"));
        child->AddComponent<Probe>(&j, "child");
        EXPECT_TRUE(j.lines.empty()) << "no hook may run while the template is built";
    });
    Node* made = Resources::Instantiate("pair");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "pair");
    // Compared as raw lines because the point is the order between two objects: the parent
    // finishes both hooks before the child gets its first.
    EXPECT_EQ(j.lines, (Hooks{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    EXPECT_EQ(Resources::Instantiate("missing"), nullptr);
}

TEST(Scene, HidingAParentHidesTheSubtreeAndShowingRestoresOnlyActiveChildren) {
    TestWorld w;
    Journal j;
    Node* parent = Node::Create("p");
    Node* shown = Node::Create("shown", parent);
    Node* hidden = Node::Create("hidden", parent);
    // Its own flag goes off before the parent is touched, so showing the parent again must leave
    // this child, and its probe, unwoken.
    hidden->SetActive(false);
    shown->AddComponent<Probe>(&j, "s");
    hidden->AddComponent<Probe>(&j, "x");
    parent->SetActive(false);
    EXPECT_FALSE(shown->activeInHierarchy());
    EXPECT_TRUE(shown->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(j.Of("s"), (Hooks{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
    EXPECT_TRUE(j.Of("x").empty());
}

TEST(Scene, DestroyIsDeferredToTheEndOfTheFrame) {
    TestWorld w;
    Journal j;
    Node* n = Node::Create("victim");
    Node::Create("kid", n)->AddComponent<Probe>(&j, "kid");
    n->AddComponent<Probe>(&j, "v");
    // The reference tests true while the node exists and false once it is gone, which makes the
    // moment of removal visible.
    Ref<Node> ref = n;
    w.StepFrames(1);
    n->Destroy();
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_NE(w.Find("victim"), nullptr);
    w.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.Find("victim"), nullptr);
    EXPECT_EQ(j.Of("v").back(), "OnDestroy");
    EXPECT_EQ(j.Of("kid").back(), "OnDestroy");
    // The last two entries are OnDisable and OnDestroy, so a child going down with its parent is
    // disabled before it ends.
    EXPECT_EQ(j.Of("kid")[j.Of("kid").size() - 2], "OnDisable");
}

// The name is read after Destroy in the same update, which works only because removal waits for
// the end of the frame. Clearing the target makes the kill happen once, so the second frame does
// not touch the removed node.
TEST(Scene, DestroyInsideUpdateLetsTheRestOfTheFrameSeeTheObject) {
    struct Killer : Component {
        Node* target = nullptr;
        bool sawAlive = false;
        void Update() override {
            if (target) {
                target->Destroy();
                sawAlive = target->name() == "t";
                target = nullptr;
            }
        }
    };
    TestWorld w;
    Node* t = Node::Create("t");
    auto* k = Node::Create("k")->AddComponent<Killer>();
    k->target = t;
    w.StepFrames(2);
    EXPECT_TRUE(k->sawAlive);
    EXPECT_EQ(w.Find("t"), nullptr);
}

TEST(Scene, ComponentLookupsOnNodeAncestorsAndScene) {
    struct A : Component {};
    struct B : Component {};
    TestWorld w;
    Node* top = Node::Create("top");
    top->AddComponent<A>();
    Node* mid = Node::Create("mid", top);
    Node* leaf = Node::Create("leaf", mid);
    auto* b = leaf->AddComponent<B>();
    EXPECT_EQ(leaf->GetComponentInParent<A>(), top->GetComponent<A>());
    EXPECT_EQ(mid->GetComponent<A>(), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<B>(), b);
    // The leaf's own flag stays on; it drops out of the default search because an ancestor is
    // hidden.
    mid->SetActive(false);
    EXPECT_EQ(w.engine().FindObjectOfType<B>(), nullptr) << "active only by default";
    EXPECT_EQ(w.engine().FindObjectOfType<B>(true), b);
    EXPECT_EQ(w.engine().FindObjectsOfType<A>().size(), 1u);
}

TEST(Scene, ReparentingKeepsTheWorldPlace) {
    TestWorld w;
    Node* a = Node::Create("a");
    a->SetLocalPosition({100, 50});
    a->SetLocalScale({2, 2, 1});
    Node* b = Node::Create("b");
    b->SetLocalPosition({-30, 10});
    Node* cat = Node::Create("cat", a);
    cat->SetLocalPosition({10, 10});
    Vec3 before = cat->position();
    // Parent position plus parent scale times local position: 100 + 2 * 10 = 120 and 50 + 2 * 10 =
    // 70.
    EXPECT_EQ(before, (Vec3{120, 70, 0}));
    cat->SetParent(b);
    EXPECT_EQ(cat->parent(), b);
    EXPECT_NEAR(cat->position().x, before.x, 1e-3);
    EXPECT_NEAR(cat->position().y, before.y, 1e-3);
    EXPECT_NEAR(cat->lossyScale().x, 2, 1e-5);
    // The world place (120, 70) less the new parent's (-30, 10) gives (150, 60). That parent is
    // unscaled, so the cat has to take over the factor 2 itself to keep its world scale.
    EXPECT_EQ(cat->localPosition(), (Vec3{150, 60, 0}));
}

TEST(Scene, PauseResumeAndQuitReachAwakeComponents) {
    TestWorld w;
    Journal j;
    Node::Create("p")->AddComponent<Probe>(&j, "p");
    w.engine().SetPaused(true);
    // A repeated pause, like the repeated quit below, changes nothing and must not send its hook
    // twice.
    w.engine().SetPaused(true);
    w.engine().SetPaused(false);
    w.engine().Quit();
    w.engine().Quit();
    EXPECT_EQ(j.Of("p"), (Hooks{"Awake", "OnEnable", "Pause", "Resume", "Quit"}));
}

TEST(Scene, RemovingAComponentRunsItsEndHooksAtOnce) {
    TestWorld w;
    Journal j;
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>(&j, "p");
    // Unlike Node::Destroy, this does not wait for the frame to end: both end hooks are in the
    // journal before a step is taken.
    n->RemoveComponent(p);
    EXPECT_EQ(j.Of("p"), (Hooks{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
    w.StepFrames(2);  // the engine must not touch it any more
}
