/*
 * Creates the interface canvases, the money display and the area where a customer is tapped.
 * BuildInterface has to run first: BuildEconomy hangs its widgets on the canvas rectangle it
 * returns and gives the overlay rectangle to the customer controller. BuildEconomy makes the
 * labels and the popup container before the components that use them, joins them through plain
 * pointers, and returns pointers to the money handler, the customer controller and the tap button.
 */
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Visuals.h"
#include "game/economy/CurrencyPopup.h"
#include "game/economy/CustomerController.h"
#include "game/economy/MoneyHandler.h"
#include "game/economy/TapCircle.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"

namespace anvil::game {

InterfacePart BuildInterface(Scene& scene) {
    InterfacePart part;
    GameObject& canvas = scene.CreateObject("Interface");
    canvas.AddComponent<Canvas>();
    part.canvas = &canvas.AddComponent<UiRect>(UiRect::Stretched());
    // Tap circles go on their own canvas, above everything.
    GameObject& overlay = scene.CreateObject("TapOverlay");
    overlay.AddComponent<Canvas>().sortOrder = 10;
    part.overlay = &overlay.AddComponent<UiRect>(UiRect::Stretched());
    return part;
}

namespace {

GameObject& CurrencyPopupTemplate(Scene& scene, const GameContent& content) {
    GameObject& popup = scene.CreateTemplate("CurrencyPopup");
    popup.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{300, 56});
    Label& text = ui::AddLabel(popup, "", 40, palette::kGold, UiTextDraw::Centre, true);
    auto& animator = popup.AddComponent<Animator>(RequireController(content, "CurrencyPopup"));
    animator.SetAbsolutePosition(true);
    popup.AddComponent<CurrencyPopup>().currencyText = &text;
    return popup;
}

GameObject& TapCircleTemplate(Scene& scene, const GameContent& content) {
    GameObject& circle = scene.CreateTemplate("TapCircle");
    // The anchor is the parent's corner and the pivot the middle of the circle, so its position is
    // that of its own centre counted from that corner.
    circle.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{8, 8});
    Image& image = ui::AddImage(circle, {1, 0.95f, 0.8f, 0.85f}, 0, content.pictures.Find("circle"));
    // The overlay lies above the other widgets, so a circle that took rays would block the next
    // tap under it.
    image.raycastTarget = false;
    circle.AddComponent<TapCircle>();
    return circle;
}

}  // namespace

EconomyPart BuildEconomy(Scene& scene, const GameContent& content, const InterfacePart& ui, GameObject& smith) {
    EconomyPart part;
    GameObject* canvas = &ui.canvas->Object();

    // The customer's tap area, over the customer and the anvil.
    GameObject& tapArea = ui::Rect(scene, "CustomerTapArea", canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {60, 190}, .size = {520, 420}});
    // It grows with a taller screen, which shows more room above the craft panel.
    auto& tapRect = *tapArea.GetComponent<UiRect>();
    // From here the height follows the canvas: its height less top and bottom. On a canvas 1280
    // high that is 1280 - 190 - 670 = 420, the same as the size given above.
    tapRect.stretchHeight = true;
    tapRect.top = 190;
    tapRect.bottom = 670;
    // The vertical place now comes from top and bottom, so only the sideways offset of 60 is kept.
    tapArea.SetLocalPosition({60, 0, 0});
    // Alpha 0 keeps the area unseen, while the image still takes taps for the button; the top
    // bar's image gives that up.
    ui::AddImage(tapArea, {1, 1, 1, 0});
    part.customerTapArea = &ui::AddButton(tapArea);

    GameObject& topBar = ui::Rect(scene, "TopBar", canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {720, 150}});
    ui::AddImage(topBar, {0.05f, 0.03f, 0.02f, 0.55f}).raycastTarget = false;
    GameObject& coin = ui::Rect(scene, "Coin", &topBar, {.anchor = {0.5f, 0}, .pivot = {1, 0.5f}, .position = {-150, 54}, .size = {64, 64}});
    ui::AddImage(coin, {1, 1, 1, 1}, 0, content.pictures.Find("coin")).raycastTarget = false;
    // The coin ends at -150 and this begins at -140 with its pivot on the left, so a longer sum
    // grows to the right and never over the coin.
    GameObject& moneyText = ui::Rect(scene, "MoneyText", &topBar, {.anchor = {0.5f, 0}, .pivot = {0, 0.5f}, .position = {-140, 54}, .size = {360, 80}});
    Label& moneyLabel = ui::AddLabel(moneyText, "0", 64, palette::kGold, UiTextDraw::Left, true);
    GameObject& rateText = ui::Rect(scene, "RateText", &topBar, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}, .position = {0, 118}, .size = {400, 44}});
    Label& rateLabel = ui::AddLabel(rateText, "", 34, palette::kIncome, UiTextDraw::Centre, true);

    GameObject& popups = ui::Rect(scene, "CurrencyPopups", canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}, .position = {0, 330}, .size = {10, 10}});

    GameObject& moneyObject = scene.CreateObject("Money");
    auto& money = *(part.money = &moneyObject.AddComponent<MoneyHandler>());
    money.currencyPopupPrefab = &CurrencyPopupTemplate(scene, content);
    money.currencyPopupContainer = &popups;
    money.moneyCountText = &moneyLabel;
    money.moneyPerSecondText = &rateLabel;

    part.customer = &smith.AddComponent<CustomerController>();
    part.customer->tapCirclePrefab = &TapCircleTemplate(scene, content);
    part.customer->canvasTransform = ui.overlay;
    // The operation is named by text, so the string must match the name CustomerController offers.
    part.customerTapArea->BindOperation(*part.customer, "TapCustomer");
    return part;
}

}  // namespace anvil::game
