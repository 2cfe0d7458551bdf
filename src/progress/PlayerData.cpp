#include "progress/PlayerData.h"

using engine::Prefs;

void PlayerData::Coin(int value) {
    m_coin = value;
    Prefs::SetInt(key_Coin, value);
}
void PlayerData::CurrentLevel(int value) {
    m_CurrentLevel = value;
    Prefs::SetInt(key_CurrentLevel, value);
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

void PlayerData::Awake() {
    // The version of the first installation is kept through updates.
    if (!Prefs::HasKey(key_BundleVersion)) Prefs::SetString(key_BundleVersion, engine::Application::version());
    m_IdSkinCat = Prefs::GetInt(key_IdSkinCat, 0);
    m_coin = Prefs::GetInt(key_Coin, 0);
    m_CurrentLevel = Prefs::GetInt(key_CurrentLevel, 1);
    m_SoundState = Prefs::GetInt(key_SoundState, 1);
    m_MusicState = Prefs::GetInt(key_MusicState, 1);
    m_VibrateState = Prefs::GetInt(key_VibrateState, 1);
    // Through the setter, so the key exists after every start.
    RemoveAds(Prefs::GetInt(key_RemoveAds, 0));
    m_LosingVirginity = Prefs::GetInt(key_LosingVirginity, 1);
    m_NumUndo = Prefs::GetInt(key_NumberUndo, 2);
}
