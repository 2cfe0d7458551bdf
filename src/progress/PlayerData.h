#pragma once
// The player's progress and settings. Each value is read once at start and then served from
// its field; every set goes straight to the preference store under the property's key, with
// no skipping of unchanged values; only the level is kept within its bounds.
//
//   int level = Facade::Instance()->PlayerData->CurrentLevel();
//   Facade::Instance()->PlayerData->CurrentLevel(level + 1);
//
// The switches (SoundState, MusicState, VibrateState) are on exactly when they hold 1.
//
// Level numbers stay within 1 to kMaxLevel (far beyond any real player), so next-level and
// skip stop there instead of wrapping. A stored value of the wrong type or range (a level
// outside 1 to kMaxLevel, an undo count outside 0 to kMaxUndos) reads as its default (one
// warning from the store, or one here for the range) and is written back sound at the load;
// but when the level, the undos or the ad-free flag read wrong and the store's last good copy
// holds them sound, the whole store is read from that copy instead (one warning).

#include <string>

#include "platform/Platform.h"

class PlayerData : public engine::Component {
public:
    static inline const std::string key_Coin = "Coin";
    static inline const std::string key_CurrentLevel = "CurrentLevel";
    static inline const std::string key_SoundState = "SoundState";
    static inline const std::string key_MusicState = "MusicState";
    static inline const std::string key_VibrateState = "VibrateState";
    static inline const std::string key_RemoveAds = "RemoveAds";
    static inline const std::string key_LosingVirginity = "LosingVirginity";
    static inline const std::string key_IdSkinCat = "IdSkinCat";
    static inline const std::string key_NumberUndo = "NumberUndo";
    // A level won whose result screen has not been left yet (0: none). The next start goes on
    // to the level after it, so a game closed on the result screen keeps its win.
    static inline const std::string key_LevelWon = "LevelWon";
    // Written once, at the first start after an installation, with the app's version.
    static inline const std::string key_BundleVersion = "BundleVersion";
    static constexpr int kMaxLevel = 1000000;
    static constexpr int kMaxUndos = 1000000;

    int Coin() const { return m_coin; }
    void Coin(int value);
    int CurrentLevel() const { return m_CurrentLevel; }
    void CurrentLevel(int value);
    int SoundState() const { return m_SoundState; }
    void SoundState(int value);
    int MusicState() const { return m_MusicState; }
    void MusicState(int value);
    int VibrateState() const { return m_VibrateState; }
    void VibrateState(int value);
    int RemoveAds() const { return m_RemoveAds; }
    void RemoveAds(int value);
    int LosingVirginity() const { return m_LosingVirginity; }
    void LosingVirginity(int value);
    int IdSkinCat() const { return m_IdSkinCat; }
    void IdSkinCat(int value);
    int NumberUndo() const { return m_NumUndo; }
    void NumberUndo(int value);
    // Set when the board of the current level is won; any change of level clears it.
    int LevelWon() const { return m_LevelWon; }
    void LevelWon(int value);

    // Loads from the store (the start-up load).
    void Awake() override;

private:
    // The stored value of `key` when it is a whole number within [lo, hi], else the default;
    // a key that held anything else is written back with the value used.
    static int Load(const std::string& key, int defaultValue, int lo, int hi);
    int m_coin = 0;
    int m_CurrentLevel = 1;
    int m_SoundState = 1;
    int m_MusicState = 1;
    int m_VibrateState = 1;
    int m_RemoveAds = 0;
    int m_LosingVirginity = 1;
    int m_IdSkinCat = 0;
    int m_NumUndo = 2;
    int m_LevelWon = 0;
};
