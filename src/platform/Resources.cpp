#include "platform/Resources.h"

#include <cstdlib>
#include <regex>

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Reads the width and height of the root <svg> element (falling back to its viewBox).
Vec2 SvgSize(const std::string& svg) {
    static const std::regex tagRe(R"(<svg\b[^>]*>)");
    std::smatch tag;
    if (!std::regex_search(svg, tag, tagRe)) return {};
    std::string t = tag.str();
    auto attr = [&](const char* name) -> float {
        std::regex re(std::string(R"(\b)") + name + R"(\s*=\s*["']\s*([0-9.]+))");
        std::smatch m;
        if (std::regex_search(t, m, re)) return std::strtof(m[1].str().c_str(), nullptr);
        return 0;
    };
    Vec2 size{attr("width"), attr("height")};
    if (size.x > 0 && size.y > 0) return size;
    static const std::regex vbRe(R"(viewBox\s*=\s*["']\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
    std::smatch m;
    if (std::regex_search(t, m, vbRe)) {
        return {std::strtof(m[1].str().c_str(), nullptr), std::strtof(m[2].str().c_str(), nullptr)};
    }
    return {};
}

}  // namespace

ResourceRegistry::ResourceRegistry(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

void ResourceRegistry::RegisterTemplate(std::string name, std::function<void(Node&)> build) {
    auto t = std::make_unique<Template>();
    t->name = name;
    t->build = std::move(build);
    templates_[std::move(name)] = std::move(t);
}

const Template* ResourceRegistry::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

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
    if (sprite.size.x <= 0 || sprite.size.y <= 0) sprite.size = SvgSize(sprite.svgText);
    sprites_[std::move(name)] = std::make_shared<const SpriteAsset>(std::move(sprite));
}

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
        s.size = {100, 100};
    }
    auto sprite = std::make_shared<const SpriteAsset>(std::move(s));
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

void ResourceRegistry::RegisterMaterial(MaterialRef material) {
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
