/*
 * Fills in the window options: size and drawing check come from the caller, the app id and icon
 * from what is built in.
 */
#include "app/game/WindowIdentity.h"

#include <vector>

#include "WindowIcon.h"
#include "render/PngCodec.h"

#ifndef CATTERY_APP_ID
#define CATTERY_APP_ID "cattery"
#endif

namespace {

void SetWindowIdentity(engine::WindowOptions& options) {
    options.appId = CATTERY_APP_ID;
    const std::vector<std::uint8_t> png(std::begin(kWindowIconPng), std::end(kWindowIconPng));
    // If the PNG does not decode, the icon option stays as it was and the window can still open.
    if (auto icon = engine::PngCodec::Decode(png)) options.icon = std::move(*icon);
}

}  // namespace

engine::WindowOptions GameWindowOptions(int width, int height, bool checkDrawing) {
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.checkDrawing = checkDrawing;
    SetWindowIdentity(wo);
    return wo;
}
