/*
 * Builds the settings window, its gear button, the two confirm dialogs and the away-earnings
 * window, and binds their buttons to SettingsManager, SaveTransfer and AwayEarningsHandler. The
 * managers are created before the interface because each binding needs the object it calls. In
 * return they are handed pointers to the labels, images and panels they work with, so several
 * labels begin empty here. Buttons name their operations as strings, which must match the names
 * the managers go by. Positions are laid out by hand, with y measured down from the top of the
 * box.
 */
#include <string>

#include "game/persistence/AwayEarningsHandler.h"
#include "game/persistence/SaveTransfer.h"
#include "game/persistence/StoreBackupHandler.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"
#include "game/settings/SettingsManager.h"

namespace anvil::game {

namespace {
using namespace palette;

constexpr float kPanelWidth = 660;
// Left margin shared by the rows. The widest ones are 590, so they end at 626 of the 660 and leave
// about the same margin on the right.
constexpr float kLeft = 36;

// The label is 12 narrower than the button, so place must carry a size. Pass label to get the
// written text back when it will change later; null means the caller has no use for it.
Button& ButtonIn(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, const std::string& text,
                 Color back = kButton, Color ink = kButtonText, float fontSize = 28, Label** label = nullptr) {
    GameObject& o = ui::Rect(scene, std::move(name), &parent, place);
    ui::AddImage(o, back, 14);
    Button& button = ui::AddButton(o);
    Label& written = TextIn(scene, o, "Text", {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .size = {place.size.x - 12, place.size.y}},
                            fontSize, ink, UiTextDraw::Centre, true, text);
    if (label) *label = &written;
    return button;
}

// The pivot is at half height, so y is the middle of the row; a heading and a control given the
// same y line up whatever their heights.
void Heading(Scene& scene, GameObject& panel, std::string name, float y, const std::string& text) {
    TextIn(scene, panel, std::move(name), {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, y}, .size = {330, 48}}, 30, kText,
           UiTextDraw::Left, false, text);
}

// Ten segments; tapping the n-th sets 10 n percent.
std::vector<Image*> Slider(Scene& scene, GameObject& panel, SettingsManager& settings, std::string name, float y,
                           std::string_view operation, Label*& valueText) {
    GameObject& track = ui::Rect(scene, std::move(name), &panel, {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, y}, .size = {480, 52}});
    std::vector<Image*> segments;
    for (int i = 0; i < SettingsManager::kVolumeSteps; ++i) {
        // Segments are 42 wide at a pitch of 48, so ten fill the 480 of the track with gaps of 6.
        // Another number of steps needs another pitch or track width.
        GameObject& step = ui::Rect(scene, "Step" + std::to_string(i + 1), &track,
                                    {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {i * 48.0f, 0}, .size = {42, 44}});
        segments.push_back(&ui::AddImage(step, kBarBack, 8));
        // With ten steps the fourth segment sends 4 * 10 = 40, and the lowest sends 10, so silence
        // is not on the slider. The division is in whole numbers, so the step count has to divide
        // 100: eight steps would give 12 each and end at 96.
        ui::AddButton(step).BindOperation(settings, operation, (i + 1) * (100 / SettingsManager::kVolumeSteps));
    }
    // Starts 16 past the end of the track, and is handed back through the reference so that the
    // manager can write the value.
    valueText = &TextIn(scene, panel, track.Name() + "Value", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 496, y}, .size = {110, 48}},
                        28, kGold, UiTextDraw::Left, true);
    return segments;
}

// The button is bound to nothing here, so a tap beside a dialog does nothing unless the caller
// adds an operation, as the away panel does.
GameObject& Backdrop(Scene& scene, GameObject& canvas, std::string name) {
    GameObject& back = ui::Fill(scene, std::move(name), &canvas);
    ui::AddImage(back, kBlur);
    ui::AddButton(back);  // takes the taps meant for what lies under it
    return back;
}

