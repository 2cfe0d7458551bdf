// Whole skin choices and claims in the booted shop, killed at random moments: after every
// kill the three skin files parse, exactly one cage skin and one background are in use,
// never both looks of one cat (nor neither), and a claim under way is either all there
// (owned and in use) or not there at all.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <map>

#include "crash/KillRounds.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/UIManager.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// What the child is doing, published before the op's first write.
struct InFlight {
    volatile int v = -1;
    volatile int claimed = -1;  // the tile of the claim under way (in Tiles() order), or -1
    volatile bool wasOwned = false;
};

std::vector<ItemSkin*> Tiles(const pfb_Shop* shop) {
    std::vector<ItemSkin*> out;
    for (auto* t : shop->CatZone->ListItemSkinCats) out.push_back(t);
    for (auto* t : shop->BackgroundZone->ListItemSkinBackgrounds) out.push_back(t);
    for (auto* t : shop->CageZone->ListItemSkinCages) out.push_back(t);
    return out;
}

template <class Record, class Entry>
void LoadFromDisk(const std::string& file, const std::vector<std::shared_ptr<Entry>>& catalogue) {
    std::vector<Record> saved;
    SkinStateFile::Read(file, saved);
    for (const Record& r : saved) {
        for (const auto& e : catalogue) {
            if (e->Index == r.Index) e->isUnlocked = r.isUnlocked, e->isUsed = r.isUsed;
        }
    }
}

template <class Record>
std::map<int, Record> OnDisk(const std::string& file, bool& ok) {
    std::vector<Record> saved;
    ok = ok && SkinStateFile::Read(file, saved) == SkinStateFile::Status::Read;
    std::map<int, Record> out;
    for (const Record& r : saved) out[r.Index] = r;
    return out;
}

}  // namespace

