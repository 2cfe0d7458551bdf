#pragma once
// The interface of the SVG module (cattery-svg.so), the only code linked with librsvg and
// cairo. The game opens it (SvgModule) the first time a picture really has to be rasterised,
// so a start whose pictures all come from the disk cache never loads those libraries.
// Plain C, so that the two sides share no C++ types; bump kCatterySvgApiVersion whenever
// this table or what its functions mean changes: a module of another version is refused.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { kCatterySvgApiVersion = 1 };

typedef struct CatterySvgDocument CatterySvgDocument;

typedef struct CatterySvgApi {
    uint32_t version;  // kCatterySvgApiVersion of the module's build
    // The libraries the module was built with, as SvgRasterizer::Version() says them.
    const char* libraries;
    // Parses an SVG document from `size` bytes of text, or from the file `path` when `text`
    // is null. Null on failure, with the reason in `error` (NUL-terminated, truncated).
    CatterySvgDocument* (*open)(const char* text, size_t size, const char* path, char* error, size_t errorSize);
    // Draws the document stretched from docWidth x docHeight (its intrinsic size when either
    // is <= 0) to width x height pixels into `argb`: cairo's ARGB32, premultiplied native
    // words, `stride` bytes a row, cleared by the caller. 1: drawn; 0: librsvg failed, the
    // reason in `error`, and the document is of no further use; -1: no surface could be made.
    // A document is never drawn on two threads at once; different documents may be.
    int (*draw)(CatterySvgDocument* doc, double docWidth, double docHeight, int width, int height, unsigned char* argb,
                int stride, char* error, size_t errorSize);
    void (*close)(CatterySvgDocument* doc);
} CatterySvgApi;

// The module's one exported symbol.
#define CATTERY_SVG_ENTRY "cattery_svg_module"
typedef const CatterySvgApi* (*CatterySvgEntry)(void);

#ifdef __cplusplus
}
#endif
