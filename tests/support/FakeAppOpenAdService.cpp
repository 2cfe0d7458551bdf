/*
 * Settles recorded load requests when a test asks for it. Succeed and Fail both go through Take,
 * which marks a request answered before its callback runs, so no request is answered twice, even
 * from inside its own callback.
 */
#include "support/FakeAppOpenAdService.h"

namespace engine {

FakeAppOpenAdService::Request* FakeAppOpenAdService::Take(int i) {
    if (i < 0) {
        // With three requests of which only the last is answered, -1 picks index 1. When all are
        // answered, i stays negative and the check below gives null.
        for (int k = static_cast<int>(requests.size()) - 1; k >= 0; --k) {
            if (!requests[k].answered) {
                i = k;
                break;
            }
        }
    }
    if (i < 0 || i >= static_cast<int>(requests.size()) || requests[i].answered) return nullptr;
    requests[i].answered = true;
    return &requests[i];
}

std::shared_ptr<FakeAppOpenAdService::Ad> FakeAppOpenAdService::Succeed(int i) {
    Request* r = Take(i);
    if (!r) return nullptr;
    auto ad = std::make_shared<Ad>();
    LoadCallback cb = r->callback;  // the callback may add requests and move the list
    if (cb) cb(ad, nullptr);
    return ad;
}

void FakeAppOpenAdService::Fail(const std::string& message, int i) {
    Request* r = Take(i);
    if (!r) return;
    LoadCallback cb = r->callback;
    AdError e{3, message};
    if (cb) cb(nullptr, &e);
}

std::vector<std::string> FakeAppOpenAdService::Units() const {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(r.adUnitId);
    return out;
}

int FakeAppOpenAdService::Pending() const {
    int n = 0;
    for (const auto& r : requests) n += r.answered ? 0 : 1;
    return n;
}

}  // namespace engine
