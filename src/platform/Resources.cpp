/*
 * Keeps templates, texts, sprites, materials and clips by name, and builds nodes from templates.
 * Templates, materials and clips must be registered before they can be found, while texts and
 * sprites are also read from the assets folder on first request and then served from a map. File
 * requests pass through AssetPath, which refuses names that step out of plain relative form. The
 * small SVG scanner at the top exists only to find a picture's size. The Resources functions work
 * on the current engine's registry and, unless given a parent, its root node.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <cstdio>

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Reads the width and height of the root <svg> element (falling back to its viewBox).
// A plain scan: pictures are read at start-up, where every millisecond shows.
std::string_view SvgTag(std::string_view svg) {
    std::size_t at = 0;
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        if (svg.substr(at, 4) == "<!--") {  // comments may mention tags
            std::size_t end = svg.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
            continue;
        }
        // The character after the name must end it, so a longer tag name starting with "svg" does
        // not match. At the end of the text the '\0' matches none of the accepted characters.
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (svg.substr(at, 4) == "<svg" && (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/')) {
            std::size_t close = svg.find('>', at);
            if (close == std::string_view::npos) return {};
            // The result leaves out the closing '>' and is a view into svg, so it is valid only as
            // long as that text is.
            return svg.substr(at, close - at);
        }
        ++at;
    }
    return {};
}

// The value of attribute `name` in a tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        char before = at > 0 ? tag[at - 1] : ' ';
        // Requiring white space in front keeps a search for "width" from matching inside
        // "stroke-width"; the loop then goes on to the next occurrence.
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char quote = tag[i++];
        std::size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return {};
        return tag.substr(i, end - i);
    }
    return {};
}

float LeadingNumber(std::string_view text) {
    // strtof needs a terminated string, which a view does not promise. It stops at the first
    // character that is not part of the number, so "24px" gives 24, and an empty text gives 0,
    // which SvgSize treats as no size.
    std::string s(text);
    return std::strtof(s.c_str(), nullptr);
}

Vec2 SvgSize(const std::string& svg) {
    std::string_view tag = SvgTag(svg);
    if (tag.empty()) return {};
    Vec2 size{LeadingNumber(Attribute(tag, "width")), LeadingNumber(Attribute(tag, "height"))};
    // Both sides must be positive; if either is missing, both come from the viewBox instead, so
    // the two sources are not mixed.
    if (size.x > 0 && size.y > 0) return size;
    std::string box(Attribute(tag, "viewBox"));
    // A viewBox may separate its numbers with commas, which the sscanf format would stop at.
    // "0,0,48,24" becomes "0 0 48 24" and gives 48 x 24; the first two numbers are read only to
    // get past them.
    for (char& c : box) {
        if (c == ',') c = ' ';
    }
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4 && w > 0 && h > 0) return {w, h};
    return {};
}

}  // namespace

ResourceRegistry::ResourceRegistry(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

// Registering a name again destroys the earlier Template, so a pointer from FindTemplate is good
// only until then.
void ResourceRegistry::RegisterTemplate(std::string name, std::function<void(Node&)> build) {
    auto t = std::make_unique<Template>();
    t->name = name;
    t->build = std::move(build);
    // The name is moved into the key only here, after t has taken its own copy.
    templates_[std::move(name)] = std::move(t);
}

const Template* ResourceRegistry::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

// Joins a relative name to the assets folder, or returns an empty string to refuse it, which
// callers must check for. Parts are compared whole: "a/../b" is refused at its second part, while
// "a..b" is an ordinary name.
std::string ResourceRegistry::AssetPath(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/') return {};
    std::string_view rest = relative;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part == ".." || part == ".") return {};
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return Files::Join(assetsDir_, relative);
}

// The extension may be left out: "a" tries a.json, then a.txt, then a itself. The result is stored
// under the name as asked, so "a" and "a.json" are cached separately even when they come from the
// same file. A miss is not stored, so a file that appears later is still found.
std::shared_ptr<const TextAsset> ResourceRegistry::LoadText(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    std::string base = AssetPath(path);
    if (base.empty()) return nullptr;
    for (const char* ext : {".json", ".txt", ""}) {
        std::string full = base + ext;
        if (!Files::Exists(full)) continue;
        auto text = Files::ReadAllText(full);
        if (!text) {
            Log::Error("Could not read " + full);
            // A file that exists but cannot be read ends the search; the remaining extensions are
            // not tried in its place.
            return nullptr;
        }
        auto asset = std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(*text)});
        texts_.emplace(std::string(path), asset);
        return asset;
    }
    return nullptr;
}

void ResourceRegistry::RegisterSprite(std::string name, SpriteAsset sprite) {
    sprite.name = name;
    // A size given by the caller wins; the SVG text is measured only when either side is not
    // positive.
    if (sprite.size.x <= 0 || sprite.size.y <= 0) sprite.size = SvgSize(sprite.svgText);
    sprites_[std::move(name)] = std::make_shared<const SpriteAsset>(std::move(sprite));
}

// A registered sprite hides a file of the same name, because the map is looked at first. A missing
// or unreadable file gives null and is not remembered, so the next call tries again.
Sprite ResourceRegistry::LoadSprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::string rel(name);
    if (!EndsWith(rel, ".svg")) rel += ".svg";
    std::string full = AssetPath(rel);
    if (full.empty() || !Files::Exists(full)) return nullptr;
    auto text = Files::ReadAllText(full);
    if (!text) return nullptr;
    SpriteAsset s;
    s.name = std::string(name);
    s.path = full;
    s.size = SvgSize(*text);
    if (s.size.x <= 0 || s.size.y <= 0) {
        Log::Warning("Picture " + full + " has no size; using 100 x 100");
        // Set before the sprite is stored, so later calls get the same size from the map and the
        // warning is not repeated.
        s.size = {100, 100};
    }
    auto sprite = std::make_shared<const SpriteAsset>(std::move(s));
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

void ResourceRegistry::RegisterMaterial(MaterialRef material) {
    // Stored under the material's own name; a later one with that name takes its place, and null
    // is ignored.
    if (material) materials_[material->name] = material;
}

MaterialRef ResourceRegistry::LoadMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

void ResourceRegistry::RegisterClip(AudioClipRef clip) {
    if (clip) clips_[clip->name] = clip;
}

AudioClipRef ResourceRegistry::LoadClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// ---- static front

const Template* Resources::LoadTemplate(std::string_view name) { return Engine::Current().resources().FindTemplate(name); }

// The node is built while still detached and joins the tree complete. AddChild takes ownership, so
// the returned pointer must not be deleted by the caller. A null template, such as LoadTemplate
// gives for an unknown name, yields null.
Node* Resources::Instantiate(const Template* t, Node* parent) {
    if (!t) return nullptr;
    auto root = std::make_unique<Node>(t->name);
    if (t->build) t->build(*root);
    Node* target = parent ? parent : &Engine::Current().root();
    return target->AddChild(std::move(root));
}

Node* Resources::InstantiateHidden(const Template* t, Node* parent) {
    if (!t) return nullptr;
    auto root = std::make_unique<Node>(t->name);
    if (t->build) t->build(*root);
    // Switched off after build, so that nothing build does to the root's active state wins, and
    // before AddChild, so that the node is already inactive when it joins the tree.
    root->SetActive(false);
    Node* target = parent ? parent : &Engine::Current().root();
    return target->AddChild(std::move(root));
}

Node* Resources::Instantiate(std::string_view templateName, Node* parent) {
    return Instantiate(LoadTemplate(templateName), parent);
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path) {
    return Engine::Current().resources().LoadText(path);
}
Sprite Resources::LoadSprite(std::string_view name) { return Engine::Current().resources().LoadSprite(name); }
MaterialRef Resources::LoadMaterial(std::string_view name) { return Engine::Current().resources().LoadMaterial(name); }
AudioClipRef Resources::LoadClip(std::string_view name) { return Engine::Current().resources().LoadClip(name); }
void Resources::RegisterTemplate(std::string name, std::function<void(Node&)> build) {
    Engine::Current().resources().RegisterTemplate(std::move(name), std::move(build));
}

}  // namespace engine
