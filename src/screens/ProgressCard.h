#pragma once
// The small card that says how an export or an import of the player's progress went: a title,
// the words (where the file went, what was restored, or why nothing was) and an OK button.
// Over the board like the other popups; OK, Esc or a press on the veil closes it.

#include <string>

#include "screens/UIBehavior.h"

class ProgressCard : public UIBehavior {
public:
    static constexpr float kOpenTime = 0.4f;

    engine::Node* Container = nullptr;  // the panel
    engine::Text* Title = nullptr;
    engine::Text* Message = nullptr;
    engine::Button* btnOk = nullptr;
    engine::Button* Veil = nullptr;

    void Start() override;
    void OnShown() override;
    void Show(const std::string& title, const std::string& message);
};
