#pragma once
// Opens the level editor instead of the game on the current engine: the move engine and the
// editor scene "pfb_MapMaker" with the given start values. The screen manager is not involved.
//
// The game executable calls it for `cattery --editor [--cages N --kinds N --steps N --level N]`;
// the level tools call it on a headless engine.

#include "editor/EditorOptions.h"

class pfb_MapMaker;

pfb_MapMaker* BootEditor(const EditorOptions& options);
