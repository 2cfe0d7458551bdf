// The analytics front: plain events and events logged at most once per key per run.
#include <gtest/gtest.h>

#include "ads/FirebaseManager.h"
#include "support/TestWorld.h"

// Checks what reaches the analytics service through FirebaseManager. Plain events pass through on
// every call, while constraint events are remembered by key and dropped when the key was used
// before. That memory is shared by all event names and lasts for one run, for which a TestWorld
// stands.
TEST(FirebaseManager, PassesEventsThroughWithNoneOrOneTextParameter) {
    TestWorld w;
    FirebaseManager::LogEvent(FirebaseManager::m_open_app);
    FirebaseManager::LogEvent(FirebaseManager::m_win_level, "level", FirebaseManager::LevelParam(12));
    const auto& events = w.analytics().events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "open_app");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_EQ(events[1].name, "win_level");
    ASSERT_EQ(events[1].params.size(), 1u);
    EXPECT_EQ(events[1].params[0].name, "level");
    EXPECT_EQ(std::get<std::string>(events[1].params[0].value), "level_12");
}

TEST(FirebaseManager, ConstraintEventsAreLoggedOncePerKeyPerRunWhateverTheEvent) {
    {
        TestWorld w;
        for (int i = 0; i < 3; ++i) {
            FirebaseManager::LogEventConstraint(FirebaseManager::m_play_level, "level", "level_7", "level_7");
            // The plain event in the same loop is the contrast: three calls give three events,
            // where the constrained one gives one.
            FirebaseManager::LogEvent(FirebaseManager::m_lose_level, "level", "level_7");
        }
        FirebaseManager::LogEventConstraint(FirebaseManager::m_pass_level_5, "5");
        FirebaseManager::LogEventConstraint(FirebaseManager::m_pass_level_5, "5");
        FirebaseManager::LogEventConstraint(FirebaseManager::m_pass_level_10, "5");  // the key alone decides
        // Key 5 was already used by pass_level_5, so this event is dropped too and play_level
        // stays at the one logged under level_7.
        FirebaseManager::LogEventConstraint(FirebaseManager::m_play_level, "level", "level_5", "5");
        FirebaseManager::LogEventConstraint(FirebaseManager::m_pass_level_10, "10");
        EXPECT_EQ(w.analytics().Count("play_level"), 1);
        EXPECT_EQ(w.analytics().Count("lose_level"), 3);
        EXPECT_EQ(w.analytics().Count("pass_level_5"), 1);
        // This one comes from the call with key 10; the earlier call with key 5 left nothing.
        EXPECT_EQ(w.analytics().Count("pass_level_10"), 1);
    }
    // Created after the first world has gone, so level_7 counts as unused again.
    TestWorld nextRun;
    FirebaseManager::LogEventConstraint(FirebaseManager::m_play_level, "level", "level_7", "level_7");
    EXPECT_EQ(nextRun.analytics().Count("play_level"), 1) << "a new run starts with no used keys";
}
