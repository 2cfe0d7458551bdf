/*
 * Turns a node tree into a flat list of draw commands and hashes that list. CollectDrawOrder walks
 * the active nodes depth first into buckets, where an overriding DrawLayer opens a new bucket for
 * its subtree; the buckets are then sorted and joined. BuildDrawList follows that order and emits
 * image and text commands with colour, placement and clip worked out. The working storage is
 * thread-local and kept between calls, so neither function may be re-entered on the same thread.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Node.h"
#include "platform/Skeleton.h"

namespace engine {
namespace {

// A run of nodes that sort together. seq is the position at which the bucket was opened and breaks
// ties between equal orders.
struct Bucket {
    int order = 0;
    int seq = 0;
    std::vector<OrderedNode> nodes;
};

// Storage kept across calls: the order is collected every frame, and reusing the buckets'
// vectors keeps an idle frame free of allocations.
struct Buckets {
    std::vector<Bucket> used;
    std::vector<Bucket> spare;
    // Hands back an index and not a reference, because a later Open may reallocate the vector
    // while Visit is still filling this bucket.
    std::size_t Open(int order) {
        Bucket b;
        if (!spare.empty()) {
            b = std::move(spare.back());
            spare.pop_back();
        }
        b.order = order;
        b.seq = static_cast<int>(used.size());
        // A recycled bucket still holds the nodes of an earlier call; clear drops them but keeps
        // the capacity.
        b.nodes.clear();
        used.push_back(std::move(b));
        return used.size() - 1;
    }
    void Reset() {
        for (auto& b : used) spare.push_back(std::move(b));
        used.clear();
    }
};

// No rectangle in a means unclipped, so the result is b. Disjoint rectangles give a zero size, not
// a missing clip: spans 0..10 and 20..30 give x0 = 20, x1 = 10 and width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// bucket and clip are passed by value, so a change made here reaches this node's subtree but not
// its siblings. A subtree that moves to another bucket keeps the clip of its tree ancestors.
void Visit(Node* n, Node* root, std::size_t bucket, std::optional<Rect> clip, Buckets& buckets) {
    if (!n->activeInHierarchy()) return;
    unsigned traits = n->componentTraits();
    // The traits test avoids a component lookup on nodes without a layer. The root's own layer is
    // ignored, so the root stays in bucket 0.
    if (n != root && (traits & Component::kDrawLayer)) {
        if (auto* layer = n->GetComponent<DrawLayer>(); layer && layer->overrideSorting) {
            bucket = buckets.Open(layer->sortingOrder);
        }
    }
    // Done before the push, so a mask clips its own node as well as its children.
    if (traits & Component::kRectMask) clip = Intersect(clip, WorldRect(*n, n->size()));
    buckets.used[bucket].nodes.push_back({n, clip});
    for (std::size_t i = 0; i < n->ChildCount(); ++i) Visit(n->GetChild(i), root, bucket, clip, buckets);
}

Color Tinted(const Graphic& g) {
    return {g.color.r * g.tint.r, g.color.g * g.tint.g, g.color.b * g.tint.b, g.color.a * g.tint.a};
}

// A negative node scale becomes a flip flag and a positive size: width 100 at scale -2 gives 200
// and flipX.
void Place(DrawCommand& c, const Node& n, Vec3 worldCenter, Vec2 size, float extraRotation) {
    Vec3 s = n.lossyScale();
    c.center = {worldCenter.x, worldCenter.y};
    c.size = {std::abs(size.x * s.x), std::abs(size.y * s.y)};
    c.flipX = s.x < 0;
    c.flipY = s.y < 0;
    c.rotation = n.worldRotation() + extraRotation;
}

// Word-at-a-time mixing: the digest runs every frame over every command.
void Hash(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        // Zeroed first, so a tail shorter than eight bytes is padded with zeros: ten bytes make
        // one full word and one holding two bytes.
        std::uint64_t w = 0;
        std::size_t k = n < 8 ? n : 8;
        std::memcpy(&w, p, k);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries bits upward only; the shift folds the high ones back down.
        h ^= h >> 29;
        p += k;
        n -= k;
    }
}
// Hashes the bytes of the object itself, so T must be a plain type without padding, whose stray
// bytes could make equal values differ.
template <class T>
void HashValue(std::uint64_t& h, const T& v) {
    Hash(h, &v, sizeof v);
}

}  // namespace

Rect WorldRect(const Node& node, Vec2 size) {
    Vec3 c = node.position();
    Vec3 s = node.lossyScale();
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    float rot = node.worldRotation();
    if (rot != 0) {
        float r = rot * 3.14159265f / 180.f;
        // The bounds of a turned rectangle add the projections of both sides: 100 by 20 at 45
        // degrees becomes about 85 by 85, around the same centre.
        float cs = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
        float bw = w * cs + h * sn, bh = w * sn + h * cs;
        w = bw;
        h = bh;
    }
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void CollectDrawOrder(Node& root, std::vector<OrderedNode>& out) {
    out.clear();
    static thread_local Buckets buckets;
    buckets.Reset();
    // The base bucket has order 0 and seq 0. Layers opened with orders 5, -1 and 5 therefore come
    // out as -1, base, first 5, second 5.
    buckets.Open(0);
    Visit(&root, &root, 0, std::nullopt, buckets);
    const auto& used = buckets.used;
    // Indices are sorted in place of the buckets, which stay where they are with their node
    // vectors.
    static thread_local std::vector<std::size_t> idx;
    idx.resize(used.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // (order, seq) is a total order, so a plain sort is already stable.
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        if (used[a].order != used[b].order) return used[a].order < used[b].order;
        return used[a].seq < used[b].seq;
    });
    for (std::size_t i : idx) out.insert(out.end(), used[i].nodes.begin(), used[i].nodes.end());
}

void BuildDrawList(Node& root, DrawList& out) {
    out.commands.clear();
    static thread_local std::vector<OrderedNode> order;
    CollectDrawOrder(root, order);
    for (const OrderedNode& on : order) {
        const Node& n = *on.node;
        if (!(n.componentTraits() & Component::kGraphic)) continue;
        for (const auto& comp : n.components()) {
            unsigned t = comp->traits();
            // The trait bits vouch for the type, which is what permits the static_cast in these
            // branches. Several graphics on one node are emitted in component order.
            if (t & Component::kSkeleton) {
                auto* skel = static_cast<const SkeletonAnimation*>(comp.get());
                if (!skel->skeletonData) continue;
                Color col = Tinted(*skel);
                if (col.a <= 0) continue;
                static thread_local std::vector<PartPose> pose;
                skel->SamplePose(pose);
                const auto& parts = skel->skeletonData->parts;
                // Bounded by both lists, so a part without a sampled pose is left out.
                for (std::size_t i = 0; i < parts.size() && i < pose.size(); ++i) {
                    const SkeletonPart& part = parts[i];
                    if (!part.sprite) continue;
                    Vec2 sz = (part.size.x > 0 || part.size.y > 0) ? part.size : part.sprite->size;
                    sz = {sz.x * pose[i].scale.x, sz.y * pose[i].scale.y};
                    DrawCommand c;
                    c.kind = DrawCommand::Kind::Image;
                    // Pose positions are local to the node, hence TransformPoint; the part's
                    // rotation is added to the node's.
                    Place(c, n, n.TransformPoint({pose[i].position.x, pose[i].position.y, 0}), sz, pose[i].rotation);
                    c.color = col;
                    c.sprite = part.sprite;
                    c.material = skel->material;
                    c.clip = on.clip;
                    c.node = &n;
                    out.commands.push_back(std::move(c));
                }
            } else if (t & Component::kImage) {
                auto* img = static_cast<const Image*>(comp.get());
                Color col = Tinted(*img);
                if (col.a <= 0) continue;
                if (img->fillMethod != FillMethod::None && img->fillAmount <= 0) continue;
                DrawCommand c;
                c.kind = DrawCommand::Kind::Image;
                Place(c, n, n.position(), img->RectSize(), 0);
                c.color = col;
                c.sprite = img->sprite;
                c.material = img->material;
                c.fillMethod = img->fillMethod;
                // Clamped for the backend: an amount of 1.3 is drawn as 1.
                c.fillAmount = Clamp01(img->fillAmount);
                c.fillFromEnd = img->fillFromEnd;
                c.clip = on.clip;
                c.node = &n;
                out.commands.push_back(std::move(c));
            } else if (t & Component::kText) {
                auto* txt = static_cast<const Text*>(comp.get());
                Color col = Tinted(*txt);
                if (col.a <= 0 || txt->text.empty()) continue;
                DrawCommand c;
                c.kind = DrawCommand::Kind::Text;
                Place(c, n, n.position(), n.size(), 0);
                c.color = col;
                c.text = txt->text;
                // Text scales by the vertical axis alone, and mirroring does not make it negative:
                // size 20 at y scale -1.5 gives 30.
                c.fontSize = txt->fontSize * std::abs(n.lossyScale().y);
                c.bold = txt->bold;
                c.align = txt->align;
                c.outlineColor = txt->outlineColor;
                c.outlineWidth = txt->outlineWidth * std::abs(n.lossyScale().y);
                c.wrap = txt->wrap;
                c.clip = on.clip;
                c.node = &n;
                out.commands.push_back(std::move(c));
            }
        }
    }
}

std::uint64_t DrawList::Digest() const {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& c : commands) {
        HashValue(h, c.kind);
        HashValue(h, c.center.x);
        HashValue(h, c.center.y);
        HashValue(h, c.size.x);
        HashValue(h, c.size.y);
        HashValue(h, c.rotation);
        HashValue(h, c.flipX);
        HashValue(h, c.flipY);
        HashValue(h, c.color);
        bool hasClip = c.clip.has_value();
        HashValue(h, hasClip);
        if (hasClip) HashValue(h, *c.clip);
        // Sprites and materials count by address, so digests compare only within one run, and a
        // change inside the same object goes unnoticed.
        const void* sprite = c.sprite.get();
        const void* material = c.material.get();
        HashValue(h, sprite);
        HashValue(h, material);
        HashValue(h, c.fillMethod);
        HashValue(h, c.fillAmount);
        HashValue(h, c.fillFromEnd);
        // The characters are hashed, since the string object's own bytes would include its buffer
        // address.
        Hash(h, c.text.data(), c.text.size());
        HashValue(h, c.fontSize);
        HashValue(h, c.bold);
        HashValue(h, c.align);
        HashValue(h, c.outlineColor);
        HashValue(h, c.outlineWidth);
    }
    return h;
}

}  // namespace engine
