#include "web/WebUserFiles.h"

#include <emscripten/emscripten.h>

extern "C" {
void cattery_js_export(const char* name, const char* text, int length);
void cattery_js_import();
}

namespace engine {
namespace {
WebUserFiles* g_current = nullptr;
}  // namespace

WebUserFiles::WebUserFiles() { g_current = this; }

WebUserFiles::~WebUserFiles() {
    if (g_current == this) g_current = nullptr;
}

WebUserFiles* WebUserFiles::Current() { return g_current; }

void WebUserFiles::Export(const std::string& name, const std::string& text, Done done) {
    cattery_js_export(name.c_str(), text.data(), static_cast<int>(text.size()));
    done(true, "Saved as " + name + " in your downloads.");
}

void WebUserFiles::Import(const std::string&, Done done) {
    pending_ = std::move(done);  // a newer request replaces one the player never answered
    cattery_js_import();
}

void WebUserFiles::Answer(bool ok, std::string text) {
    Done done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(ok, std::move(text));
}

}  // namespace engine

extern "C" {

// The file the player picked (ok), or why it could not be read.
EMSCRIPTEN_KEEPALIVE void cattery_web_imported(int ok, const char* text) {
    if (auto* files = engine::WebUserFiles::Current()) files->Answer(ok != 0, text ? text : "");
}

}  // extern "C"
