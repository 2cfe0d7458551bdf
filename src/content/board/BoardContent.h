#pragma once
// Placeholder board content: the cage, one cat per kind and the move engine's template,
// registered by name. The pictures are simple shapes drawn in code until the final art.
//
//   "GameManager"            a node with the move engine
//   "CageController"         a cage with four seats, its tap area, platform and decor zone
//   "Cat_<KIND>"             a cat of that kind ("Cat_PINK", "Cat_CALICO_BERRY", ...)
//   materials "CatOutline" (outline) and "CatPlain" (plain)

#include <string>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

void RegisterBoardContent();

std::string CatTemplateName(TYPE_CAT kind);
// Builds a cat of `kind` under `root`: with a skeletal body, or with a flat picture only.
void BuildCatTemplate(engine::Node& root, TYPE_CAT kind, bool skeletal);
void BuildCageTemplate(engine::Node& root);
