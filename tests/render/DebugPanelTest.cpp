// The debug-options panel's registration model, as the drawing uses it.
#include <gtest/gtest.h>

#include "platform/DebugPanel.h"
#include "app/demo/DemoScene.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(DebugPanel, ShowsRegisteredOptionsGroupedByLabelAndRunsThem) {
    TestWorld w;
    DebugPanel& panel = DebugPanel::Current();
    // The reference is kept for the whole test, which works only because Current() gives the same
    // panel on each call.
    EXPECT_EQ(&panel, &DebugPanel::Current()) << "one panel per engine";
    EXPECT_FALSE(panel.visible());

    // The options below capture these locals by reference, so the panel may run them only while
    // this scope is alive. The start values differ from those checked later, so an option that did
    // nothing would show.
    int level = 0, stored = -1, rebuilt = 0;
    std::string note = "hi";
    bool sound = true;
    panel.Register("DebugOptions", {
        DebugPanel::Integer("Level Settings", "Level", [&] { return level; }, [&](int v) { level = v; }),
        DebugPanel::Operation("Set Level", "SetLevel", [&] { stored = level; }),
        DebugPanel::Operation("Create Map", "CreateMap", [&] { ++rebuilt; }),
        DebugPanel::Text("Level Settings", "Note", [&] { return note; }, [&](const std::string& v) { note = v; }),
        DebugPanel::Boolean("Switches", "Sound", [&] { return sound; }, [&](bool v) { sound = v; }),
    });

    // Five entries carry four labels. Groups stand in the order their label first appears, so
    // "Note", registered fourth, joins "Level" in group 0, and "Switches" ends up as group 3.
    auto groups = panel.Groups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].label, "Level Settings");
    ASSERT_EQ(groups[0].entries.size(), 2u) << "entries sharing a label share a group";
    EXPECT_EQ(groups[0].entries[0]->name, "Level");
    EXPECT_EQ(groups[0].entries[1]->name, "Note");
    EXPECT_EQ(groups[1].label, "Set Level");
    EXPECT_EQ(groups[1].entries[0]->kind, DebugPanel::Kind::Operation);
    EXPECT_EQ(groups[3].label, "Switches");

    // Type a level, tap "Set Level": the operation sees the typed value.
    EXPECT_TRUE(panel.SetInteger("Level", 7));
    EXPECT_EQ(panel.GetInteger("Level"), 7);
    EXPECT_TRUE(panel.Invoke("SetLevel"));
    EXPECT_EQ(stored, 7);
    EXPECT_TRUE(panel.Invoke("CreateMap"));
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(panel.SetText("Note", "cats"));
    EXPECT_EQ(panel.GetText("Note"), "cats");
    EXPECT_TRUE(panel.SetBoolean("Sound", false));
    EXPECT_FALSE(sound);

    // Wrong names and wrong kinds do nothing.
    EXPECT_FALSE(panel.Invoke("Level"));
    EXPECT_FALSE(panel.SetInteger("SetLevel", 3));
    EXPECT_FALSE(panel.Invoke("Missing"));
    // A false result alone would not rule out a call that was half done, so the values are read
    // too: level is still 7 and not 3, and no extra rebuild was counted.
    EXPECT_EQ(level, 7);
    EXPECT_EQ(rebuilt, 1);

    panel.Toggle();
    EXPECT_TRUE(panel.visible());

    // A build for players, not asked for the panel: it closes and nothing opens it, though
    // its options still work (the browser tests' hook uses them).
    panel.SetEnabled(false);
    // The panel was open just before, so this shows that disabling closes it. Toggle and
    // SetVisible are then both tried, as each is a separate way to open it.
    EXPECT_FALSE(panel.visible());
    panel.Toggle();
    panel.SetVisible(true);
    EXPECT_FALSE(panel.visible());
    EXPECT_TRUE(panel.Invoke("CreateMap"));
    EXPECT_EQ(rebuilt, 2);
    panel.SetEnabled(true);
    // Toggle flips the state, so it also proves that enabling left the panel closed: had it
    // reopened by itself, this call would hide it and the next check would fail.
    panel.Toggle();
    EXPECT_TRUE(panel.visible());
}

TEST(DebugPanel, ReRegisteringReplacesAndAnOperationMayDoItWhileRunning) {
    TestWorld w;
    DebugPanel& panel = DebugPanel::Current();
    int calls = 0;
    // The old action adds 1 and its replacement adds 10, so the total tells which of them ran. The
    // inner lambda's reference leads to the test's own counter, not into the closure being
    // replaced, so it stays good after that closure is gone.
    panel.Register("Options", {DebugPanel::Operation("Tools", "Reload", [&] {
        ++calls;
        // Replaces the very entry that is running.
        DebugPanel::Current().Register("Options", {DebugPanel::Operation("Tools", "Reload", [&] { calls += 10; })});
    })});
    EXPECT_TRUE(panel.Invoke("Reload"));
    // Only the old action has run: the replacement takes effect from the next Invoke, which brings
    // the total to 1 + 10 = 11.
    EXPECT_EQ(calls, 1);
    // Registering under a name already in use replaces that container instead of adding a second
    // one.
    EXPECT_EQ(panel.containers().size(), 1u);
    EXPECT_TRUE(panel.Invoke("Reload"));
    EXPECT_EQ(calls, 11);
    panel.Unregister("Options");
    EXPECT_TRUE(panel.Groups().empty());

    TestWorld fresh;
    EXPECT_FALSE(DebugPanel::Current().HasContainer("Options")) << "each run starts with an empty panel";
}

TEST(DebugPanel, TheDemoScenesOptionsDriveItsWidgets) {
    TestWorld w;
    engine::DemoScene::Build(w.engine().root());
    DebugPanel& panel = DebugPanel::Current();
    auto* bar = w.Find("BarFill")->GetComponent<Image>();
    EXPECT_EQ(panel.GetInteger("Percent"), 50);
    // 130 is accepted, not refused: the call returns true, and both the bar and its label then
    // show the limited value.
    EXPECT_TRUE(panel.SetInteger("Percent", 130));
    EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "clamped to 100%";
    EXPECT_EQ(w.Find("BarLabel")->GetComponent<engine::Text>()->text, "100%");

    auto* cat = w.Find("HopCat")->GetComponent<SkeletonAnimation>();
    EXPECT_TRUE(panel.Invoke("Jump"));
    EXPECT_EQ(cat->CurrentAnimationName(), "jump1");
    // The checks fall 0.2, 0.6 and 0.95 s after the jump began, each one animation further along
    // the chain jump1, jump2, jump3, idle.
    w.Step(0.2f);
    EXPECT_EQ(cat->CurrentAnimationName(), "jump2");
    w.Step(0.4f);
    EXPECT_EQ(cat->CurrentAnimationName(), "jump3");
    w.Step(0.35f);
    EXPECT_EQ(cat->CurrentAnimationName(), "idle");

    EXPECT_TRUE(panel.SetBoolean("Animate", false));
    EXPECT_FLOAT_EQ(cat->timeScale, 0);
}
