#pragma once
// Small catalogues and start-up helpers for the progress tests.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "progress/Facade.h"
#include "support/TestWorld.h"

namespace skins {

using CatList = std::vector<std::shared_ptr<SkinCatConfig::Data>>;

inline std::shared_ptr<SkinCatConfig::Data> Cat(int index, TYPE_CAT kind, bool unlocked, bool used, int levelUnLock,
                                                 int skinId) {
    auto d = std::make_shared<SkinCatConfig::Data>();
    d->Index = index;
    d->TYPE_CAT = kind;
    d->isUnlocked = unlocked;
    d->isUsed = used;
    d->LevelUnLock = levelUnLock;
    d->SkinID = skinId;
    return d;
}

// Makes `list` the "SkinCat" resource of the current run.
inline void UseCats(const CatList& list) {
    auto config = std::make_shared<SkinCatConfig>();
    config->dataList = list;
    engine::Engine::Current().resources().RegisterAsset<SkinCatConfig>("SkinCat", config);
}

// Two cats: the first owned and in use, as in the saved-form example.
inline CatList TwoCats() {
    return {Cat(0, TYPE_CAT::PINK, true, true, 0, 0), Cat(1, TYPE_CAT::PINK_BURGER, false, false, 5, 0)};
}

// Marks the store as "started before", so the start-up keeps the skin files.
inline void MarkStartedBefore() { engine::Prefs::SetString("BundleVersion", "0.9.0"); }

inline Facade* StartGame() { return engine::Node::Create("Facade")->AddComponent<Facade>(); }

inline std::string SkinFile(const std::string& name) { return engine::Files::PersistentDataPath() + "/" + name; }

inline std::string Read(const std::string& path) { return engine::Files::ReadAllText(path).value_or("<missing>"); }

// A data folder that outlives one TestWorld, for restarts.
class KeptFolder {
public:
    KeptFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cattery-progress-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~KeptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace skins
