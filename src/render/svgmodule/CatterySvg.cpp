// cattery-svg.so: librsvg and cairo behind the plain table of SvgModuleApi.h. Built as a
// module of its own so that the game links neither; SvgModule opens it when needed.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <string>

#include "render/SvgModuleApi.h"

#ifndef CATTERY_SVG_MODULE_VERSION
#define CATTERY_SVG_MODULE_VERSION kCatterySvgApiVersion  // the tests build one of another version
#endif

// Holds the one reference to the handle that Open gets from librsvg; Close gives it back.
struct CatterySvgDocument {
    RsvgHandle* handle;
};

namespace {

// A message longer than the buffer is cut to size - 1 characters and still ends in a null; a null
// or zero-sized buffer drops it.
void SetError(char* error, std::size_t size, const std::string& text) {
    if (error && size > 0) std::snprintf(error, size, "%s", text.c_str());
}

// `text` wins over `path` when both are given. With neither, no GError is set, hence the fallback
// message. A non-null result must go to Close.
CatterySvgDocument* Open(const char* text, std::size_t size, const char* path, char* error, std::size_t errorSize) {
    GError* err = nullptr;
    RsvgHandle* handle = nullptr;
    if (text) {
        handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text), size, &err);
    } else if (path && *path) {
        handle = rsvg_handle_new_from_file(path, &err);
    }
    if (!handle) SetError(error, errorSize, err ? err->message : "no SVG source");
    if (err) g_error_free(err);
    return handle ? new CatterySvgDocument{handle} : nullptr;
}

// Returns 1 when drawn, 0 when librsvg fails (with `error` filled), -1 for arguments or a surface
// that cannot be used (`error` untouched). The pixels are not cleared first, so the picture blends
// over what `argb` holds.
int Draw(CatterySvgDocument* doc, double docW, double docH, int width, int height, unsigned char* argb, int stride,
         char* error, std::size_t errorSize) {
    if (!doc || !argb || width <= 0 || height <= 0 || stride != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) {
        return -1;
    }
    // One missing side replaces both: the document's own pixel size, or 100 x 100 when it has
    // none.
    if (docW <= 0 || docH <= 0) {
        gdouble w = 0, h = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) || w <= 0 || h <= 0) w = h = 100;
        docW = w;
        docH = h;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(argb, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return -1;
    }
    cairo_t* cr = cairo_create(surface);
    // Each axis scales by itself: a 50 x 100 document on 200 x 200 pixels is drawn 4 times wider
    // and 2 times taller.
    cairo_scale(cr, width / docW, height / docH);
    RsvgRectangle viewport{0, 0, docW, docH};
    GError* err = nullptr;
    const bool ok = rsvg_handle_render_document(doc->handle, cr, &viewport, &err);
    if (!ok) SetError(error, errorSize, err ? err->message : "unknown error");
    if (err) g_error_free(err);
    cairo_destroy(cr);
    // Cairo may hold back drawing; the flush completes it in the caller's buffer, which the
    // surface only borrows.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok ? 1 : 0;
}

void Close(CatterySvgDocument* doc) {
    if (!doc) return;
    g_object_unref(doc->handle);
    delete doc;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const CatterySvgApi* cattery_svg_module(void) {
    static const std::string libraries = "librsvg " + std::to_string(LIBRSVG_MAJOR_VERSION) + "." +
                                         std::to_string(LIBRSVG_MINOR_VERSION) + "." + std::to_string(LIBRSVG_MICRO_VERSION) +
                                         ", cairo " + CAIRO_VERSION_STRING;
    // Points into `libraries`, so that string must be static too and built first.
    static const CatterySvgApi api{CATTERY_SVG_MODULE_VERSION, libraries.c_str(), Open, Draw, Close};
    return &api;
}
