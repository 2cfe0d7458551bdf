#include "screens/SaveNotice.h"

void SaveNotice::Start() { Show(); }

void SaveNotice::Update() {
    // A counter compare a frame: the status changes only when a save fails or works again.
    if (engine::Engine::Current().saveStatus().changes() != seen_) Show();
}

void SaveNotice::Show() {
    engine::SaveStatus& status = engine::Engine::Current().saveStatus();
    seen_ = status.changes();
    const std::string notice = status.Notice();
    if (!Panel || !Label) return;
    const bool was = Panel->activeSelf();
    Panel->SetActive(!notice.empty());
    if (notice.empty()) return;
    Label->text = notice;
    if (was) return;  // a new reason while shown: only the words change
    // Fades in, so that it comes quietly rather than as an alarm.
    if (auto* pill = Panel->GetComponent<engine::Image>()) {
        engine::Tweens::Kill(pill);
        pill->color.a = 0;
        engine::Tweens::Fade(pill, 1.f, kFadeTime);
    }
    engine::Tweens::Kill(Label);
    Label->color.a = 0;
    engine::Tweens::Fade(Label, 1.f, kFadeTime);
}
