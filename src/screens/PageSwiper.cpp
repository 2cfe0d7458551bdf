/*
 * Moves a row of pages sideways by drag, wheel or page number and lights the dot of the page
 * reached. panelLocation is the resting place of the current page: drags are measured from it, and
 * SettleAt sets it to the new target at once while the node is still gliding there. currentPage
 * and panelLocation therefore have to change together, and Start must record the position before
 * the first drag.
 */
#include "screens/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "progress/Facade.h"

void PageSwiper::Start() { panelLocation = node()->localPosition(); }

void PageSwiper::OnDrag(engine::PointerEvent& e) {
    // The finger takes the panel from a settling move still under way.
    settle_.Stop();
    const float difference = e.pressPosition.x - e.position.x;
    node()->SetLocalPosition({panelLocation.x - difference, panelLocation.y, panelLocation.z});
}

void PageSwiper::OnEndDrag(engine::PointerEvent& e) {
    // Positive means a drag to the left, towards the next page. With a width of 720 and a
    // threshold of 0.2, a drag of 180 gives 0.25 and turns the page, while one of 100 gives about
    // 0.14 and settles back.
    const float percentage = (e.pressPosition.x - e.position.x) / static_cast<float>(WidthConfig);
    engine::Vec3 target = panelLocation;
    if (std::abs(percentage) >= percentThreshold) {
        if (percentage > 0 && currentPage < totalPages) {
            ++currentPage;
            target.x -= static_cast<float>(WidthConfig);
        } else if (percentage < 0 && currentPage > 1) {
            --currentPage;
            target.x += static_cast<float>(WidthConfig);
        }
    }
    SettleAt(target);
}

void PageSwiper::OnScroll(engine::PointerEvent&, engine::Vec2 delta) {
    const float step = std::abs(delta.y) >= std::abs(delta.x) ? -delta.y : delta.x;
    if (step > 0) GoToPage(currentPage + 1);
    if (step < 0) GoToPage(currentPage - 1);
}

void PageSwiper::GoToPage(int page) {
    page = std::clamp(page, 1, std::max(totalPages, 1));
    if (page == currentPage) return;
    engine::Vec3 target = panelLocation;
    // Going from page 1 to page 3 at a width of 720 moves the target 1440 to the left.
    target.x -= static_cast<float>(WidthConfig) * static_cast<float>(page - currentPage);
    currentPage = page;
    SettleAt(target);
}

void PageSwiper::SettleAt(engine::Vec3 target) {
    settle_.Stop();
    const engine::Object* host = Facade::HasInstance() ? static_cast<engine::Object*>(Facade::Instance()) : this;
    // The glide starts from where the node is now, not from panelLocation, so a panel let go in
    // mid-drag does not jump.
    settle_ = engine::Scheduler::Start(host, SmoothMove(this, node()->localPosition(), target, easing));
    panelLocation = target;
}

float PageSwiper::SmoothStep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

engine::Routine PageSwiper::SmoothMove(engine::Ref<PageSwiper> self, engine::Vec3 start, engine::Vec3 end,
                                       float seconds) {
    float t = 0;
    // t is tested before it grows, so the last pass goes beyond 1 and SmoothStep clamps it,
    // landing exactly on end. With zero seconds the step of 2 finishes in a single frame.
    while (t <= 1) {
        co_await engine::NextFrame{};
        // Fetched again after each wait, because the swiper may have been destroyed in between.
        PageSwiper* s = self.Get();
        if (!s) co_return;
        t += seconds > 0 ? engine::Time::deltaTime() / seconds : 2.f;
        const float k = SmoothStep(t);
        s->node()->SetLocalPosition(start + (end - start) * k);
    }
    if (PageSwiper* s = self.Get()) s->ShowDot();
}

void PageSwiper::ShowDot() {
    for (engine::Node* d : InnerDots) {
        if (d) d->SetActive(false);
    }
    const int i = currentPage - 1;
    if (i >= 0 && i < static_cast<int>(InnerDots.size()) && InnerDots[i]) InnerDots[i]->SetActive(true);
}
