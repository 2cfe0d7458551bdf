#include "app/game/WindowIdentity.h"

#include <vector>

#include "WindowIcon.h"
#include "render/PngCodec.h"

#ifndef CATTERY_APP_ID
#define CATTERY_APP_ID "cattery"
#endif

void SetWindowIdentity(engine::WindowOptions& options) {
    options.appId = CATTERY_APP_ID;
    const std::vector<std::uint8_t> png(std::begin(kWindowIconPng), std::end(kWindowIconPng));
    if (auto icon = engine::PngCodec::Decode(png)) options.icon = std::move(*icon);
}
