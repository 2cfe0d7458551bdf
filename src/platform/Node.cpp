/*
 * Implements the scene tree: each parent owns its children and components, and world transforms
 * are worked out on demand by walking the parent chain. A change of parent, scene membership or
 * active flag ends in RefreshActivity, which compares the wanted state with the cached
 * activeInHierarchy_ and runs the component hooks on a difference. Hooks may change the tree while
 * it is being walked, so the code sets its flags before calling them and checks again afterwards.
 * The current Engine is told of components that wake, stop or leave, and it takes over deferred
 * work such as Start and destruction.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Engine.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Positive angles turn from x towards y: (1, 0) by 90 degrees becomes (0, 1). Depth is untouched,
// and a zero angle returns the input without rounding.
Vec3 Rotated(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale cannot be undone, so that axis becomes 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

bool Component::IsActive() const { return node_ && node_->activeInHierarchy(); }

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component's destructor may still see its node.
    children_.clear();
    // Unregistering needs the component pointers, so it comes before components_ is cleared.
    if (Engine::HasCurrent()) {
        for (auto& c : components_) Engine::Current().UnregisterComponent(c.get());
    }
    components_.clear();
}

// Under an active parent the new node is active on return, so a component added to it wakes inside
// AddComponent, before the caller can set its fields.
Node* Node::Create(std::string name, Node* parent) {
    auto n = std::make_unique<Node>(std::move(name));
    Node* target = parent ? parent : &Engine::Current().root();
    return target->AddChild(std::move(n));
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // RefreshActivity reads inScene_, so the whole subtree is marked before any hook can run.
    if (inScene_ && !raw->inScene_) raw->SetInSceneRecursive(true);
    raw->RefreshActivity();
    NotifyChildrenChangedOf(this);
    return raw;
}

void Node::NotifyChildrenChangedOf(Node* n) {
    if (!n || !n->inScene_) return;
    // Indexed, with the size read anew each time, because a hook may add components and reallocate
    // the vector.
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        if (c->awoken_) c->OnTransformChildrenChanged();
    }
}

void Node::NotifyParentChildrenChanged() { NotifyChildrenChangedOf(parent_); }

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    // Ownership is taken out of the slot first; erasing a slot that still owned the node would
    // destroy it.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) newParent = &Engine::Current().root();
    // Moving a node under itself or its own descendant would make a cycle, so it is refused; the
    // same parent only moves it to the end.
    if (newParent == parent_ || newParent == this || newParent->IsChildOf(this)) {
        if (newParent == parent_) SetAsLastSibling();
        return;
    }
    // These are computed through parent_, so they must be read before the node is detached.
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    float worldRot = worldRotation();
    Node* oldParent = parent_;
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;  // a detached root cannot be moved by reference
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (worldPositionStays) {
        // World scale 2 under a parent of scale 4 becomes local scale 0.5. Without
        // worldPositionStays the local values are kept and the node moves with its new parent's
        // space.
        Vec3 ps = newParent->lossyScale();
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        localRotation_ = worldRot - newParent->worldRotation();
        SetPosition(worldPos);
    }
    if (newParent->inScene_ != inScene_) SetInSceneRecursive(newParent->inScene_);
    // A move between two active parents leaves the cached state as it was, so no OnDisable or
    // OnEnable runs.
    RefreshActivity();
    NotifyChildrenChangedOf(oldParent);
    NotifyChildrenChangedOf(newParent);
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = GetSiblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in A, B, C, D gives B, C,
    // A, D. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(self));
    NotifyParentChildrenChanged();
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// An empty path gives this node, and a missing part gives null. Among siblings of one name the
// first wins, and hidden nodes are found too.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
    if (name_ == name) return const_cast<Node*>(this);
    for (const auto& c : children_) {
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under a hidden parent only the flag changes here; the hooks wait until the parent is shown.
    RefreshActivity();
    NotifyParentChildrenChanged();
}

void Node::SetInSceneRecursive(bool inScene) {
    inScene_ = inScene;
    for (auto& c : children_) c->SetInSceneRecursive(inScene);
}

void Node::RefreshActivity() {
    // Uses the parent's cached state, which is why a parent is updated before the walk goes down
    // to its children.
    bool want = inScene_ && !pendingDestroyHidden_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (want != activeInHierarchy_) {
        activeInHierarchy_ = want;
        Engine& engine = Engine::Current();
        // A snapshot: hooks may add or remove components. Added ones are woken by AddComponent.
        std::vector<Component*> snapshot;
        snapshot.reserve(components_.size());
        for (auto& c : components_) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            // An earlier hook in this loop may have removed this component.
            if (c->removed_ || c->node_ != this) continue;
            if (activeInHierarchy_) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    engine.RegisterComponent(c);
                    c->Awake();
                }
                // Awake may have hidden the node or removed the component, or a nested refresh may
                // already have enabled it, so everything is checked again.
                if (activeInHierarchy_ && !c->removed_ && !c->enabledState_) {
                    c->enabledState_ = true;
                    c->OnEnable();
                    if (!c->started_) engine.QueueStart(c);
                }
            } else if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
                engine.OnComponentDisabled(c);
            }
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity();
}

void Node::SetSize(Vec2 s) {
    if (size_ == s) return;
    size_ = s;
    NotifyParentChildrenChanged();
}

// Scales, rotates, then moves, and repeats this in each parent. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec3 Node::TransformPoint(Vec3 local) const {
    Vec3 v{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    v = Rotated(v, localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint in reverse order, starting from the root: (5, 2) in that example goes back
// to (0, 2), (2, 0), then (1, 0).
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotated(p - localPosition_, -localRotation_);
    return {SafeDiv(p.x, localScale_.x), SafeDiv(p.y, localScale_.y), SafeDiv(p.z, localScale_.z)};
}

Vec3 Node::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetPosition(Vec3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

// Multiplies the scales axis by axis; rotations along the chain play no part.
Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) {
        s = {s.x * n->localScale_.x, s.y * n->localScale_.y, s.z * n->localScale_.z};
    }
    return s;
}

float Node::worldRotation() const {
    float r = localRotation_;
    for (const Node* n = parent_; n; n = n->parent_) r += n->localRotation_;
    return r;
}

Component* Node::AttachComponent(std::unique_ptr<Component> c, bool update, bool fixed, bool late) {
    Component* raw = c.get();
    raw->node_ = this;
    raw->wantsUpdate_ = update;
    raw->wantsFixedUpdate_ = fixed;
    raw->wantsLateUpdate_ = late;
    traits_ |= raw->traits_;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        Engine& engine = Engine::Current();
        // Set before Awake, so that a refresh started from inside the hook does not wake the
        // component twice. On an inactive node all this is left to RefreshActivity.
        raw->awoken_ = true;
        engine.RegisterComponent(raw);
        raw->Awake();
        if (activeInHierarchy_ && !raw->removed_ && !raw->enabledState_) {
            raw->enabledState_ = true;
            raw->OnEnable();
            engine.QueueStart(raw);
        }
    }
    return raw;
}

void Node::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    // Another component may share a trait bit, so the union is rebuilt rather than the bit
    // cleared.
    traits_ = 0;
    for (const auto& other : components_) traits_ |= other->traits_;
    owned->removed_ = true;
    if (owned->enabledState_) {
        owned->enabledState_ = false;
        owned->OnDisable();
        if (Engine::HasCurrent()) Engine::Current().OnComponentDisabled(owned.get());
    }
    if (owned->awoken_) owned->OnDestroy();
    if (Engine::HasCurrent()) {
        Engine::Current().UnregisterComponent(owned.get());
        // The engine takes ownership because the caller may be one of this component's own hooks.
        Engine::Current().Bury(std::move(owned));
    }
}

void Node::Destroy() {
    if (pendingDestroy_) return;
    // Only marks and queues the node: it stays in the tree, and active, until the queue is
    // handled.
    pendingDestroy_ = true;
    Engine::Current().QueueDestroy(this);
}

}  // namespace engine
