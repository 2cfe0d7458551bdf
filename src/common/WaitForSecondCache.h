#pragma once
// Shared wait objects for routines: `co_await WaitForSecondCache::WAIT_TIME_ONE;`.

#include <cmath>
#include <map>
#include <memory>

#include "platform/Routine.h"

class WaitForSecondCache {
public:
    static inline const engine::WaitForSeconds WAIT_TIME_MIN{0.05f};
    static inline const engine::WaitForSeconds WAIT_TIME_ZERO_POINT_ONE{0.1f};
    static inline const engine::WaitForSeconds WAIT_TIME_QUARTER{0.25f};
    static inline const engine::WaitForSeconds WAIT_TIME_ZERO_POINT_THIRTY_FIVE{0.35f};
    static inline const engine::WaitForSeconds WAIT_TIME_HAFT{0.5f};
    static inline const engine::WaitForSeconds WAIT_TIME_ONE{1};
    static inline const engine::WaitForSeconds WAIT_TIME_ONE_POINT_FIVE{1.5f};
    static inline const engine::WaitForSeconds WAIT_TIME_TWO{2};
    static inline const engine::WaitForSeconds WAIT_TIME_THREE{3};
    static inline const engine::WaitForSeconds WAIT_TIME_FOUR{4};
    static inline const engine::WaitForSeconds WAIT_TIME_FIVE{5};
    static inline const engine::WaitForSeconds WAIT_TIME_EIGHT{8};
    static inline const engine::WaitForSecondsRealtime WAIT_REAL_ZERO_POINT_ONE{0.1f};
    static inline const engine::WaitForSecondsRealtime WAIT_REAL_TWO{2};
    static inline const engine::WaitForSecondsRealtime WAIT_REAL_ONE{1};
    static inline const engine::WaitForSecondsRealtime WAIT_REAL_THREE{3};

    // The cached game-time wait for exactly `key` seconds, made on first request. Not a
    // number waits for nothing: as a key it would compare equal to every other and hand
    // its wait out for them all.
    static const engine::WaitForSeconds& GetWFSCache(float key) {
        if (std::isnan(key)) key = 0;
        auto& slot = dictionary()[key];
        if (!slot) slot = std::make_unique<engine::WaitForSeconds>(engine::WaitForSeconds{key});
        return *slot;
    }

private:
    static std::map<float, std::unique_ptr<engine::WaitForSeconds>>& dictionary() {
        static std::map<float, std::unique_ptr<engine::WaitForSeconds>> d;  // _dictionaryWPS
        return d;
    }
};
