#pragma once
// The options object of the developer panel: jump to a level, rebuild the board, make the
// player ad-free, force an app-open advertisement, open the shop, show or hide single
// buttons. The panel (F1 in the window) lists its property and operations by group label.
//
// To move to a chosen level: type the number, press "Set Level", then "Create Map".

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DebugOptions {
public:
    // The standard property-changed argument record.
    struct PropertyChangedEventArgs {
        std::string PropertyName;
    };
    using PanelListener = std::function<void(DebugOptions*, const std::string&)>;
    using PropertyChangedListener = std::function<void(DebugOptions*, const PropertyChangedEventArgs&)>;

    int Level = 0;  // the number for SetLevel; no range, no step
    static inline DebugOptions* Current = nullptr;

    // Runs once after the first scene of the app has loaded: makes the options object and
    // registers it with the panel.
    static void OnStartup();

    void SetLevel();
    void CreateMap();
    void RemoveAds();
    void RunAOA();
    void OpenShop();
    void OpenButtonAddCage();
    void OpenButtonBack();
    void OpenButtonSkip();
    void OpenButtonHand();

    void OnPropertyChanged(const std::string& propertyName);

    // Listener lists are replaced whole and atomically (compare and swap), so a listener may
    // add or remove listeners while a notification runs; the change applies from the next
    // notification. Adding returns the handle that removes the listener.
    int AddPanelListener(PanelListener listener);
    void RemovePanelListener(int handle);
    int AddPropertyChangedListener(PropertyChangedListener listener);
    void RemovePropertyChangedListener(int handle);

private:
    template <class L>
    struct Slot {
        int handle;
        L fn;
    };
    template <class L>
    using List = std::atomic<std::shared_ptr<const std::vector<Slot<L>>>>;
    template <class L, class Edit>
    static void Replace(List<L>& list, Edit edit);
    List<PanelListener> panelListeners_;
    List<PropertyChangedListener> propertyChangedListeners_;
    std::atomic<int> nextHandle_{1};
};
