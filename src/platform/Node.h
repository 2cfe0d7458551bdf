#pragma once
// The scene tree: nodes with a transform, children and components.
//
// Lifecycle of a component (mirrors what the game expects of its engine):
//   Awake      once, when the component first becomes active in the scene (at creation
//              when created visible, otherwise at its first showing); always before OnEnable.
//   OnEnable   each time it becomes active in the scene.
//   Start      once, at the beginning of the first frame in which it is active.
//   Update     every frame while active; FixedUpdate every fixed step (50 Hz).
//   OnDisable  each time it stops being active (hidden, or its node is destroyed).
//   OnDestroy  when its node is destroyed; destruction is deferred to the end of the frame.
// A node built by a template is inert until it is attached to the scene, so a template can
// set every field before any hook runs.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class Node;
class Engine;

class Component : public Object {
public:
    // What a component is to the renderer and the hit test, known without a cast.
    enum Trait : unsigned {
        kGraphic = 1u << 0,
        kImage = 1u << 1,
        kText = 1u << 2,
        kSkeleton = 1u << 3,
        kDrawLayer = 1u << 4,
        kRectMask = 1u << 5,
    };

    ~Component() override = default;
    unsigned traits() const { return traits_; }

    Node* node() const { return node_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The node's list of children changed, or a child was shown or hidden.
    virtual void OnTransformChildrenChanged() {}

    bool IsActive() const;  // the node is active in the scene
    bool IsAwake() const { return awoken_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;

protected:
    void AddTraits(unsigned t) { traits_ |= t; }

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    unsigned traits_ = 0;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable delivered without a matching OnDisable
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool removed_ = false;  // taken off its node; freed at the end of the frame
};

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // Creates a node under `parent` (the scene root when null) and returns it.
    static Node* Create(std::string name, Node* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The drawing layer name (a label only; the game may set it on whole subtrees).
    const std::string& layer() const { return layer_; }
    void SetLayer(std::string layer) { layer_ = std::move(layer); }

    // ---- hierarchy
    Node* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* GetChild(std::size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Moves this node under `newParent` as its last child. With worldPositionStays the node
    // keeps its place on screen (position and scale are converted to the new parent's space).
    void SetParent(Node* newParent, bool worldPositionStays = true);
    // Adopts a detached node (for example a template's output) as the last child.
    Node* AddChild(std::unique_ptr<Node> child);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path of names separated by '/'.
    Node* Find(std::string_view path) const;
    // First node of this subtree (self included) with this name, depth first.
    Node* FindDeep(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;

    // ---- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsPendingDestroy() const { return pendingDestroy_; }
    void DontDestroyOnLoad() { persistent_ = true; }
    bool IsPersistent() const { return persistent_; }

    // ---- transform (2D with depth; rotation is about the depth axis, in degrees)
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    void Rotate(float degrees) { localRotation_ += degrees; }
    // Rect size in local units (pivot at the centre); used by widgets and hit tests.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float worldRotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this node, or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const;
    // On this node or a descendant, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The union of the traits of the node's components.
    unsigned componentTraits() const { return traits_; }
    // Removes a component at once (OnDisable and OnDestroy run now); safe from inside the
    // component's own hooks, as its memory is released only at the end of the frame.
    void RemoveComponent(Component* c);

    // Deferred destruction at the end of the current frame.
    void Destroy();

private:
    friend class Engine;
    friend class Component;
    Component* AttachComponent(std::unique_ptr<Component> c, bool update, bool fixed, bool late);
    void RefreshActivity();
    void NotifyParentChildrenChanged();
    static void NotifyChildrenChangedOf(Node* n);
    void SetInSceneRecursive(bool inScene);
    std::unique_ptr<Node> DetachFromParent();

    std::string name_;
    std::string layer_ = "Default";
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Vec2 size_{};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inScene_ = false;
    unsigned traits_ = 0;
    bool pendingDestroy_ = false;
    bool pendingDestroyHidden_ = false;  // set when destruction runs, to deliver OnDisable
    bool persistent_ = false;
};

// ---- template implementations

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    constexpr bool update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    constexpr bool fixed = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    constexpr bool late = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return static_cast<T*>(AttachComponent(std::move(c), update, fixed, late));
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Go(const Node* n, bool inc, std::vector<T*>& out) {
            for (auto* t : n->GetComponents<T>()) out.push_back(t);
            for (const auto& child : n->children()) {
                if (!inc && !child->activeSelf()) continue;
                Go(child.get(), inc, out);
            }
        }
    };
    if (!includeInactive && inScene_ && !activeInHierarchy_) return out;
    Walk::Go(this, includeInactive, out);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
    return node_->GetComponentInParent<T>();
}

}  // namespace engine
