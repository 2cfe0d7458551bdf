/*
 * Stands in for the ad network by recording requests and finishing none of them itself. Each
 * Create call files the new ad in a list and returns that same object as its base type, so what
 * the test reads or sets is what the caller's ad holds. A usual order is create, load, the test
 * marking the ad loaded, then show.
 */
#pragma once
// Test double of the AdMob ads service: keeps every ad object it made, each counting its
// loads, shows and destruction; the test sets `loaded` and fires the objects' events itself.

#include <memory>
#include <string>
#include <vector>

#include "services/AdmobService.h"

namespace engine {

class FakeAdmobService : public AdmobService {
public:
    // One record serves the three ad kinds, so some counts stay 0: hides moves only for banners,
    // and destroys never for rewarded ads.
    struct Counts {
        int loads = 0, shows = 0, hides = 0, destroys = 0;
    };
    class Banner : public BannerView {
    public:
        void LoadAd(const AdRequest&) override { ++counts.loads; }
        void Hide() override { ++counts.hides; }
        void Show() override { ++counts.shows; }
        void Destroy() override { ++counts.destroys; }
        std::string adUnitId;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        Counts counts;
    };
    class Interstitial : public InterstitialAd {
    public:
        void LoadAd(const AdRequest&) override { ++counts.loads; }
        bool IsLoaded() const override { return loaded; }
        // Counts even when nothing is loaded, and uses the ad up: IsLoaded is false until the test
        // sets the flag again, as LoadAd leaves it alone.
        void Show() override {
            ++counts.shows;
            loaded = false;
        }
        void Destroy() override { ++counts.destroys; }
        std::string adUnitId;
        bool loaded = false;
        Counts counts;
    };
    class Rewarded : public RewardedAd {
    public:
        void LoadAd(const AdRequest&) override { ++counts.loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++counts.shows;
            loaded = false;
        }
        std::string adUnitId;
        bool loaded = false;
        Counts counts;
    };

    // Start-up stays pending until the test calls onInitialized; a second call replaces the first
    // callback.
    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        onInitialized = std::move(onComplete);
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override {
        auto b = std::make_shared<Banner>();
        b->adUnitId = adUnitId;
        b->size = size;
        b->position = position;
        // Shared ownership keeps the counts readable after the caller drops its banner.
        banners.push_back(b);
        return b;
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override {
        auto a = std::make_shared<Interstitial>();
        a->adUnitId = adUnitId;
        interstitials.push_back(a);
        return a;
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        auto a = std::make_shared<Rewarded>();
        a->adUnitId = adUnitId;
        rewardeds.push_back(a);
        return a;
    }

    int initializeCalls = 0;
    std::function<void()> onInitialized;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::vector<std::shared_ptr<Rewarded>> rewardeds;
};

}  // namespace engine
