#include "progress/PlayerData.h"

#include <algorithm>
#include <climits>

using engine::Prefs;

void PlayerData::Coin(int value) {
    m_coin = value;
    Prefs::SetInt(key_Coin, value);
}
void PlayerData::CurrentLevel(int value) {
    value = std::clamp(value, 1, kMaxLevel);
    m_CurrentLevel = value;
    Prefs::SetInt(key_CurrentLevel, value);
    if (m_LevelWon != 0 && m_LevelWon != value) LevelWon(0);  // the won level has been left
}
void PlayerData::SoundState(int value) {
    m_SoundState = value;
    Prefs::SetInt(key_SoundState, value);
}
void PlayerData::MusicState(int value) {
    m_MusicState = value;
    Prefs::SetInt(key_MusicState, value);
}
void PlayerData::VibrateState(int value) {
    m_VibrateState = value;
    Prefs::SetInt(key_VibrateState, value);
}
void PlayerData::RemoveAds(int value) {
    m_RemoveAds = value;
    Prefs::SetInt(key_RemoveAds, value);
}
void PlayerData::LosingVirginity(int value) {
    m_LosingVirginity = value;
    Prefs::SetInt(key_LosingVirginity, value);
}
void PlayerData::IdSkinCat(int value) {
    m_IdSkinCat = value;
    Prefs::SetInt(key_IdSkinCat, value);
}
void PlayerData::NumberUndo(int value) {
    m_NumUndo = value;
    Prefs::SetInt(key_NumberUndo, value);
}
void PlayerData::LevelWon(int value) {
    m_LevelWon = value;
    Prefs::SetInt(key_LevelWon, value);
}

int PlayerData::Load(const std::string& key, int defaultValue, int lo, int hi) {
    // A missing key is not written here; it stays absent until a setter runs.
    if (!Prefs::HasKey(key)) return defaultValue;
    int value = Prefs::GetInt(key, defaultValue);  // warns itself about a value that is no whole number
    if (value < lo || value > hi) {
        engine::Log::Warning("Preference \"" + key + "\" holds " + std::to_string(value) + ", outside " +
                             std::to_string(lo) + " to " + std::to_string(hi) + "; using " +
                             std::to_string(defaultValue));
        value = defaultValue;
    }
    // Repairs the store only when it disagrees with the value returned. A stored level of 0 gives
    // a warning, then 1 is written back, so the next start is silent.
    if (!Prefs::HoldsInt(key) || Prefs::GetInt(key, defaultValue) != value) Prefs::SetInt(key, value);
    return value;
}

void PlayerData::Awake() {
    // A store whose progress reads wrong (a level of 13.5, a list) is read from its last good
    // copy when that copy's progress is sound, before anything is written over the copy.
    Prefs::ReadLastGoodCopyFor({{key_CurrentLevel, 1, kMaxLevel}, {key_NumberUndo, 0, kMaxUndos},
                                {key_RemoveAds, INT_MIN, INT_MAX}});
    // The version of the first installation is kept through updates.
    if (!Prefs::HasKey(key_BundleVersion)) Prefs::SetString(key_BundleVersion, engine::Application::version());
    m_IdSkinCat = Load(key_IdSkinCat, 0, INT_MIN, INT_MAX);
    m_coin = Load(key_Coin, 0, INT_MIN, INT_MAX);
    m_CurrentLevel = Load(key_CurrentLevel, 1, 1, kMaxLevel);
    m_SoundState = Load(key_SoundState, 1, INT_MIN, INT_MAX);
    m_MusicState = Load(key_MusicState, 1, INT_MIN, INT_MAX);
    m_VibrateState = Load(key_VibrateState, 1, INT_MIN, INT_MAX);
    // Through the setter, so the key exists after every start.
    RemoveAds(Load(key_RemoveAds, 0, INT_MIN, INT_MAX));
    m_LosingVirginity = Load(key_LosingVirginity, 1, INT_MIN, INT_MAX);
    m_NumUndo = Load(key_NumberUndo, 2, 0, kMaxUndos);
    // The game was closed on the result screen of a won level: it goes on to the next one,
    // as the result screen's way on would have (without its interstitial).
    m_LevelWon = Load(key_LevelWon, 0, 0, kMaxLevel);
    if (m_LevelWon != 0) {
        if (m_LevelWon == m_CurrentLevel) {
            engine::Log::Info("Level " + std::to_string(m_LevelWon) + " was won when the game closed: on to level " +
                              std::to_string(m_LevelWon + 1));
            CurrentLevel(m_LevelWon + 1);
        }
        LevelWon(0);
    }
}
