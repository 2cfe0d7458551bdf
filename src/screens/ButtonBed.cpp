/*
 * Sets the bed's alpha to 1 or 0 every late update; an inactive button clears it.
 */
#include "screens/ButtonBed.h"

void ButtonBed::LateUpdate() {
    if (!bed || !button || !face) return;
    const bool greyed = button->node()->activeInHierarchy() && (!button->interactable || face->color.a < 1);
    const float a = greyed ? 1.f : 0.f;
    if (bed->color.a != a) bed->color.a = a;
}
