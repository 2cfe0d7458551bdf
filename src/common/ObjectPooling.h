#pragma once
// The named object pool. Its entries are set on its template ("ObjectPooling"); it makes
// their copies hidden at creation and hands out a hidden copy on request, making a new one
// when all are in use. A copy is free again once it is hidden.

#include <string>
#include <vector>

#include "common/MonoSingleton.h"

class ObjectPooling : public MonoSingleton<ObjectPooling> {
public:
    struct ObjectPoolItems {
        std::string name;
        int poolAmount = 0;
        const engine::Template* poolObject = nullptr;
        bool shouldExpand = true;  // not consulted: every entry grows on demand
    };

    std::vector<ObjectPoolItems> itemsToPool;
    std::vector<engine::Ref<engine::Node>> pooledObjects;

    void Awake() override;

    engine::Node* GetPooledObject(const std::string& name);
    engine::Node* GetPooledObject(const std::string& name, engine::Node* parent);
    engine::Node* GetPooledObject(const std::string& name, engine::Node* parent, engine::Vec3 position,
                                  engine::Vec3 scale);
    engine::Node* InstantiateByName(const std::string& name);

private:
    engine::Node* FindFree(const std::string& name);
    const ObjectPoolItems* EntryForTemplate(const std::string& templateName) const;
    engine::Node* MakeCopy(const ObjectPoolItems& entry, engine::Node* parent);
};
