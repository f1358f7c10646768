/*
 * Holds the player's settings, keeps them in the preference store and passes them on to audio,
 * analytics and the settings panel. OnCreate loads, applies and shows them; after that, the
 * setters go through Changed, which makes the change, saves, applies and refreshes. Frame rate,
 * notation and away earnings are only stored and shown here, as Apply does not use them. A reset
 * from the panel takes two steps, AskReset and ConfirmReset, with pendingReset carrying the choice
 * between them.
 */
#include "game/settings/SettingsManager.h"

#include "game/persistence/SaveSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/persistence/KeyTable.h"
#include "game/scene/Palette.h"

namespace anvil::game {

namespace {

// Applied both to stored values and to new ones: 250 becomes 100 and -5 becomes 0.
int32_t ClampVolume(int32_t percent) { return std::clamp(percent, 0, 100); }

std::string OnOff(bool on) { return on ? "On" : "Off"; }

// Mute changes the colour of the lit segments but not their number, so the volume that will return
// stays visible. A null segment is skipped but still counts as a step.
void PaintSegments(const std::vector<Image*>& segments, int32_t volume, bool muted) {
    for (size_t i = 0; i < segments.size(); ++i) {
        // A segment lights only when its whole step is reached. With five steps of 20, a volume of
        // 50 lights the segments for 20 and 40. The division is in integers, so the number of
        // steps should divide 100 evenly.
        const bool lit = static_cast<int32_t>(i + 1) * (100 / SettingsManager::kVolumeSteps) <= volume;
        Color color = lit ? palette::kBarFill : palette::kBarBack;
        if (lit && muted) color = {0.55f, 0.50f, 0.45f, 1};
        if (segments[i]) segments[i]->color = color;
    }
}

}  // namespace

// Loading comes first because Apply and RefreshView read the members, not the store.
void SettingsManager::OnCreate() {
    LoadData();
    Apply();
    if (panel) panel->SetActive(false);
    if (versionText) versionText->text = std::string("Anvilheart ") + ANVIL_VERSION;
    RefreshView();
}

void SettingsManager::OnFrame() {
    if (const Input* input = GetScene().GetServices().input; input && input->KeyDown("Escape")) ToggleSettings();
}

void SettingsManager::LoadData() {
    PreferenceStore* store = GetScene().Store();
    // Without a store the members keep the values they already have.
    if (!store) return;
    effectsVolume = ClampVolume(store->GetInt(std::string(keys::kEffectsVolume), kDefaultEffectsVolume));
    musicVolume = ClampVolume(store->GetInt(std::string(keys::kMusicVolume), kDefaultMusicVolume));
    muted = IntToBool(store->GetInt(std::string(keys::kMuted)));
    const int32_t rate = store->GetInt(std::string(keys::kFrameRate), 60);
    // An unknown stored rate falls back to 60, so 45 becomes 60. A stored 0 is valid and means the
    // display's own rate.
    frameRate = rate == 30 || rate == 0 ? rate : 60;
    scientificNotation = store->GetInt(std::string(keys::kNotation)) == 1;
    awayEarningsOn = IntToBool(store->GetInt(std::string(keys::kAwayEarningsOn), 1));
    analyticsOn = IntToBool(store->GetInt(std::string(keys::kAnalyticsOn), 1));
    // Marks the loaded value as already applied, so the Apply in OnCreate sees no change and
    // leaves the start of analytics to SDKImplement's first frame.
    analyticsApplied_ = analyticsOn;
}

// Writes all the settings, whichever one changed. A new setting needs a line here and one in
// LoadData under the same key.
void SettingsManager::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetInt(std::string(keys::kEffectsVolume), effectsVolume);
    store->SetInt(std::string(keys::kMusicVolume), musicVolume);
    store->SetInt(std::string(keys::kMuted), BoolToInt(muted));
    store->SetInt(std::string(keys::kFrameRate), frameRate);
    store->SetInt(std::string(keys::kNotation), scientificNotation ? 1 : 0);
    store->SetInt(std::string(keys::kAwayEarningsOn), BoolToInt(awayEarningsOn));
    store->SetInt(std::string(keys::kAnalyticsOn), BoolToInt(analyticsOn));
}

