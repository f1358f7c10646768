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
class CameraWidth;
class FurnaceLightController;
class SDKImplement;

struct AudioPart {
    SFX* sfx = nullptr;
    QuietSFX* quietSfx = nullptr;
    MusicHandler* music = nullptr;
};

struct RoomPart {
    GameObject* root = nullptr;
    GameObject* smith = nullptr;  // carries the customer's controller and the smith's animator
    GameObject* customer = nullptr;
    GameObject* swordOnAnvil = nullptr;
    GameObject* sparks = nullptr;
    Camera* camera = nullptr;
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

struct CraftPanelPart {
    GameObject* panel = nullptr;
    CoefficientManager* coefficients = nullptr;
    CraftPanelItemsManager* list = nullptr;
    Button* multiplierButton = nullptr;
    std::vector<PanelItem*> rows;
};

struct PresentationPart {
    CameraWidth* roomCameraFit = nullptr;
    FurnaceLightController* furnace = nullptr;
};

struct ServicesPart {
    SDKImplement* sdk = nullptr;
};

struct ForgeScene {
    AudioPart audio;
    RoomPart room;
    InterfacePart ui;
    EconomyPart economy;
    CraftPanelPart craft;
    PresentationPart presentation;
    ServicesPart services;
};

// Builds the whole scene; the order of the parts is the order of creation.
ForgeScene BuildForgeScene(Scene& scene, const GameContent& content);

// The parts, each in its own file.
AudioPart BuildAudio(Scene& scene, const GameContent& content);
RoomPart BuildRoom(Scene& scene, const GameContent& content, size_t roomIndex);
InterfacePart BuildInterface(Scene& scene);
// The customer's controller goes on the smith, whose clip events it hears.
EconomyPart BuildEconomy(Scene& scene, const GameContent& content, const InterfacePart& ui, GameObject& smith);
CraftPanelPart BuildCraftPanel(Scene& scene, const GameContent& content, const InterfacePart& ui);
// Camera fitting, the furnace's flicker and sparks, window sounds.
PresentationPart BuildPresentation(Scene& scene, const GameContent& content, const RoomPart& room, const CraftPanelPart& craft);
// The start of the social and analytics services.
ServicesPart BuildServices(Scene& scene);
// Fits a camera to the screen as content/presentation.json says for its object's name.
CameraWidth& FitCamera(Camera& camera, const GameContent& content);

// What the parts know of each other: sounds on controls, the customer's
// animators and sparks.
void WireForgeScene(const ForgeScene& forge);

}  // namespace anvil::game