TEST(CrashSafety, ShopSavesOfWholeChoicesAndClaimsSurviveKills) {
    GameWorld g({.level = 60, .shippedLevels = true});
    Facade* f = Facade::Instance();
    pfb_Shop* shop = g.ui()->pfb_Shop;
    shop->ActiveNormalPopup(true);
    g.Step(0.6f);
    const std::vector<ItemSkin*> tiles = Tiles(shop);
    const std::size_t cats = shop->CatZone->ListItemSkinCats.size();
    const std::size_t backgrounds = shop->BackgroundZone->ListItemSkinBackgrounds.size();
    // The configured start, for the reset op.
    std::vector<std::pair<bool, bool>> start;
    auto each = [&](auto&& fn) {
        for (auto& e : f->_DataCats) fn(e->isUnlocked, e->isUsed);
        for (auto& e : f->_DataBackgrounds) fn(e->isUnlocked, e->isUsed);
        for (auto& e : f->_DataCages) fn(e->isUnlocked, e->isUsed);
    };
    each([&](bool& u, bool& used) { start.emplace_back(u, used); });

    auto* inFlight = static_cast<InFlight*>(
        ::mmap(nullptr, sizeof(InFlight), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(inFlight, MAP_FAILED);

    auto op = [&](int v) {
        // Written field by field in an order that a kill between any two stores cannot
        // misread: the claim's tile is cleared before the new op shows, and named only after
        // what it was is noted.
        inFlight->claimed = -1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        inFlight->v = v;
        if (v % 40 == 39) {  // back to the start, so that claims never run out
            std::size_t i = 0;
            each([&](bool& u, bool& used) { std::tie(u, used) = start[i++]; });
            SkinStateFile::Batched([&] {
                for (auto& e : f->_DataCats) SkinStateFile::Update<SkinCat>(Config::key_skin_cat, f->_DataCats, *e);
                for (auto& e : f->_DataBackgrounds) {
                    SkinStateFile::Update<SkinBackground>(Config::key_skin_background, f->_DataBackgrounds, *e);
                }
                for (auto& e : f->_DataCages) SkinStateFile::Update<SkinCage>(Config::key_skin_cage, f->_DataCages, *e);
            });
            return;
        }
        const std::size_t pick = static_cast<std::size_t>(v / 4) * 7;
        switch (v % 4) {
            case 0: tiles[pick % cats]->ClickEvent(); break;
            case 1: tiles[cats + pick % backgrounds]->ClickEvent(); break;
            case 2: tiles[cats + backgrounds + pick % (tiles.size() - cats - backgrounds)]->ClickEvent(); break;
            default: {
                const std::size_t t = pick % tiles.size();
                inFlight->wasOwned = tiles[t]->IsOwned();
                std::atomic_signal_fence(std::memory_order_seq_cst);
                inFlight->claimed = static_cast<int>(t);
                shop->Choose(tiles[t]);
                shop->ClaimSkin();
            }
        }
    };

    const int rounds = KillRounds::Count("CATTERY_KILL_ROUNDS", 150);
    int completed = KillRounds::Run(rounds, 11, 0, op, [&](const KillRounds::Round& round) -> std::optional<int> {
        bool ok = true;
        auto catsOnDisk = OnDisk<SkinCat>(Config::key_skin_cat, ok);
        auto bgOnDisk = OnDisk<SkinBackground>(Config::key_skin_background, ok);
        auto cagesOnDisk = OnDisk<SkinCage>(Config::key_skin_cage, ok);
        if (!ok) {
            ADD_FAILURE() << "round " << round.index << ": a skin file is damaged";
            return std::nullopt;
        }
        auto used = [](const auto& m) {
            int n = 0;
            for (const auto& [i, r] : m) n += r.isUsed ? 1 : 0;
            return n;
        };
        if (used(cagesOnDisk) != 1 || used(bgOnDisk) != 1) {
            ADD_FAILURE() << "round " << round.index << ": " << used(cagesOnDisk) << " cage skins and "
                          << used(bgOnDisk) << " backgrounds in use";
            return std::nullopt;
        }
        std::map<int, int> usedPerCat;
        for (const auto& e : f->_DataCats) usedPerCat[e->SkinID] += catsOnDisk[e->Index].isUsed ? 1 : 0;
        for (const auto& [id, n] : usedPerCat) {
            if (n != 1) {
                ADD_FAILURE() << "round " << round.index << ": cat " << id << " has " << n << " looks in use";
                return std::nullopt;
            }
        }
        const InFlight seen = *inFlight;
        if (seen.v == round.base + round.finished + 1 && seen.claimed >= 0 && !seen.wasOwned) {
            const int t = seen.claimed;
            bool unlocked = false, inUse = false;
            ItemSkin* tile = tiles[static_cast<std::size_t>(t)];
            auto take = [&](const auto& r) { unlocked = r.isUnlocked, inUse = r.isUsed; };
            if (auto* c = dynamic_cast<ItemSkin_Cat*>(tile)) take(catsOnDisk[c->_Data->Index]);
            if (auto* b = dynamic_cast<ItemSkin_Background*>(tile)) take(bgOnDisk[b->_Data->Index]);
            if (auto* c = dynamic_cast<ItemSkin_Cage*>(tile)) take(cagesOnDisk[c->_Data->Index]);
            if (unlocked && !inUse) {
                ADD_FAILURE() << "round " << round.index << ": the claim of tile " << t << " (op " << seen.v
                              << ") is half there (owned, not in use)";
                return std::nullopt;
            }
        }
        // The next child starts from what is on disk.
        LoadFromDisk<SkinCat>(Config::key_skin_cat, f->_DataCats);
        LoadFromDisk<SkinBackground>(Config::key_skin_background, f->_DataBackgrounds);
        LoadFromDisk<SkinCage>(Config::key_skin_cage, f->_DataCages);
        shop->UpdateUI();
        return round.base + round.finished + 1;
    });
    ::munmap(inFlight, sizeof(InFlight));
    // With each changed file written separately (no batch), this fails within a few dozen
    // rounds: a kill between the writes of one choice leaves both looks of a cat in use.
    EXPECT_EQ(completed, rounds);
}