void SettingsManager::Apply() {
    if (AudioBackend* audio = GetScene().GetServices().audio) {
        // Mute sends 0 to the mixer but leaves the stored percentages alone, so a volume of 70
        // comes back as 0.7 when the sound is switched on again.
        const float effects = muted ? 0.0f : static_cast<float>(effectsVolume) / 100.0f;
        const float music = muted ? 0.0f : static_cast<float>(musicVolume) / 100.0f;
        audio->SetMix({effects, music});
    }
    // At start the services' own start reads the setting; a change later switches at once.
    if (AnalyticsService* analytics = GetScene().GetServices().analytics; analytics && analyticsOn != analyticsApplied_) {
        // Noted before the attempt, so a failed start is not repeated each time some other setting
        // changes. Switching analytics off and on again does try once more.
        analyticsApplied_ = analyticsOn;
        if (!analyticsOn) {
            analytics->Stop();
            GetScene().GetLog().Write("Analytics switched off in the settings: nothing more is recorded");
        } else if (std::string error; !analytics->Initialise(error)) {
            GetScene().GetLog().Write("Analytics failed to start: " + error);
        } else {
            GetScene().GetLog().Write("Analytics switched on in the settings");
        }
    }
}

// Only reads the settings. Each widget is optional, and a null one is skipped.
void SettingsManager::RefreshView() {
    PaintSegments(effectsSegments, effectsVolume, muted);
    PaintSegments(musicSegments, musicVolume, muted);
    if (effectsText) effectsText->text = muted ? "Muted" : std::to_string(effectsVolume) + "%";
    if (musicText) musicText->text = muted ? "Muted" : std::to_string(musicVolume) + "%";
    if (muteText) muteText->text = muted ? "Sound off" : "Sound on";
    // Must keep the order of frameRateButtons: the button at index i is highlighted when rates[i]
    // is the current rate.
    const int32_t rates[] = {30, 60, 0};
    for (size_t i = 0; i < frameRateButtons.size() && i < 3; ++i)
        if (frameRateButtons[i]) frameRateButtons[i]->color = rates[i] == frameRate ? palette::kButton : palette::kRow;
    // A sample of the chosen style, the same number written both ways, not a figure from the game.
    if (notationText) notationText->text = scientificNotation ? "1.23e15" : "1.23Q";
    if (awayEarningsText) awayEarningsText->text = OnOff(awayEarningsOn);
    if (analyticsText) analyticsText->text = OnOff(analyticsOn);
}

// The open state is kept even without a panel object, so ToggleSettings goes on alternating.
void SettingsManager::OpenSettings() {
    isOpen = true;
    if (panel) panel->SetActive(true);
    RefreshView();
}

void SettingsManager::CloseSettings() {
    isOpen = false;
    if (panel) panel->SetActive(false);
}

void SettingsManager::ToggleSettings() {
    if (isOpen) CloseSettings();
    else OpenSettings();
}

namespace {
// Runs the change at once, so the setters' lambdas may safely capture their locals by reference.
// Old and new values are not compared: setting the same value again still writes the store.
template <class Change>
void Changed(SettingsManager& settings, Change change) {
    change();
    settings.SaveData();
    settings.Apply();
    settings.RefreshView();
}
}  // namespace

// A value out of range is clamped, not refused: 130 is stored as 100.
void SettingsManager::SetEffectsVolume(int percent) {
    Changed(*this, [&] { effectsVolume = ClampVolume(percent); });
}

void SettingsManager::SetMusicVolume(int percent) {
    Changed(*this, [&] { musicVolume = ClampVolume(percent); });
}

void SettingsManager::ToggleMute() {
    Changed(*this, [&] { muted = !muted; });
}

void SettingsManager::SetFrameRate(int rate) {
    // An unknown rate is refused here and the current one kept, with nothing saved, whereas
    // LoadData replaces it with 60.
    if (rate != 30 && rate != 60 && rate != 0) {
        GetScene().GetLog().Write("Frame rate " + std::to_string(rate) + " is not 30, 60 or 0 (the display's); kept " +
                                  std::to_string(frameRate));
        return;
    }
    Changed(*this, [&] { frameRate = rate; });
}

void SettingsManager::ToggleNotation() {
    Changed(*this, [&] { scientificNotation = !scientificNotation; });
}

void SettingsManager::ToggleAwayEarnings() {
    Changed(*this, [&] { awayEarningsOn = !awayEarningsOn; });
}

// The Apply inside Changed then sees that the value differs from analyticsApplied_ and stops or
// starts the service.
void SettingsManager::ToggleAnalytics() {
    Changed(*this, [&] { analyticsOn = !analyticsOn; });
}

// Only records the choice and asks; nothing is deleted yet. An unknown kind leaves an earlier
// question standing, while a valid one replaces it.
void SettingsManager::AskReset(int kind) {
    if (kind != kResetProgress && kind != kDeleteEverything) {
        GetScene().GetLog().Write("No reset numbered " + std::to_string(kind));
        return;
    }
    pendingReset = kind;
    if (resetConfirmText)
        resetConfirmText->text = kind == kResetProgress
                                     ? "Start a new game? Money, rows, room, skills and the dungeon go; the tutorial starts again. Your settings stay."
                                     : "Delete everything? The whole save, settings included, is gone for good.";
    if (resetConfirmPanel) resetConfirmPanel->SetActive(true);
}

