#pragma once
// General helpers of the game: resource loading, child removal, alpha changes, random draws.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/EnumUtil.h"
#include "platform/Platform.h"

class Utils {
public:
    // ---- resources
    template <class T>
    static std::shared_ptr<const T> ResourcesLoad(std::string_view path) {
        return engine::Resources::Load<T>(path);
    }

    // ---- scene
    // Sets the drawing layer on `go` and its whole subtree, hidden nodes included.
    static void SetLayerRecursively(engine::Node* go, const std::string& layerName);
    // Destroys (at the end of the frame) every direct child except those named "TMP".
    static void DestroyChildren(engine::Node* parent);
    template <class T>
    static T* ChangeAlpha(T* g, float newAlpha) {
        if (g) g->color.a = newAlpha;
        return g;
    }

    // ---- random
    // Uniform over the declared values, from an independent source (a fresh identifier per
    // value decides the order).
    template <class E>
    static E GetRandomEnumValue() {
        const auto& values = EnumTraits<E>::values;
        std::random_device rd;
        std::size_t best = 0;
        std::uint64_t bestKey = UINT64_MAX;
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::uint64_t key = (static_cast<std::uint64_t>(rd()) << 32) | rd();
            if (key < bestKey) bestKey = key, best = i;
        }
        return values[best];
    }
    // Uniform over every declared value (placeholders included) from the engine's source.
    template <class E>
    static E RandomEnumValue() {
        const auto& values = EnumTraits<E>::values;
        return values[engine::Random::Range(0, static_cast<int>(values.size()))];
    }
    // Fisher-Yates from the end, on the shuffle generator of Utils.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            std::size_t k = RngBelow(n);
            --n;
            std::swap(list[k], list[n]);
        }
    }
    template <class T>
    static void Transfer2List(const std::vector<T>& sender, std::vector<T>& receiver) {
        receiver.insert(receiver.end(), sender.begin(), sender.end());
    }
    // A draw in [minInclusive, maxExclusive) avoiding the given values; -1 when the
    // exclusions are at least as many as the range holds.
    static int RandomNumberExclusive(int minInclusive, int maxExclusive, const std::vector<int>& excArr);

    // The shuffle generator, created on first use with its default seed.
    static std::mt19937& rng();
    static void ResetRng();

private:
    static std::size_t RngBelow(std::size_t n);
};
