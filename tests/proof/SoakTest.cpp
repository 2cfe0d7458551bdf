// A long random session of the whole game with its invariants checked throughout. The suite
// runs a short one; `make soak` runs 250,000 actions in an optimised build
// (CATTERY_SOAK_ACTIONS and CATTERY_SOAK_SEED set the length and the seed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "proof/Soak.h"

namespace {

long FromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

}  // namespace

TEST(Soak, RandomPlayKeepsTheBoardTheSkinFilesAndTheLiveObjectsSound) {
    Soak::Options o;
    o.actions = FromEnv("CATTERY_SOAK_ACTIONS", 3000);
    o.seed = static_cast<std::uint64_t>(FromEnv("CATTERY_SOAK_SEED", 1));
    engine::Log::SetEcho(false);
    Soak soak(o);
    soak.Run();
    engine::Log::SetEcho(true);
    std::fputs(soak.Report().c_str(), stdout);

    EXPECT_EQ(soak.violation(), "");
    const Soak::Summary& s = soak.summary();
    EXPECT_EQ(s.actions, o.actions);
    // The session went where it should: boards won and rebuilt, cages cleared, ads of each
    // outcome, skins chosen and claimed.
    EXPECT_GT(s.wins, 0);
    EXPECT_GT(s.boards, s.wins);
    EXPECT_GT(s.fullCages, 4 * s.wins);
    EXPECT_GT(s.adsWatched, 0);
    EXPECT_GT(s.adsDeclined, 0);
    EXPECT_GT(s.shopChoices, 0);
    EXPECT_GT(s.skinClaims, 0);
}
