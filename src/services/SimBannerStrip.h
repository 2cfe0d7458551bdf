#pragma once
// The desktop stand-in for a banner advertisement: a strip across the bottom (or top) of the
// canvas, drawn above the game. Pressing it counts as a click on the ad.

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Node.h"

namespace engine {

class Image;

class SimBannerStrip : public Component {
public:
    static constexpr float kHeight = 150;
    static constexpr int kSortingOrder = 29000;

    static SimBannerStrip* Create(std::string label, bool atTop, std::function<void()> onClick);
    void SetBackground(Color color);

private:
    Image* background_ = nullptr;
};

}  // namespace engine