// Zero means that no reset is waiting.
void SettingsManager::CancelReset() {
    pendingReset = 0;
    if (resetConfirmPanel) resetConfirmPanel->SetActive(false);
}

void SettingsManager::ConfirmReset() {
    // Copied first, because CancelReset sets pendingReset to 0. Clearing it before acting also
    // means that a second confirmation finds nothing to do; with 0, neither branch runs.
    const int32_t kind = pendingReset;
    CancelReset();
    if (kind == kResetProgress) {
        CloseSettings();
        if (SaveSystem::saveSystem) SaveSystem::saveSystem->RemoveAllData();
    } else if (kind == kDeleteEverything) {
        DeleteAllProgress();
    }
}

// Acts at once, without the question that AskReset puts. DeleteAllProgress does the same and also
// writes a log line.
void SettingsManager::DeletePrefs() { DeleteStoreAndRestart(GetScene()); }

void SettingsManager::DeleteAllProgress() {
    GetScene().GetLog().Write("Delete All");
    DeleteStoreAndRestart(GetScene());
}

// Publishes fields and operations under text names. The lists of widgets are read-only here, while
// the single widget pointers can be set.
void SettingsManager::Bind(Binder<SettingsManager> b) {
    b.Field("effectsVolume", &SettingsManager::effectsVolume);
    b.Field("musicVolume", &SettingsManager::musicVolume);
    b.Field("muted", &SettingsManager::muted);
    b.Field("frameRate", &SettingsManager::frameRate);
    b.Field("scientificNotation", &SettingsManager::scientificNotation);
    b.Field("awayEarningsOn", &SettingsManager::awayEarningsOn);
    b.Field("analyticsOn", &SettingsManager::analyticsOn);
    b.Field("isOpen", &SettingsManager::isOpen);
    b.Field("panel", &SettingsManager::panel);
    b.ReadOnly("effectsSegments", &SettingsManager::effectsSegments);
    b.ReadOnly("musicSegments", &SettingsManager::musicSegments);
    b.Field("effectsText", &SettingsManager::effectsText);
    b.Field("musicText", &SettingsManager::musicText);
    b.Field("muteText", &SettingsManager::muteText);
    b.ReadOnly("frameRateButtons", &SettingsManager::frameRateButtons);
    b.Field("notationText", &SettingsManager::notationText);
    b.Field("awayEarningsText", &SettingsManager::awayEarningsText);
    b.Field("analyticsText", &SettingsManager::analyticsText);
    b.Field("versionText", &SettingsManager::versionText);
    b.Field("pendingReset", &SettingsManager::pendingReset);
    b.Field("resetConfirmPanel", &SettingsManager::resetConfirmPanel);
    b.Field("resetConfirmText", &SettingsManager::resetConfirmText);
    // Buttons bind to operations by these names, so a name changed here must also be changed
    // wherever it is bound; the compiler will not notice a mismatch.
    b.Op("AskReset", &SettingsManager::AskReset);
    b.Op("ConfirmReset", &SettingsManager::ConfirmReset);
    b.Op("CancelReset", &SettingsManager::CancelReset);
    b.Op("ToggleSettingsPanel", &SettingsManager::ToggleSettingsPanel);
    b.Op("DeletePrefs", &SettingsManager::DeletePrefs);
    b.Op("DeleteAllProgress", &SettingsManager::DeleteAllProgress);
    b.Op("RemovingOldEraProgress", &SettingsManager::RemovingOldEraProgress);
    b.Op("OpenSettings", &SettingsManager::OpenSettings);
    b.Op("CloseSettings", &SettingsManager::CloseSettings);
    b.Op("ToggleSettings", &SettingsManager::ToggleSettings);
    b.Op("SetEffectsVolume", &SettingsManager::SetEffectsVolume);
    b.Op("SetMusicVolume", &SettingsManager::SetMusicVolume);
    b.Op("ToggleMute", &SettingsManager::ToggleMute);
    b.Op("SetFrameRate", &SettingsManager::SetFrameRate);
    b.Op("ToggleNotation", &SettingsManager::ToggleNotation);
    b.Op("ToggleAwayEarnings", &SettingsManager::ToggleAwayEarnings);
    b.Op("ToggleAnalytics", &SettingsManager::ToggleAnalytics);
}

}  // namespace anvil::game
