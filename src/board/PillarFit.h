#pragma once
// Keeps a pillar from reaching below the board: the pillar picture is shown from its top
// down to a floor line (world y) and cut there. A pillar that hangs from the first cage of a
// short column would otherwise run over the buttons under the board.

#include "platform/Platform.h"

class PillarFit : public engine::Component {
public:
    engine::Image* picture = nullptr;
    float floorY = -1e9f;  // world y below which nothing of the pillar shows

    void LateUpdate() override;
};
