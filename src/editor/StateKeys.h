#pragma once
// Boards as keys: the canonical form of a compact board (cages as a multiset, kinds relabelled
// in order of first appearance), packed into words, and an open-addressing table over them.
// Shared by the solver and the level measures, so both count the same boards as one.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "board/BoardRules.h"

namespace board_keys {

using namespace board_rules;

constexpr int kBitsPerSeat = 5;             // up to 31 kinds plus empty
constexpr int kBitsPerCage = kSeats * kBitsPerSeat;
constexpr int kCagesPerWord = 64 / kBitsPerCage;  // 3
constexpr int kMaxWords = (kMaxCages + kCagesPerWord - 1) / kCagesPerWord;

inline int Heuristic(const State& st) {
    // Blocks of same-kind cats per kind (empty seats do not split a block). A move joins at
    // most one pair of blocks, and a cage that fills with one kind takes one block and four
    // cats away, so blocks - ceil(cats / 4) drops by at most one per move and is 0 when won.
    std::array<int, 32> blocks{};
    std::array<int, 32> cats{};
    for (int i = 0; i < st.n; ++i) {
        std::uint8_t prev = 0;
        for (int s = 0; s < kSeats; ++s) {
            std::uint8_t k = st.cages[i][s];
            if (k == 0) continue;
            if (k != prev) ++blocks[k];
            ++cats[k];
            prev = k;
        }
    }
    int h = 0;
    for (int k = 1; k < 32; ++k) {
        if (cats[k]) h += blocks[k] - (cats[k] + kSeats - 1) / kSeats;
    }
    return h;
}

using Key = std::array<std::uint64_t, kMaxWords>;

inline std::uint32_t CageCode(const CageSeats& c) {
    std::uint32_t code = 0;
    for (int s = 0; s < kSeats; ++s) code = (code << kBitsPerSeat) | c[s];
    return code;
}

// Canonical form: cages sorted, kinds renumbered by first appearance, twice over so the
// numbering and the order settle. `order` receives, for each canonical position, the index
// of the cage it came from.
inline State Canonical(const State& st, std::array<int, kMaxCages>& order) {
    State cur = st;
    for (int i = 0; i < st.n; ++i) order[i] = i;
    for (int round = 0; round < 2; ++round) {
        std::array<int, kMaxCages> idx{};
        for (int i = 0; i < cur.n; ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.begin() + cur.n,
                         [&](int a, int b) { return CageCode(cur.cages[a]) < CageCode(cur.cages[b]); });
        State sorted;
        sorted.n = cur.n;
        std::array<int, kMaxCages> newOrder{};
        for (int i = 0; i < cur.n; ++i) {
            sorted.cages[i] = cur.cages[idx[i]];
            newOrder[i] = order[idx[i]];
        }
        order = newOrder;
        std::array<std::uint8_t, 32> relabel{};
        std::uint8_t next = 1;
        for (int i = 0; i < sorted.n; ++i) {
            for (int s = 0; s < kSeats; ++s) {
                std::uint8_t& k = sorted.cages[i][s];
                if (k == 0) continue;
                if (relabel[k] == 0) relabel[k] = next++;
                k = relabel[k];
            }
        }
        cur = sorted;
    }
    return cur;
}

inline Key Pack(const State& st) {
    Key key{};
    for (int i = 0; i < st.n; ++i) {
        key[i / kCagesPerWord] |= static_cast<std::uint64_t>(CageCode(st.cages[i]))
                                  << ((i % kCagesPerWord) * kBitsPerCage);
    }
    return key;
}

inline State Unpack(const Key& key, int n) {
    State st;
    st.n = n;
    for (int i = 0; i < n; ++i) {
        auto code = static_cast<std::uint32_t>((key[i / kCagesPerWord] >> ((i % kCagesPerWord) * kBitsPerCage)) &
                                               ((1u << kBitsPerCage) - 1));
        for (int s = kSeats - 1; s >= 0; --s) {
            st.cages[i][s] = static_cast<std::uint8_t>(code & 31u);
            code >>= kBitsPerSeat;
        }
    }
    return st;
}

// The key of a board: its canonical form packed.
inline Key KeyOf(const State& st) {
    std::array<int, kMaxCages> order{};
    return Pack(Canonical(st, order));
}

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : k) {
            h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Open addressing over node indices: the canonical keys live in the node list.
class KeyTable {
public:
    explicit KeyTable(const std::vector<Key>& keys, std::size_t slots = 1 << 16) : keys_(keys) {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(slots, 16)), -1);
    }
    int Find(const Key& k) const {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = KeyHash{}(k) & mask;; i = (i + 1) & mask) {
            int s = slots_[i];
            if (s < 0) return -1;
            if (keys_[s] == k) return s;
        }
    }
    void Insert(int node) {
        if ((count_ + 1) * 10 > slots_.size() * 7) Grow();
        Place(node);
        ++count_;
    }

private:
    void Place(int node) {
        std::size_t mask = slots_.size() - 1;
        std::size_t i = KeyHash{}(keys_[node]) & mask;
        while (slots_[i] >= 0) i = (i + 1) & mask;
        slots_[i] = node;
    }
    void Grow() {
        std::vector<int> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, -1);
        for (int s : old) {
            if (s >= 0) Place(s);
        }
    }
    const std::vector<Key>& keys_;
    std::vector<int> slots_;
    std::size_t count_ = 0;
};

}  // namespace board_keys