GameObject& BuildAwayPanel(Scene& scene, GameObject& canvas, AwayEarningsHandler& away) {
    GameObject& back = Backdrop(scene, canvas, "AwayEarningsPanel");
    // Tapping outside the box takes the earnings just as the button does. This relies on Backdrop
    // having put a Button on the object.
    back.GetComponent<Button>()->BindOperation(away, "TakeEarnings");
    GameObject& box = ui::Rect(scene, "Box", &back, {.size = {600, 440}});
    ui::AddImage(box, kPanel, 28);
    TextIn(scene, box, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 36}, .size = {560, 60}}, 40, kGold,
           UiTextDraw::Centre, true, "While you were away");
    // Time and amount are made without text, and the handler gets their labels to fill in.
    away.timeText = &TextIn(scene, box, "Time", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 112}, .size = {560, 44}}, 28,
                            kTextDim, UiTextDraw::Centre);
    TextIn(scene, box, "Said", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 160}, .size = {560, 40}}, 26, kTextDim,
           UiTextDraw::Centre, false, "the forge kept working and earned");
    away.amountText = &TextIn(scene, box, "Amount", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 210}, .size = {560, 80}}, 60,
                              kIncome, UiTextDraw::Centre, true);
    ButtonIn(scene, box, "TakeButton", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -36}, .size = {320, 84}}, "Take it", kButton,
             kButtonText, 34)
        .BindOperation(away, "TakeEarnings");
    return back;
}

// Asks before an import replaces the save. Both answers go to the transfer: ConfirmImport or
// CancelImport. The summary label starts empty and is handed over as summaryText.
GameObject& BuildConfirmPanel(Scene& scene, GameObject& canvas, SaveTransfer& transfer) {
    GameObject& back = Backdrop(scene, canvas, "ImportConfirmPanel");
    GameObject& box = ui::Rect(scene, "Box", &back, {.size = {620, 480}});
    ui::AddImage(box, kPanel, 28);
    TextIn(scene, box, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 32}, .size = {580, 56}}, 36, kGold,
           UiTextDraw::Centre, true, "Replace your save?");
    transfer.summaryText = &TextIn(scene, box, "Summary", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 104}, .size = {560, 140}},
                                   28, kText, UiTextDraw::Centre);
    TextIn(scene, box, "Note", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 250}, .size = {560, 70}}, 24, kTextDim,
           UiTextDraw::Centre, false, "Your current save is kept as a backup first.");
    // The two buttons meet at the box's middle with opposite pivots, 10 to either side: 270 + 20 +
    // 270 = 560, leaving 30 at each edge of the 620.
    ButtonIn(scene, box, "ReplaceButton", {.anchor = {0.5f, 1}, .pivot = {1, 1}, .position = {-10, -36}, .size = {270, 84}}, "Replace")
        .BindOperation(transfer, "ConfirmImport");
    ButtonIn(scene, box, "CancelButton", {.anchor = {0.5f, 1}, .pivot = {0, 1}, .position = {10, -36}, .size = {270, 84}}, "Keep mine", kRow, kText)
        .BindOperation(transfer, "CancelImport");
    return back;
}

// One dialog serves both resets, so its text is left empty for the manager to set. It is switched
// off before it is returned.
GameObject& BuildResetConfirmPanel(Scene& scene, GameObject& canvas, SettingsManager& settings) {
    GameObject& back = Backdrop(scene, canvas, "ResetConfirmPanel");
    GameObject& box = ui::Rect(scene, "Box", &back, {.size = {620, 420}});
    ui::AddImage(box, kPanel, 28);
    TextIn(scene, box, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 32}, .size = {580, 56}}, 36, kGold,
           UiTextDraw::Centre, true, "Are you sure?");
    settings.resetConfirmText = &TextIn(scene, box, "Text", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 104}, .size = {560, 170}}, 28,
                                        kText, UiTextDraw::Centre);
    ButtonIn(scene, box, "YesButton", {.anchor = {0.5f, 1}, .pivot = {1, 1}, .position = {-10, -36}, .size = {270, 84}}, "Yes")
        .BindOperation(settings, "ConfirmReset");
    ButtonIn(scene, box, "NoButton", {.anchor = {0.5f, 1}, .pivot = {0, 1}, .position = {10, -36}, .size = {270, 84}}, "Keep playing", kRow, kText)
        .BindOperation(settings, "CancelReset");
    back.SetActive(false);
    return back;
}

}  // namespace

