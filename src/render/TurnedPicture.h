#pragma once
// Pictures turned in their pixels, for the software renderer: its blended triangles go through
// SDL's generic per-pixel path, several times slower than a plain blended blit. A turned
// picture is made once per angle step from the upright pixels and then blitted on whole pixels.
// Angles are snapped to steps fine enough that no pixel of the picture lands more than
// kMaxShift pixels from where the exact angle would put it.

#include "render/PixelImage.h"

namespace engine::turned {

// The farthest a pixel may be from its exact place because of the snapping.
constexpr double kMaxShift = 0.2;

// The angle step, in hundredths of a degree, for a picture of width x height pixels: the largest
// divisor of a quarter turn (9000) that keeps the picture's corners within kMaxShift, so quarter
// turns are exact steps.
int StepOf(int width, int height);

// `degrees` (counter-clockwise, any value) snapped to a multiple of `step` hundredths, in
// [0, 36000). 0 is upright.
int Snap(float degrees, int step);

// The size of the picture turned by `centidegrees`: the turned rectangle grown by the half
// pixel bilinear sampling reaches beyond it, of the same parity as the upright size on each axis
// so that the centre keeps its place within a pixel from one step to the next. Quarter and half
// turns of a picture whose sides share their parity are exact: the size itself, or swapped.
void SizeOf(int width, int height, int centidegrees, int& outWidth, int& outHeight);

// `upright` (straight alpha) turned counter-clockwise by `centidegrees` about its centre, into
// SizeOf's box with the centres on each other; sampled bilinearly on premultiplied pixels, so
// that edges keep their colour. Quarter and half turns are exact pixel moves where SizeOf allows.
PixelImage Turn(const PixelImage& upright, int centidegrees);

// Where a cropped turned picture lies in its turned box, and the box's size.
struct InBox {
    int x = 0, y = 0;
    int boxWidth = 0, boxHeight = 0;
};
// Trims the transparent rows and columns at the edges (most of a turned cat's tail picture is
// empty): what is left, and where it was. A picture with nothing in it comes out empty.
InBox Crop(PixelImage& img);

}  // namespace engine::turned
