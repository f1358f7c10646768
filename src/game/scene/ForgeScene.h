#pragma once
// The forge: the room, the money at the top, the customer, the craft panel.
// Each part's builder makes its objects and returns what it made; the
// references between parts are set in one place, WireForgeScene, once every
// part exists.
#include <cstddef>
#include <vector>

namespace anvil {
class Scene;
class GameObject;
class UiRect;
class Button;
class Camera;
class Animator;
class Label;
}  // namespace anvil

namespace anvil::game {

struct GameContent;
class SFX;
class QuietSFX;
class MusicHandler;
class MoneyHandler;
class CustomerController;
class CoefficientManager;
class CraftPanelItemsManager;
class PanelItem;
class WorkshopItem;
class WorkshopPanelItemsManager;
class EraController;
class SkinsManager;
class SceneObjectsOptimizeHandler;
// Panels, skills, the hub and the fighter.
class PanelsHandler;
class PanelsStortage;
class BottomButton;
class SkillController;
class LoadoutController;
class DungeonHubManager;
class PanelItemInHub;
class CameraWidth;
class FurnaceLightController;
class SDKImplement;
// The dungeon run.
class DungeonManager;
class DungeonBuilder;
class DungeonCharacter;
class DungeonRewardPanel;
// Boosters and dungeon upgrades.
class BoostersItemPanel;
class BoostersPanelItemsManager;
class DungeonPanelItem;
class DungeonPanelItemsManager;
class DungeonBoostersManager;

struct AudioPart {
    SFX* sfx = nullptr;
    QuietSFX* quietSfx = nullptr;
    MusicHandler* music = nullptr;
};

// One era's room around the work floor, hidden until its era is installed.
struct EraRoomPart {
    GameObject* root = nullptr;
    std::vector<GameObject*> workshopObjects;  // in the room file's order, hidden until bought
    GameObject* decoration = nullptr;          // the room's looks, by skin
    std::vector<GameObject*> decorationLooks;
    GameObject* dungeonDecoration = nullptr;   // the era's looks of the dungeon, by skin
    std::vector<GameObject*> dungeonLooks;
};

struct RoomPart {
    GameObject* root = nullptr;  // the work floor every era shares, and the era rooms
    GameObject* smith = nullptr;  // carries the customer's controller and the smith's animator
    GameObject* customer = nullptr;
    GameObject* swordOnAnvil = nullptr;
    GameObject* sparks = nullptr;
    Camera* camera = nullptr;
    GameObject* cameraTarget = nullptr;  // where the camera looks at rest
    std::vector<EraRoomPart> eraRooms;
    GameObject* dungeonRoom = nullptr;  // holds each era's dungeon decoration
};

struct InterfacePart {
    UiRect* canvas = nullptr;   // the interface
    UiRect* overlay = nullptr;  // above everything: tap circles
};

struct EconomyPart {
    MoneyHandler* money = nullptr;
    CustomerController* customer = nullptr;
    Button* customerTapArea = nullptr;
};

// Each era's panels go in its own container under the interface, hidden
// until the era is installed.
struct EraPanelsPart {
    std::vector<GameObject*> containers;
};

struct CraftPanelPart {
    std::vector<GameObject*> panels;  // by era
    CoefficientManager* coefficients = nullptr;
    CraftPanelItemsManager* list = nullptr;
    std::vector<Button*> multiplierButtons;
    std::vector<PanelItem*> rows;                 // every era's
    std::vector<std::vector<PanelItem*>> eraRows;
};

// One era's workshop panel, its rows and its transition panel.
struct WorkshopEraPart {
    GameObject* panel = nullptr;
    std::vector<WorkshopItem*> rows;
    std::vector<GameObject*> roomObjects;  // by row
    GameObject* transitionPanel = nullptr;
    Button* transitionButton = nullptr;
    const EraRoomPart* room = nullptr;
};

struct WorkshopPart {
    WorkshopPanelItemsManager* manager = nullptr;
    EraController* eras = nullptr;
    SkinsManager* skins = nullptr;
    SceneObjectsOptimizeHandler* views = nullptr;
    GameObject* appearParticles = nullptr;
    std::vector<WorkshopEraPart> eraParts;
    std::vector<PanelsStortage*> stortages;
};

// The fighter figure in its preview place, seen by the dungeon camera. The
// dungeon's run puts its fighter component on `root` and drives the camera.
struct FighterPart {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* weaponSlot = nullptr;  // the right hand: weapon looks hang here
    GameObject* armorSlot = nullptr;   // the torso: armour looks sit here
    std::vector<GameObject*> weaponLooks;
    std::vector<GameObject*> armorLooks;  // entry 0: the look worn without armour
    std::vector<GameObject*> looksByRow;  // by craft row, as content lists them; none for rows that are not equipment
    Animator* animator = nullptr;
    Camera* dungeonCamera = nullptr;
    GameObject* previewPlace = nullptr;  // where the fighter stands before a run
    GameObject* cameraPreviewPlace = nullptr;  // where the dungeon camera stands then
    GameObject* dungeonRoot = nullptr;   // parent of the dungeon's world objects
    GameObject* previewRoom = nullptr;   // the room of the preview, hidden during a run
};

// The bottom bar and the panels at their indexes: each era's workshop and
// craft panels at 0 and 1, the shared hub and skills panels at 2 and 3.
struct PanelsPart {
    PanelsHandler* handler = nullptr;
    GameObject* container = nullptr;  // the panels and the bottom bar
    std::vector<BottomButton*> bottomButtons;
    GameObject* bottomBar = nullptr;
};

struct SkillsPart {
    SkillController* controller = nullptr;
    GameObject* panel = nullptr;
};

struct HubPart {
    DungeonHubManager* hub = nullptr;
    LoadoutController* loadout = nullptr;
    GameObject* panel = nullptr;
    GameObject* loadoutObject = nullptr;
    GameObject* previewUI = nullptr;       // over the fighter's preview
    GameObject* barsGroup = nullptr;       // the dungeon's bars
    GameObject* enteringPanel = nullptr;   // overlay while entering a run
    Button* enterButton = nullptr;         // the hub's dungeon button
    Label* coolDownText = nullptr;
    std::vector<GameObject*> enterGroups;  // 0 open, 1 cooling down
    GameObject* armourTab = nullptr;       // hidden while the tutorial asks for a weapon
};

// The dungeon's world and its run interface; the fighter component goes on
// the fighter figure.
struct DungeonPart {
    DungeonManager* manager = nullptr;
    DungeonBuilder* builder = nullptr;
    DungeonCharacter* character = nullptr;
    DungeonRewardPanel* rewardPanel = nullptr;
    GameObject* camera = nullptr;
    GameObject* tapArea = nullptr;
    GameObject* bars = nullptr;
    GameObject* enteringPanel = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* firstPieces = nullptr;  // the floor behind the corridor's start, shown during a run
};

// The boosters panel (index 4), the dungeon-upgrade panel (index 5), their
// lists and the boosters with their halos around the fighter.
struct BoostersPart {
    GameObject* boostersPanel = nullptr;
    GameObject* upgradesPanel = nullptr;
    std::vector<BoostersItemPanel*> boosterRows;
    std::vector<std::vector<DungeonPanelItem*>> upgradeRowsByEra;
    BoostersPanelItemsManager* boosterList = nullptr;
    DungeonPanelItemsManager* upgradeList = nullptr;
    DungeonBoostersManager* manager = nullptr;
};

struct PresentationPart {
    CameraWidth* roomCameraFit = nullptr;
    FurnaceLightController* furnace = nullptr;
};

struct ServicesPart {
    SDKImplement* sdk = nullptr;
};

// Settings, earnings while away, save export and import.
class SettingsManager;
class SaveTransfer;
class AwayEarningsHandler;
struct SettingsPart {
    SettingsManager* settings = nullptr;
    SaveTransfer* transfer = nullptr;
    AwayEarningsHandler* away = nullptr;
    Button* gearButton = nullptr;
    GameObject* panel = nullptr;
    GameObject* awayPanel = nullptr;
};

// Resets, older saves' keys and the first-time tutorial.
class PrefsHandler;
class SaveSystem;
class FTUESystem;
struct TutorialPart {
    PrefsHandler* prefs = nullptr;
    SaveSystem* saveSystem = nullptr;
    FTUESystem* ftue = nullptr;
    Label* mainButtonText = nullptr;
};

struct ForgeScene {
    AudioPart audio;
    RoomPart room;
    InterfacePart ui;
    EconomyPart economy;
    EraPanelsPart eraPanels;
    CraftPanelPart craft;
    WorkshopPart workshop;
    FighterPart fighter;
    SkillsPart skills;
    HubPart hub;
    PanelsPart panels;
    PresentationPart presentation;
    ServicesPart services;
    DungeonPart dungeon;
    BoostersPart boosters;
    SettingsPart settings;
    TutorialPart tutorial;
};

// Builds the whole scene; the order of the parts is the order of creation.
ForgeScene BuildForgeScene(Scene& scene, const GameContent& content);

// The parts, each in its own file.
AudioPart BuildAudio(Scene& scene, const GameContent& content);
RoomPart BuildRoom(Scene& scene, const GameContent& content);
InterfacePart BuildInterface(Scene& scene);
// The customer's controller goes on the smith, whose clip events it hears.
EconomyPart BuildEconomy(Scene& scene, const GameContent& content, const InterfacePart& ui, GameObject& smith);
EraPanelsPart BuildEraPanels(Scene& scene, const GameContent& content, const InterfacePart& ui);
// The workshop panels come first in each era's container, the craft panels over them.
WorkshopPart BuildWorkshop(Scene& scene, const GameContent& content, const EraPanelsPart& eraPanels, const RoomPart& room);
CraftPanelPart BuildCraftPanel(Scene& scene, const GameContent& content, const EraPanelsPart& eraPanels);
FighterPart BuildFighter(Scene& scene, const GameContent& content);
SkillsPart BuildSkillsPanel(Scene& scene, const GameContent& content, const InterfacePart& ui);
HubPart BuildHub(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighter);
// The bottom bar; the craft panel, the hub and the skills panel take their indexes.
PanelsPart BuildPanels(Scene& scene, const GameContent& content, const InterfacePart& ui, const EraPanelsPart& eraPanels,
                       const WorkshopPart& workshop, const CraftPanelPart& craft, const HubPart& hub, const SkillsPart& skills,
                       const BoostersPart& boosters);
BoostersPart BuildBoosterPanels(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighter);
// Camera fitting, the furnace's flicker and sparks, window sounds.
PresentationPart BuildPresentation(Scene& scene, const GameContent& content, const RoomPart& room, const CraftPanelPart& craft);
// The start of the social and analytics services.
ServicesPart BuildServices(Scene& scene);
// Fits a camera to the screen as content/presentation.json says for its object's name.
CameraWidth& FitCamera(Camera& camera, const GameContent& content);

DungeonPart BuildDungeon(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighter);
// Made after every manager it installs an era into.
EraController& BuildEraController(Scene& scene, WorkshopPart& workshop);

// The gear button, the settings panel, and the panels of earnings while away
// and of an import waiting for the player's yes, above the rest.
SettingsPart BuildSettings(Scene& scene, const InterfacePart& ui);

// Made last, so its creation finds every era's rows loaded and installed.
TutorialPart BuildTutorial(Scene& scene, const GameContent& content, const InterfacePart& ui);
void WireTutorial(const ForgeScene& forge);

// What the parts know of each other: sounds on controls, the customer's
// animators and sparks, each era's record and the lists the era controller installs.
void WireForgeScene(const ForgeScene& forge);
// The era part of the wiring, in Eras.cpp.
void WireEras(const ForgeScene& forge);
// The dungeon's part of the wiring: the way in, the preview, the reward's close.
void WireDungeon(const ForgeScene& forge);

}  // namespace anvil::game
