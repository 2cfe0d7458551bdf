#pragma once
// The settings card's row of "Export progress" and "Import progress", and the card that says
// how it went.

namespace engine {
class Node;
}
class pfb_Settings;

// Grows the settings card downwards by a row and puts the two buttons in it.
void AddProgressRow(pfb_Settings* settings, engine::Node* panel);
void RegisterProgressScreens();
