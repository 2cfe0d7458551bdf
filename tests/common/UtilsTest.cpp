/*
 * Checks the shared helpers: random draws, shuffling, child removal, alpha changes, cached waits,
 * task logging and the node pool. Several of them finish their work only when frames pass, so the
 * tests look at the state before and after StepFrames. The pool tests share a fixture that sets up
 * the pool while its node is inactive and then switches it on to fill it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <future>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "common/ObjectPooling.h"
#include "common/TaskUtils.h"
#include "common/Utils.h"
#include "common/WaitForSecondCache.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(Utils, RandomNumberExclusiveAnswersEveryRangeRefusingWhenExclusionsFillIt) {
    TestWorld w;
    struct Case {
        int min, max;
        std::vector<int> excluded;
        std::set<int> answers;  // every draw is one of these, and each of them comes up
    };
    // The upper bound is not drawn: {-3, -1} covers -3 and -2, and excluding -3 leaves -2. A
    // refusal is -1, given once there are at least as many exclusions as values, so three
    // exclusions refuse 0..2 even though none of them lies inside it.
    const Case cases[] = {
        {0, 3, {5, 6, 7}, {-1}},  // counts exclusions, not overlap
        {0, 1, {}, {0}},
        {0, 1, {0}, {-1}},
        {0, 3, {1}, {0, 2}},
        {2, 2, {}, {-1}},
        {5, 3, {5}, {-1}},  // reversed: the one value the engine draws is excluded (drew forever)
        {5, 3, {4}, {5}},   // reversed: the engine draws the lower bound
        {5, 3, {}, {5}},
        {-3, -1, {-3}, {-2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        // With two possible answers drawn evenly, the chance that 100 draws miss one of them is
        // about 2 in 2^100, so comparing the sets below doesn't fail by luck.
        for (int i = 0; i < 100; ++i) {
            int v = Utils::RandomNumberExclusive(c.min, c.max, c.excluded);
            ASSERT_TRUE(c.answers.count(v)) << v;
            seen.insert(v);
        }
        EXPECT_EQ(seen, c.answers);
    }
    // The width of this range, 4294967295, doesn't fit in an int, so it has to be computed in a
    // wider type.
    const int wide = Utils::RandomNumberExclusive(INT_MIN, INT_MAX, {0});
    EXPECT_NE(wide, 0) << "the widest range, without overflow";
}

TEST(Utils, ShuffleKeepsTheElementsAndDrawsNothingForTinyLists) {
    TestWorld w;
    std::vector<int> one{4}, none;
    // A copy of the generator's state. If it is still equal afterwards, no number was drawn, and
    // tiny lists don't shift later random results.
    auto before = Utils::rng();
    Utils::Shuffle(one);
    Utils::Shuffle(none);
    EXPECT_EQ(Utils::rng(), before);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(v);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
}

TEST(Utils, DestroyChildrenKeepsTMPAndSkipsNoChild) {
    TestWorld w;
    Node* p = Node::Create("p");
    Node::Create("a", p);
    // Sits between two children that go, so a loop that skipped the neighbour of a removed or kept
    // child would leave one behind.
    Node::Create("TMP", p);
    Node::Create("c", p);
    Utils::DestroyChildren(p);
    EXPECT_EQ(p->ChildCount(), 3u) << "deferred to the end of the frame";
    w.StepFrames(1);
    ASSERT_EQ(p->ChildCount(), 1u);
    EXPECT_EQ(p->GetChild(0)->name(), "TMP");
}

TEST(Utils, ChangeAlphaKeepsTheColour) {
    TestWorld w;
    auto* img = Node::Create("i")->AddComponent<Image>();
    img->color = {0.2f, 0.4f, 0.6f, 1};
    // The image is changed in place and the same pointer is returned, so calls can be chained.
    EXPECT_EQ(Utils::ChangeAlpha(img, 0.5f), img);
    EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST(WaitForSecondCache, HandsOutOneObjectPerDurationWhateverWasAskedBefore) {
    // Not a number first: it once took the place of every later duration.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the duration asked for and the seconds expected. Only NaN is replaced, by 0;
    // negative, infinite and tiny values keep their own entry. In an ordered lookup NaN is neither
    // less nor greater than any key, so it would pass for equal to all of them.
    const std::pair<float, float> cases[] = {{nan, 0}, {0.5f, 0.5f}, {2, 2}, {0.25f, 0.25f}, {0, 0},
                                             {-1, -1}, {inf, inf}, {1e-7f, 1e-7f}};
    for (const auto& [key, seconds] : cases) {
        SCOPED_TRACE(key);
        const engine::WaitForSeconds& wait = WaitForSecondCache::GetWFSCache(key);
        EXPECT_EQ(wait.seconds, seconds);
        EXPECT_EQ(&WaitForSecondCache::GetWFSCache(key), &wait) << "the same object each time";
    }
    EXPECT_NE(&WaitForSecondCache::GetWFSCache(0.5f), &WaitForSecondCache::GetWFSCache(2));
    EXPECT_FLOAT_EQ(WaitForSecondCache::WAIT_TIME_ONE_POINT_FIVE.seconds, 1.5f);
}

TEST(TaskUtils, AFailedTaskIsLoggedAndTheCallerGoesOn) {
    TestWorld w;
    Log::Clear();
    std::promise<void> p;
    TaskUtils::PlayTask(p.get_future());
    // The future is still pending here, so frames pass without an error; the exception is picked
    // up in the frame after it is set.
    w.StepFrames(2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    p.set_exception(std::make_exception_ptr(std::runtime_error("network down")));
    w.StepFrames(1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "network down"), 1u);
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.engine().resources().RegisterTemplate("PopupText", [](Node& root) { root.AddComponent<Text>(); });
        Node* n = Node::Create("ObjectPooling");
        // Inactive while the component is added, so the pool's creation step waits until
        // itemsToPool is filled. Switching the node on then makes the two copies.
        n->SetActive(false);
        pool = n->AddComponent<ObjectPooling>();
        pool->itemsToPool.push_back({"PopupText", 2, Resources::LoadTemplate("PopupText"), false});
        n->SetActive(true);
    }
    TestWorld w;
    ObjectPooling* pool = nullptr;
};

TEST_F(PoolTest, FillsHiddenCopiesThenGrowsWhenAllAreShown) {
    ASSERT_EQ(pool->pooledObjects.size(), 2u);
    for (auto& r : pool->pooledObjects) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->name(), "PopupText");
    }
    // The pool hands out a hidden copy and leaves it hidden. The caller has to show it, since
    // being hidden is what marks a copy as free; with a and b both shown, the third request adds a
    // copy.
    Node* a = pool->GetPooledObject("PopupText");
    a->SetActive(true);
    Node* b = pool->GetPooledObject("PopupText");
    EXPECT_NE(a, b);
    b->SetActive(true);
    Node* layer = Node::Create("layer");
    // The parent argument counts only for a newly made copy, as the reuse of a below shows.
    Node* c = pool->GetPooledObject("PopupText", layer);
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    EXPECT_EQ(c->parent(), layer);
    EXPECT_FALSE(c->activeSelf());
    a->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("PopupText", layer), a) << "a hidden copy is reused";
    EXPECT_EQ(a->parent(), pool->node()) << "and not moved under the requested parent";
    EXPECT_EQ(pool->GetPooledObject("Nothing"), nullptr);
}
