#pragma once
// The player's settings: sound effects and music volume, mute, frame rate,
// number notation, earnings while away and analytics. Each change is stored
// and applied at once; at creation the stored values are read and applied.
// Esc opens and closes the panel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Label;
class Image;
}  // namespace anvil

namespace anvil::game {

class SettingsManager : public ComponentOf<SettingsManager> {
public:
    static constexpr std::string_view kTypeName = "SettingsManager";
    static inline SettingsManager* settingsManager = nullptr;
    static constexpr auto kSlot = &SettingsManager::settingsManager;
    static constexpr int32_t kDefaultEffectsVolume = 100;
    static constexpr int32_t kDefaultMusicVolume = 100;
    static constexpr int32_t kVolumeSteps = 10;  // a slider's segments, 10 each

    int32_t effectsVolume = kDefaultEffectsVolume;  // 0..100
    int32_t musicVolume = kDefaultMusicVolume;
    bool muted = false;
    int32_t frameRate = 60;  // 30, 60, or 0 for the display's rate
    bool scientificNotation = false;
    bool awayEarningsOn = true;
    bool analyticsOn = true;
    bool isOpen = false;

    GameObject* panel = nullptr;
    std::vector<Image*> effectsSegments;
    std::vector<Image*> musicSegments;
    Label* effectsText = nullptr;
    Label* musicText = nullptr;
    Label* muteText = nullptr;
    std::vector<Image*> frameRateButtons;  // 30, 60, display
    Label* notationText = nullptr;
    Label* awayEarningsText = nullptr;
    Label* analyticsText = nullptr;
    Label* versionText = nullptr;

    void OpenSettings();
    void CloseSettings();
    void ToggleSettings();
    // A slider's segment n (1..10) sets the volume to 10 n.
    void SetEffectsVolume(int percent);
    void SetMusicVolume(int percent);
    void ToggleMute();
    void SetFrameRate(int rate);
    void ToggleNotation();
    void ToggleAwayEarnings();
    void ToggleAnalytics();

    // The resets, each behind a confirmation: AskReset(1) starts a new game
    // and keeps the settings, AskReset(2) deletes the whole store.
    static constexpr int32_t kResetProgress = 1;
    static constexpr int32_t kDeleteEverything = 2;
    int32_t pendingReset = 0;
    GameObject* resetConfirmPanel = nullptr;
    Label* resetConfirmText = nullptr;
    void AskReset(int kind);
    void ConfirmReset();
    void CancelReset();
    void ToggleSettingsPanel() { ToggleSettings(); }
    // Whole-store deletes: the store is emptied and the game starts as new.
    void DeletePrefs();
    void DeleteAllProgress();
    void RemovingOldEraProgress() {}

    void SaveData();
    void LoadData();
    // Sends the volumes to the sound, the notation to the labels, analytics on or off.
    void Apply();
    void RefreshView();

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<SettingsManager> b);

private:
    bool analyticsApplied_ = true;
};

}  // namespace anvil::game
