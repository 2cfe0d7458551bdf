#pragma once
// Drag-to-page: the panel follows a horizontal drag and, when the drag ends, turns to the
// next or previous page if it went past a share of the page width, otherwise settles back.
// With a mouse the wheel turns pages and the dots can be clicked.
// The settling move runs frame by frame on the Facade, so it finishes even if the shop is
// closed under it; its last frame lights the dot of the page shown.
//
// WidthConfig must equal the distance between neighbouring pages for pages to rest in place.

#include <vector>

#include "platform/Platform.h"

class PageSwiper : public engine::Component,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IScrollHandler {
public:
    engine::Vec3 panelLocation;      // where the panel rests for the current page
    float percentThreshold = 0.2f;   // share of a page width a drag must pass to turn the page
    float easing = 0.5f;             // seconds of the settling move
    int totalPages = 1;
    int currentPage = 1;             // counted from 1
    std::vector<engine::Node*> InnerDots;  // one per page
    int WidthConfig = 720;           // one page's width in the panel's units

    void Start() override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    // A mouse's ways to the same pages: the wheel turns one page (away from the player:
    // back), a dot goes to its page.
    void OnScroll(engine::PointerEvent& e, engine::Vec2 delta) override;
    void GoToPage(int page);

    // 3t^2 - 2t^3 for t clamped to [0, 1].
    static float SmoothStep(float t);

private:
    static engine::Routine SmoothMove(engine::Ref<PageSwiper> self, engine::Vec3 start, engine::Vec3 end, float seconds);
    void ShowDot();
    void SettleAt(engine::Vec3 target);

    engine::RoutineHandle settle_;
};
