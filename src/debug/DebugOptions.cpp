/*
 * Connects the developer panel to the running game. OnStartup creates the one options object and
 * registers its property and operations; each operation then looks up the manager or screen it
 * needs at the moment it is pressed. Separately, the object keeps two listener lists, which are
 * never edited in place: Replace swaps in a changed copy, and OnPropertyChanged walks whichever
 * copy it loaded.
 */
#include "debug/DebugOptions.h"

#include "ads/AdManager.h"
#include "ads/AppOpenAdsManager.h"
#include "platform/DebugPanel.h"
#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

using engine::DebugPanel;

namespace {

// Null while there is no UIManager or it has no game screen; the operations that go through here
// then do nothing.
pfb_GamePlay* Game() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->pfb_GamePlay : nullptr;
}

}  // namespace

void DebugOptions::OnStartup() {
    static std::unique_ptr<DebugOptions> options;  // one for the run, as the panel expects
    // The lambdas below capture the raw pointer, so this object must outlive the registration.
    // Call OnStartup once: another call would replace the object the earlier lambdas point to.
    options = std::make_unique<DebugOptions>();
    Current = options.get();
    DebugOptions* o = Current;
    DebugPanel::Current().Register(
        "DebugOptions",
        {
            DebugPanel::Integer("Level Settings", "Level", [o] { return o->Level; }, [o](int v) { o->Level = v; }),
            DebugPanel::Operation("Set Level", "SetLevel", [o] { o->SetLevel(); }),
            DebugPanel::Operation("Create Map", "CreateMap", [o] { o->CreateMap(); }),
            DebugPanel::Operation("Remove Ads And Unlock all skin", "RemoveAds", [o] { o->RemoveAds(); }),
            DebugPanel::Operation("Load and Show AOA", "RunAOA", [o] { o->RunAOA(); }),
            DebugPanel::Operation("OpenShop", "OpenShop", [o] { o->OpenShop(); }),
            DebugPanel::Operation("Open/Disable ButtonAddCage", "OpenButtonAddCage", [o] { o->OpenButtonAddCage(); }),
            DebugPanel::Operation("Open/Disable ButtonBack", "OpenButtonBack", [o] { o->OpenButtonBack(); }),
            DebugPanel::Operation("Open/Disable ButtonSkip", "OpenButtonSkip", [o] { o->OpenButtonSkip(); }),
            DebugPanel::Operation("Open/Disable Hand", "OpenButtonHand", [o] { o->OpenButtonHand(); }),
        });
}

// Stores the number exactly as typed, without a range check, and leaves the current board alone.
void DebugOptions::SetLevel() { Facade::Instance()->PlayerData->CurrentLevel(Level); }

void DebugOptions::CreateMap() {
    if (pfb_GamePlay* g = Game()) g->CreateMap();
}

void DebugOptions::RemoveAds() {
    Facade::Instance()->PlayerData->RemoveAds(1);
    AdManager::Instance()->HideBanner();
}

void DebugOptions::RunAOA() { AppOpenAdsManager::Instance()->LoadAdAndShow(); }

void DebugOptions::OpenShop() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->pfb_Shop) return;
    // Passes the opposite of the shop's own active flag, so one press opens it and the next closes
    // it.
    ui->pfb_Shop->ActiveNormalPopup(!ui->pfb_Shop->node()->activeSelf());
}

void DebugOptions::OpenButtonAddCage() {
    if (pfb_GamePlay* g = Game()) g->OpenButtonAddCage();
}

void DebugOptions::OpenButtonBack() {
    if (pfb_GamePlay* g = Game()) g->OpenButtonBack();
}

void DebugOptions::OpenButtonSkip() {
    if (pfb_GamePlay* g = Game()) g->OpenButtonskip();
}

void DebugOptions::OpenButtonHand() {
    if (pfb_GamePlay* g = Game()) g->OpenHandTut();
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    // The loaded pointer keeps this copy of the list alive during the loop, even if a listener
    // swaps in another. A listener removed meanwhile can therefore still be called in this round.
    // The pointer is null until the first edit of the list.
    if (auto panel = panelListeners_.load()) {
        for (const auto& l : *panel) l.fn(this, propertyName);
    }
    if (auto standard = propertyChangedListeners_.load()) {
        PropertyChangedEventArgs args{propertyName};
        for (const auto& l : *standard) l.fn(this, args);
    }
}

template <class L, class Edit>
void DebugOptions::Replace(List<L>& list, Edit edit) {
    auto current = list.load();
    while (true) {
        // Copies the list, or starts an empty one. The edit may run several times, each time on a
        // fresh copy, so it must not use up what it captures: the add lambdas copy the listener
        // instead of moving it.
        auto next = std::make_shared<std::vector<Slot<L>>>(current ? *current : std::vector<Slot<L>>{});
        edit(*next);
        std::shared_ptr<const std::vector<Slot<L>>> replacement = std::move(next);
        // On failure this loads the latest list into current and the loop tries again. If two
        // threads add handles 1 and 2 at once, the loser copies the list that already holds the
        // winner's entry, so neither is lost.
        if (list.compare_exchange_weak(current, replacement)) return;
    }
}

int DebugOptions::AddPanelListener(PanelListener listener) {
    // Both lists draw from this counter, so a handle is found in one list only.
    int handle = nextHandle_++;
    Replace(panelListeners_, [&](auto& v) { v.push_back({handle, listener}); });
    return handle;
}

void DebugOptions::RemovePanelListener(int handle) {
    // An unknown handle removes nothing; the list is just replaced by an equal copy.
    Replace(panelListeners_, [&](auto& v) { std::erase_if(v, [&](const auto& s) { return s.handle == handle; }); });
}

int DebugOptions::AddPropertyChangedListener(PropertyChangedListener listener) {
    int handle = nextHandle_++;
    Replace(propertyChangedListeners_, [&](auto& v) { v.push_back({handle, listener}); });
    return handle;
}

void DebugOptions::RemovePropertyChangedListener(int handle) {
    Replace(propertyChangedListeners_,
            [&](auto& v) { std::erase_if(v, [&](const auto& s) { return s.handle == handle; }); });
}