SettingsPart BuildSettings(Scene& scene, const InterfacePart& ui) {
    SettingsPart part;
    GameObject& canvas = ui.canvas->Object();
    GameObject& managers = scene.CreateObject("SettingsManagers");
    // The three managers share one object and come first, since the bindings below refer to them.
    SettingsManager& settings = *(part.settings = &managers.AddComponent<SettingsManager>());
    SaveTransfer& transfer = *(part.transfer = &managers.AddComponent<SaveTransfer>());
    managers.AddComponent<StoreBackupHandler>();

    // Created before the settings backdrop, so it comes earlier among the canvas's children. Its
    // text is the Unicode gear sign, which the font has to contain.
    part.gearButton = &ButtonIn(scene, canvas, "SettingsButton", {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-18, 18}, .size = {84, 84}},
                                "\u2699", kRow, kGold, 54);
    part.gearButton->BindOperation(settings, "OpenSettings");

    GameObject& back = *(part.panel = &Backdrop(scene, canvas, "SettingsPanel"));
    settings.panel = &back;
    GameObject& box = ui::Rect(scene, "Box", &back, {.size = {kPanelWidth, 1160}});
    ui::AddImage(box, kPanel, 28);
    TextIn(scene, box, "Title", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, 56}, .size = {400, 64}}, 44, kGold,
           UiTextDraw::Left, true, "Settings");
    ButtonIn(scene, box, "CloseButton", {.anchor = {1, 0}, .pivot = {1, 0.5f}, .position = {-28, 56}, .size = {150, 68}}, "Close", kRow, kText)
        .BindOperation(settings, "CloseSettings");

    Heading(scene, box, "EffectsHeading", 132, "Sound effects");
    settings.effectsSegments = Slider(scene, box, settings, "EffectsSlider", 182, "SetEffectsVolume", settings.effectsText);
    Heading(scene, box, "MusicHeading", 250, "Music");
    settings.musicSegments = Slider(scene, box, settings, "MusicSlider", 300, "SetMusicVolume", settings.musicText);
    // The caption is left empty and its label goes to muteText, as it depends on whether sound is
    // muted.
    ButtonIn(scene, box, "MuteButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, 376}, .size = {260, 64}}, "", kRow, kText, 28,
             &settings.muteText)
        .BindOperation(settings, "ToggleMute");

    Heading(scene, box, "FrameRateHeading", 460, "Frame rate");
    // The number is what SetFrameRate receives and the text is both the caption and the end of the
    // object's name; Display sends 0.
    const std::pair<int, const char*> rates[] = {{30, "30"}, {60, "60"}, {0, "Display"}};
    for (int i = 0; i < 3; ++i) {
        // The buttons start at 286, 410 and 534 and are 114 wide, so the last ends at 648, inside
        // the box's 660. The longer word Display gets the smaller font to fit.
        Button& rate = ButtonIn(scene, box, std::string("FrameRate") + rates[i].second,
                                {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 250.0f + i * 124.0f, 460}, .size = {114, 60}},
                                rates[i].second, kRow, kText, i == 2 ? 24 : 28);
        rate.BindOperation(settings, "SetFrameRate", rates[i].first);
        // Images are kept in the order of rates, so index 2 is Display. ButtonIn puts the image on
        // the button's own object, which is why it is found there.
        settings.frameRateButtons.push_back(rate.Object().GetComponent<Image>());
    }

    // One on-off row: name is the stem for the object names, heading the words shown, operation
    // what the tap calls, and text the manager's field that will receive the button's label.
    struct Toggle {
        const char* name;
        const char* heading;
        const char* operation;
        Label** text;
    };
    const Toggle toggles[] = {{"Notation", "Numbers", "ToggleNotation", &settings.notationText},
                              {"AwayEarnings", "Earnings while away", "ToggleAwayEarnings", &settings.awayEarningsText},
                              {"Analytics", "Analytics", "ToggleAnalytics", &settings.analyticsText}};
    for (int i = 0; i < 3; ++i) {
        // Rows fall at 544, 624 and 704. A fourth would be at 784 and run into the save heading at
        // 800, so the lower part would have to move down.
        const float y = 544 + i * 80.0f;
        TextIn(scene, box, std::string(toggles[i].name) + "Heading", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, y}, .size = {400, 48}},
               28, kText, UiTextDraw::Left, false, toggles[i].heading);
        ButtonIn(scene, box, std::string(toggles[i].name) + "Button",
                 {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 436, y}, .size = {152, 60}}, "", kRow, kText, 28, toggles[i].text)
            .BindOperation(settings, toggles[i].operation);
    }

    Heading(scene, box, "SaveHeading", 800, "Your save");
    ButtonIn(scene, box, "ExportButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, 858}, .size = {190, 64}}, "Export", kButton,
             kButtonText, 26)
        .BindOperation(transfer, "Export");
    ButtonIn(scene, box, "ImportClipboardButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 200, 858}, .size = {190, 64}},
             "Paste save", kButton, kButtonText, 26)
        .BindOperation(transfer, "ImportFromClipboard");
    ButtonIn(scene, box, "ImportFileButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 400, 858}, .size = {190, 64}},
             "Load file", kButton, kButtonText, 26)
        .BindOperation(transfer, "ImportFromFile");
    // Opens with a hint on how exporting works; the transfer holds the label, so the same place
    // can show its messages.
    transfer.messageText = &TextIn(scene, box, "SaveMessage", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {kLeft, 900}, .size = {590, 96}}, 24,
                                   kTextDim, UiTextDraw::Left, false,
                                   "Export copies your whole save as one line of text; paste it or load the file on another machine.");
    // The resets, each asking first.
    ButtonIn(scene, box, "NewGameButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft, 1040}, .size = {290, 64}}, "New game", kRow,
             kText, 26)
        .BindOperation(settings, "AskReset", SettingsManager::kResetProgress);
    // The constant passed to AskReset tells the two resets apart. The deed itself is bound to the
    // dialog's Yes button, not to this one.
    ButtonIn(scene, box, "DeleteAllButton", {.anchor = {0, 0}, .pivot = {0, 0.5f}, .position = {kLeft + 300, 1040}, .size = {290, 64}},
             "Delete everything", kRow, kText, 26)
        .BindOperation(settings, "AskReset", SettingsManager::kDeleteEverything);
    settings.versionText = &TextIn(scene, box, "Version", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -24}, .size = {560, 36}}, 22,
                                   kTextDim, UiTextDraw::Centre);

    // Both dialogs are children of the canvas, not of the settings panel, and are made after it,
    // so they follow it among the canvas's children and do not depend on its being active.
    transfer.confirmPanel = &BuildConfirmPanel(scene, canvas, transfer);
    settings.resetConfirmPanel = &BuildResetConfirmPanel(scene, canvas, settings);
    GameObject& awayObject = scene.CreateObject("AwayEarnings");
    AwayEarningsHandler& away = *(part.away = &awayObject.AddComponent<AwayEarningsHandler>());
    // The right-hand side runs first: building the panel gives the handler its two labels, then
    // the same panel is stored in the part and in the handler.
    away.panel = part.awayPanel = &BuildAwayPanel(scene, canvas, away);
    return part;
}

}  // namespace anvil::game
