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
class PanelsStortage;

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
    GameObject* dungeonRoom = nullptr;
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
    // Over the era's panels, until the bottom bar: brings the workshop or the craft panel to the front.
    GameObject* tabs = nullptr;
    Button* panelToggle = nullptr;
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

struct ForgeScene {
    AudioPart audio;
    RoomPart room;
    InterfacePart ui;
    EconomyPart economy;
    EraPanelsPart eraPanels;
    CraftPanelPart craft;
    WorkshopPart workshop;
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

// What the parts know of each other: sounds on controls, the customer's
// animators and sparks, each era's record and the lists the era controller installs.
void WireForgeScene(const ForgeScene& forge);
// The era part of the wiring, in Eras.cpp.
void WireEras(const ForgeScene& forge);

}  // namespace anvil::game
