#pragma once
// Resources by name: templates (factories that build a node tree), text files under
// assets/, pictures, materials, sound clips and typed assets of the game's own. A missing
// resource is null, never a crash.
//
//   const Template* t = Resources::LoadTemplate("pfb_Shop");
//   auto* shop = Resources::Instantiate<pfb_Shop>(t, parent);   // component on the new root
//   auto level = Resources::LoadText("NewLevels/Level_7");       // assets/NewLevels/Level_7.json

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Node.h"

namespace engine {

class Template {
public:
    std::string name;
    // Builds the tree under `root` (named after the template). The root is not yet in the
    // scene while this runs, so no lifecycle hook fires before the whole tree is built.
    std::function<void(Node& root)> build;
};

class ResourceRegistry {
public:
    explicit ResourceRegistry(std::string assetsDir);

    void RegisterTemplate(std::string name, std::function<void(Node&)> build);
    const Template* FindTemplate(std::string_view name) const;

    // Text under the assets folder: `path` with ".json", ".txt" or no extension. Paths that
    // climb out of the folder are refused.
    std::shared_ptr<const TextAsset> LoadText(std::string_view path);

    void RegisterSprite(std::string name, SpriteAsset sprite);
    // A registered picture, else the SVG file assets/<name> (".svg" added when missing).
    Sprite LoadSprite(std::string_view name);

    void RegisterMaterial(MaterialRef material);
    MaterialRef LoadMaterial(std::string_view name) const;

    void RegisterClip(AudioClipRef clip);
    AudioClipRef LoadClip(std::string_view name) const;

    template <class T>
    void RegisterAsset(std::string name, std::shared_ptr<const T> asset) {
        assets_[{std::type_index(typeid(T)), std::move(name)}] = std::move(asset);
    }
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view name) const {
        auto it = assets_.find({std::type_index(typeid(T)), std::string(name)});
        if (it == assets_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<const T>>(it->second);
    }

    const std::string& assetsDir() const { return assetsDir_; }
    std::string AssetPath(std::string_view relative) const;  // "" when it climbs out

private:
    std::string assetsDir_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> texts_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, MaterialRef, std::less<>> materials_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::map<std::pair<std::type_index, std::string>, std::any> assets_;
};

// Static front on the current engine's registry.
class Resources {
public:
    static const Template* LoadTemplate(std::string_view name);
    // Builds the template under `parent` (the scene root when null); null for no template.
    static Node* Instantiate(const Template* t, Node* parent = nullptr);
    static Node* Instantiate(std::string_view templateName, Node* parent = nullptr);
    // As Instantiate, but the new root starts hidden: no hook runs until it is first shown.
    static Node* InstantiateHidden(const Template* t, Node* parent = nullptr);
    template <class T>
    static T* Instantiate(const Template* t, Node* parent = nullptr) {
        Node* n = Instantiate(t, parent);
        return n ? n->GetComponent<T>() : nullptr;
    }
    static std::shared_ptr<const TextAsset> LoadText(std::string_view path);
    static Sprite LoadSprite(std::string_view name);
    static MaterialRef LoadMaterial(std::string_view name);
    static AudioClipRef LoadClip(std::string_view name);
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name);
    static void RegisterTemplate(std::string name, std::function<void(Node&)> build);
};

}  // namespace engine

#include "platform/Engine.h"

namespace engine {
template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view name) {
    return Engine::Current().resources().LoadAsset<T>(name);
}
}  // namespace engine
