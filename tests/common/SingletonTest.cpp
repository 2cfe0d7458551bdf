/*
 * Checks two kinds of scene-wide service: a MonoSingleton, which makes a temporary object when
 * none exists, and a Singleton, which only searches the scene. Each test builds its TestWorld
 * before creating nodes. The init counter is static and so outlives a world, which is why the
 * tests that read it set it to zero first, and the log is cleared just before the step whose
 * messages are counted.
 */
#include <gtest/gtest.h>

#include "common/MonoSingleton.h"
#include "common/Singleton.h"
#include "support/TestWorld.h"

using namespace engine;

// Service classes have no namespace, so their log lines carry the bare class name.
class Jukebox : public MonoSingleton<Jukebox> {
public:
    void Init() override { ++inits; }
    static inline int inits = 0;
};

class Lamp : public Singleton<Lamp> {};

TEST(MonoSingleton, TheFirstObjectIsTheServiceAndASecondRemovesItself) {
    TestWorld w;
    Jukebox::inits = 0;
    auto* first = Node::Create("first")->AddComponent<Jukebox>();
    Node* secondNode = Node::Create("second");
    Log::Clear();
    secondNode->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(secondNode->GetComponent<Jukebox>(), nullptr) << "gone at once, not at the end of the frame";
    EXPECT_EQ(Log::Count(LogLevel::Error, "Another instance of Jukebox is already exist! Destroying self..."), 1u);
    EXPECT_EQ(Jukebox::inits, 1);
    w.StepFrames(2);
}

TEST(MonoSingleton, ReadingInstanceWithNoObjectCreatesATemporaryOne) {
    TestWorld w;
    Jukebox::inits = 0;
    Log::Clear();
    // Has to be asked before Instance(), because that read is what creates the temporary object.
    EXPECT_FALSE(Jukebox::isTemporaryInstance());
    Jukebox* j = Jukebox::Instance();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->node()->name(), "Temp Instance of Jukebox");
    EXPECT_TRUE(Jukebox::isTemporaryInstance());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "No instance of Jukebox, a temporary one is created."), 1u);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(Jukebox::inits, 1) << "accessor and creation step both ran, Init once";
}

TEST(MonoSingleton, AfterQuitTheServiceIsLookedUpAgainWithoutASecondInit) {
    TestWorld w;
    Jukebox::inits = 0;
    auto* j = Node::Create("j")->AddComponent<Jukebox>();
    // Quit makes the service forget its object but leaves the node in the scene, so the next
    // Instance() finds the same pointer, and the init count stays at 1.
    w.engine().Quit();
    EXPECT_FALSE(Jukebox::HasInstance());
    EXPECT_EQ(Jukebox::Instance(), j) << "found in the scene";
    EXPECT_EQ(Jukebox::inits, 1);
}

TEST(Singleton, FindsHiddenObjectsAndNeverCreatesOne) {
    TestWorld w;
    EXPECT_FALSE(Lamp::HasInstance());
    EXPECT_EQ(Lamp::Instance(), nullptr);
    Node* root = Node::Create("root");
    Node* hidden = Node::Create("hidden", root);
    // Hidden before the component is added, two levels above the lamp, so the lamp's creation step
    // doesn't run and can't register it.
    hidden->SetActive(false);
    auto* lamp = Node::Create("lamp", hidden)->AddComponent<Lamp>();
    EXPECT_FALSE(Lamp::HasInstance()) << "a hidden object has not run its creation step";
    // This lookup also remembers what it finds: HasInstance() is false before it and true after,
    // so the order of these checks matters.
    EXPECT_EQ(Lamp::Instance(), lamp);
    EXPECT_TRUE(Lamp::HasInstance());
}
