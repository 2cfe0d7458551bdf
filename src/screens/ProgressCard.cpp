/*
 * Show fills in the words and activates the card, and its showing hook then pops the panel from
 * nothing to full size.
 */
#include "screens/ProgressCard.h"

#include "screens/ScreenHelpers.h"

void ProgressCard::Start() {
    auto close = [this] {
        screen::Click();
        ActiveNormalPopup(false);
    };
    if (btnOk) btnOk->onClick.AddListener(close);
    if (Veil) Veil->onClick.AddListener(close);
}

void ProgressCard::OnShown() {
    UIBehavior::OnShown();
    if (!Container) return;
    // Ends a pop left from an earlier showing, which would compete for the same scale.
    engine::Tweens::Kill(Container);
    Container->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(Container, 1.f, kOpenTime);
}

void ProgressCard::Show(const std::string& title, const std::string& message) {
    if (Title) Title->text = title;
    if (Message) Message->text = message;
    ActiveNormalPopup(true);
}
