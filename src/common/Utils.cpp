#include "common/Utils.h"

#include <cstdlib>

void Utils::SetLayerRecursively(engine::Node* go, const std::string& layerName) {
    if (!go) return;
    go->SetLayer(layerName);
    for (const auto& c : go->children()) SetLayerRecursively(c.get(), layerName);
}

void Utils::DestroyChildren(engine::Node* parent) {
    if (!parent) return;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        engine::Node* c = parent->GetChild(i);
        if (c->name() != "TMP") c->Destroy();
    }
}

int Utils::RandomNumberExclusive(int minInclusive, int maxExclusive, const std::vector<int>& excArr) {
    if (static_cast<long long>(excArr.size()) >= std::llabs(static_cast<long long>(minInclusive) - maxExclusive)) {
        return -1;
    }
    if (maxExclusive <= minInclusive) {
        // The engine draws only the lower bound from an empty or reversed range: drawing
        // again would never end when that one value is excluded.
        const bool excluded = std::find(excArr.begin(), excArr.end(), minInclusive) != excArr.end();
        return excluded ? -1 : minInclusive;
    }
    while (true) {
        int b = engine::Random::Range(minInclusive, maxExclusive);
        if (std::find(excArr.begin(), excArr.end(), b) == excArr.end()) return b;
    }
}

std::mt19937& Utils::rng() {
    static std::mt19937 generator;  // default seed
    return generator;
}

void Utils::ResetRng() { rng().seed(std::mt19937::default_seed); }

std::size_t Utils::RngBelow(std::size_t n) {
    // Rejection keeps every index equally likely, the same on every standard library.
    const std::uint32_t bound = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    std::uint32_t r;
    do {
        r = static_cast<std::uint32_t>(rng()());
    } while (r >= limit);
    return r % bound;
}
