#pragma once
// Keeps a pillar from reaching below the board: the pillar picture is shown from its top
// down to a floor line (world y) and cut there. A pillar that hangs from the first cage of a
// short column would otherwise run over the buttons under the board. One that hangs from a
// cage drawn smaller (a long column, board/CageColumnLayout) keeps its full length: it is
// stretched back to its column's scale and hung from the same point of the cage.

#include "platform/Platform.h"

class PillarFit : public engine::Component {
public:
    engine::Image* picture = nullptr;
    float floorY = -1e9f;  // world y below which nothing of the pillar shows
    bool hanging = false;  // from a cage (its parent), rather than standing in the column
    float hangTop = 0;     // the pillar's top, in its cage's units
    float length = 0;      // the pillar's length, in its column's units

    void LateUpdate() override;
};
