// The browser build has no libpng: saved PNG pictures (which the game itself never writes)
// are refused with a clear reason instead, never a crash.
#include "platform/Png.h"

namespace engine {

std::optional<std::vector<std::uint8_t>> Png::Encode(const Texture2D&, std::string* error) {
    if (error) *error = "PNG pictures are not written in the browser build";
    return std::nullopt;
}

std::optional<Texture2D> Png::Decode(const std::uint8_t*, std::size_t, std::string* error) {
    if (error) *error = "PNG pictures are not read in the browser build";
    return std::nullopt;
}

}  // namespace engine
