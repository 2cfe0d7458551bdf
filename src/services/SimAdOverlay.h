#pragma once
// The desktop stand-in for a full-screen advertisement: a top-most layer over the whole
// canvas that swallows presses, the word "Advertisement", a countdown on real time and a
// close control once it ends. A rewarded ad also offers "Skip ad" from the start; closing
// that way does not complete the ad. An app-open ad can be left at once. The keyboard
// reaches its close and skip controls (never the ad itself), and Esc closes it while its
// close control shows.

#include <functional>
#include <string>

#include "platform/Assets.h"
#include "platform/Node.h"

namespace engine {

class Text;

class SimAdOverlay : public Component {
public:
    enum class Kind { Rewarded, Interstitial, AppOpen };
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kInterstitialSeconds = 3;
    static constexpr int kSortingOrder = 30000;

    // Builds the overlay under the scene root. `onClose(completed)` runs once, when the
    // player closes it (completed: the countdown had ended); `onClick` when the ad is pressed.
    static SimAdOverlay* Open(Kind kind, std::function<void(bool completed)> onClose,
                              std::function<void()> onClick = {});

    Kind kind() const { return kind_; }
    float Remaining() const;
    bool CountdownOver() const { return Remaining() <= 0; }
    // Closes as the close control would (or as "Skip ad" before the countdown ends).
    void Close();

    void Update() override;

    // A rounded rectangle picture (white; tint it with the image colour).
    static Sprite RoundedRect(float width, float height, float radius);

private:
    void Refresh();

    Kind kind_ = Kind::Interstitial;
    double openedAt_ = 0;
    float duration_ = 0;
    std::function<void(bool)> onClose_;
    std::function<void()> onClick_;
    Text* countdown_ = nullptr;
    Node* close_ = nullptr;
    Node* skip_ = nullptr;
    bool closed_ = false;
};

}  // namespace engine
