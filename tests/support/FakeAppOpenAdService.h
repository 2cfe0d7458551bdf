#pragma once
// Test double of the app-open ads service: keeps every load request with its callback, so a
// test answers each one (Succeed, Fail) when it likes; the ads it hands out count their shows.

#include <memory>
#include <string>
#include <vector>

#include "services/AppOpenAdService.h"

namespace engine {

class FakeAppOpenAdService : public AppOpenAdService {
public:
    class Ad : public AppOpenAd {
    public:
        void Show() override { ++shows; }
        int shows = 0;
    };
    struct Request {
        std::string adUnitId;
        ScreenOrientation orientation = ScreenOrientation::Landscape;
        LoadCallback callback;
        bool answered = false;
    };

    void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
              LoadCallback callback) override {
        requests.push_back({adUnitId, orientation, std::move(callback)});
    }

    // Answers request i (default: the newest unanswered one) and returns the ad handed out.
    std::shared_ptr<Ad> Succeed(int i = -1);
    void Fail(const std::string& message, int i = -1);
    // Unit identifiers of all requests, in order.
    std::vector<std::string> Units() const;
    int Pending() const;

    std::vector<Request> requests;

private:
    Request* Take(int i);
};

}  // namespace engine
