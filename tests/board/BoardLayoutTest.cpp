// Every shipped board, with and without the extra cage, laid out on the game screen: each
// cage's drawing inside the board area, no two cages on top of each other, and the two
// pillars of every cage skin level with each other and standing on the board's floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/CageController.h"
#include "board/LevelLoader.h"
#include "content/screens/Layout.h"
#include "platform/Widgets.h"
#include "progress/Facade.h"
#include "progress/PlayerData.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void Add(const Box& b) {
        left = std::min(left, b.left);
        right = std::max(right, b.right);
        bottom = std::min(bottom, b.bottom);
        top = std::max(top, b.top);
    }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The world rectangle a picture covers (a spinning ornament keeps its drawing inside its
// circle, so rotation is left out).
Box PictureBox(const Image& img) {
    const Node* n = img.node();
    const Vec2 size = img.RectSize();
    const Vec3 s = n->lossyScale();
    const Vec3 p = n->position();
    const float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
    return {p.x - hw, p.x + hw, p.y - hh, p.y + hh};
}

// What a cage draws: its shown pictures, without its invisible tap area and a pillar it
// carries.
Box CageBox(const CageController* cage) {
    Box box;
    std::vector<const Node*> todo{cage->node()};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (!n->activeInHierarchy() || n->name() == "ThePillar" || n->name() == "TouchZone") continue;
        if (const auto* img = n->GetComponent<Image>(); img && img->color.a > 0) box.Add(PictureBox(*img));
        for (const auto& c : n->children()) todo.push_back(c.get());
    }
    return box;
}

// The part of a pillar that shows: its picture from the top, cut at its fill line.
std::pair<float, float> PillarSpan(const Node* pillarRoot) {
    const Image* pic = pillarRoot->GetComponentsInChildren<Image>().front();
    const Box b = PictureBox(*pic);
    const float shown = pic->fillMethod == FillMethod::Vertical ? pic->fillAmount : 1.f;
    return {b.top - (b.top - b.bottom) * shown, b.top};
}

std::vector<const Node*> Pillars(pfb_GamePlay* game) {
    std::vector<const Node*> out;
    for (Node* decor : {game->Left_Decor, game->Right_Decor}) {
        for (const auto& c : decor->children()) {
            if (!c->IsPendingDestroy()) out.push_back(c.get());
        }
    }
    for (const auto* column : {&game->ListLeftCages, &game->ListRightCages}) {
        if (const Node* p = column->front()->node()->Find("ThePillar")) out.push_back(p);
    }
    return out;
}

void BuildLevel(GameWorld& g, int level, bool extraCage) {
    g.player()->CurrentLevel(level);
    g.game()->CreateMap();
    if (extraCage) g.game()->AddCage();
    g.StepFrames(1);  // the old board gone, the pillars cut
}

std::string Shape(pfb_GamePlay* game) {
    return std::to_string(game->ListLeftCages.size()) + "+" + std::to_string(game->ListRightCages.size());
}

// One board of each column shape the shipped levels have, with the extra cage or not: the
// layout depends on the columns' lengths alone.
std::vector<std::pair<int, bool>> BoardsOfEachColumnShape() {
    std::set<std::pair<std::size_t, std::size_t>> shapes;
    std::vector<std::pair<int, bool>> boards;
    for (int level = 1; level <= LevelLoader::kShippedLevels; ++level) {
        const LevelConfig::Data d = LevelLoader::Load(level).CurrentData;
        const std::size_t left = d.LEFT_WALL.listCages.size(), right = d.RIGHT_WALL.listCages.size();
        if (shapes.insert({left, right}).second) boards.emplace_back(level, false);
        const bool toRight = right < left;  // where the extra cage goes
        if (shapes.insert({left + (toRight ? 0 : 1), right + (toRight ? 1 : 0)}).second) boards.emplace_back(level, true);
    }
    return boards;
}

}  // namespace

TEST(BoardLayout, EveryShippedColumnShapeWithAndWithoutTheExtraCageLiesInsideTheBoardAreaWithoutOverlaps) {
    GameWorld g({.shippedLevels = true});
    pfb_GamePlay* game = g.game();
    const auto boards = BoardsOfEachColumnShape();
    ASSERT_GE(boards.size(), 14u) << "from two cages a column to eight";
    for (const auto& [level, extra] : boards) {
        {
            SCOPED_TRACE("level " + std::to_string(level) + (extra ? " with the extra cage" : ""));
            BuildLevel(g, level, extra);
            ASSERT_GE(game->CageList.size(), 2u);
            std::vector<Box> boxes;
            for (const CageController* c : game->CageList) boxes.push_back(CageBox(c));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Box& b = boxes[i];
                ASSERT_GE(b.bottom, layout::kBoardBottom) << "cage " << i << " of " << Shape(game);
                ASSERT_LE(b.top, layout::kBoardTop) << "cage " << i << " of " << Shape(game);
                ASSERT_GE(b.left, -kCanvasWidth / 2) << "cage " << i;
                ASSERT_LE(b.right, kCanvasWidth / 2) << "cage " << i;
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    ASSERT_FALSE(b.Overlaps(boxes[j])) << "cages " << i << " and " << j << " of " << Shape(game);
                }
            }
        }
    }
}

TEST(BoardLayout, BothPillarsOfEveryCageSkinStandLevelOnTheFloorAndNoCageHangsBelowThem) {
    GameWorld g({.shippedLevels = true});
    pfb_GamePlay* game = g.game();
    const auto boards = BoardsOfEachColumnShape();
    ASSERT_GE(boards.size(), 14u);
    for (int skin = 1; skin <= 4; ++skin) {
        for (auto& e : Facade::Instance()->_DataCages) e->isUsed = e->Index == skin;
        for (const auto& [level, extra] : boards) {
            BuildLevel(g, level, extra);
            SCOPED_TRACE("skin " + std::to_string(skin) + ", level " + std::to_string(level) + ", " + Shape(game));
            const auto pillars = Pillars(game);
            ASSERT_EQ(pillars.size(), 2u);
            const auto [leftFoot, leftTop] = PillarSpan(pillars[0]);
            const auto [rightFoot, rightTop] = PillarSpan(pillars[1]);
            EXPECT_NEAR(leftTop, rightTop, 0.5f);
            EXPECT_NEAR(leftFoot, rightFoot, 0.5f);
            EXPECT_NEAR(leftFoot, layout::kBoardBottom, 0.5f) << "standing on the board's floor";
            EXPECT_LE(leftTop, layout::kBoardTop + 0.5f);
            float roofs = -1e9f;
            for (const CageController* c : game->CageList) {
                const Box b = CageBox(c);
                EXPECT_GE(b.bottom, leftFoot - 0.5f) << "a cage below the pillars' feet";
                roofs = std::max(roofs, b.top);
            }
            EXPECT_GE(leftTop, roofs - 60) << "the finials reach up to the top cage";
        }
    }
}
