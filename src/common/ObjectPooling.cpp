/*
 * Keeps a list of copies and treats a hidden one as free, so there is no release call: hiding a
 * copy gives it back. A request first searches that list by node name, then looks for an entry by
 * its template's name and makes a new copy. An entry's name and its template's name must therefore
 * be equal for one request string to do both.
 */
#include "common/ObjectPooling.h"

using namespace engine;

void ObjectPooling::Awake() {
    MonoSingleton<ObjectPooling>::Awake();
    // The base step has already removed this component if another pool is registered; filling it
    // would make copies that Instance() never hands out.
    if (IsDuplicate()) return;
    pooledObjects.clear();
    for (const auto& entry : itemsToPool) {
        for (int i = 0; i < entry.poolAmount; ++i) {
            if (Node* copy = MakeCopy(entry, node())) pooledObjects.emplace_back(copy);
        }
    }
}

Node* ObjectPooling::MakeCopy(const ObjectPoolItems& entry, Node* parent) {
    Node* copy = Resources::InstantiateHidden(entry.poolObject, parent);
    if (copy) copy->SetName(entry.name);
    return copy;
}

// Nothing is marked as taken here. The caller has to show the node before the next request for the
// same name, or that request can return the same node.
Node* ObjectPooling::FindFree(const std::string& name) {
    for (auto& ref : pooledObjects) {
        Node* n = ref.Get();
        // A reference whose node is gone yields null and is passed over; it stays in the list.
        if (n && !n->activeInHierarchy() && n->name() == name) return n;
    }
    return nullptr;
}

const ObjectPooling::ObjectPoolItems* ObjectPooling::EntryForTemplate(const std::string& templateName) const {
    for (const auto& entry : itemsToPool) {
        if (entry.poolObject && entry.poolObject->name == templateName) return &entry;
    }
    return nullptr;
}

Node* ObjectPooling::GetPooledObject(const std::string& name) { return GetPooledObject(name, node()); }

Node* ObjectPooling::GetPooledObject(const std::string& name, Node* parent) {
    if (Node* free = FindFree(name)) return free;
    const ObjectPoolItems* entry = EntryForTemplate(name);
    if (!entry) return nullptr;
    Node* copy = MakeCopy(*entry, parent ? parent : node());
    if (copy) pooledObjects.emplace_back(copy);
    return copy;
}

Node* ObjectPooling::GetPooledObject(const std::string& name, Node* parent, Vec3 position, Vec3 scale) {
    if (Node* free = FindFree(name)) return free;
    const ObjectPoolItems* entry = EntryForTemplate(name);
    if (!entry) return nullptr;
    Node* copy = MakeCopy(*entry, parent ? parent : node());
    if (!copy) return nullptr;
    copy->SetPosition(position);
    copy->SetLocalScale(scale);
    pooledObjects.emplace_back(copy);
    return copy;
}

// The copy is not added to pooledObjects, so later requests never reuse it.
Node* ObjectPooling::InstantiateByName(const std::string& name) {
    const ObjectPoolItems* entry = EntryForTemplate(name);
    return entry ? MakeCopy(*entry, node()) : nullptr;
}
