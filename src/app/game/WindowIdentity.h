#pragma once
// What ties the game's window to its desktop entry: the entry's id as the window's class
// (X11) and app id (Wayland), and the desktop icon as the window's own.

#include "render/WindowBackend.h"

// The game's window of a size with that identity: what the game and the autoplay open.
engine::WindowOptions GameWindowOptions(int width, int height, bool checkDrawing);
