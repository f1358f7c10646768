/*
 * Works out the window's area in whole points and moves it to and from the preference store.
 * ChoosePlacement passes an asked or remembered area through KeepInside, and falls back on
 * FitPortrait when it has neither. LoadPlacement yields either a complete placement or none.
 */
#include "app/window/Placement.h"

#include <algorithm>

#include "engine/store/PreferenceStore.h"

namespace anvil::app {

namespace {
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullscreen = "WindowFullscreen";
}  // namespace

Area FitPortrait(const Area& usable, int mostWidth) {
    // With 1920x1040 usable at 0,0 and a bound of 540, the height allows 585, the bound cuts it to
    // 540, and the result is 540x960 at 690,40.
    int width = std::min(usable.width, usable.height * 9 / 16);
    if (mostWidth > 0) width = std::min(width, mostWidth);
    const int height = width * 16 / 9;
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

Area KeepInside(const Area& remembered, const Area& usable) {
    Area area = remembered;
    area.width = std::clamp(area.width, 1, std::max(1, usable.width));
    area.height = std::clamp(area.height, 1, std::max(1, usable.height));
    // The size is cut first because the furthest position depends on it: a 540 wide window at x
    // 1800 on a 1920 wide area moves back to 1380.
    area.x = std::clamp(area.x, usable.x, usable.x + usable.width - area.width);
    area.y = std::clamp(area.y, usable.y, usable.y + usable.height - area.height);
    return area;
}

Placement ChoosePlacement(const Area& usable, const std::optional<Placement>& remembered, int askedWidth,
                          int askedHeight) {
    if (askedWidth > 0 && askedHeight > 0) {
        const Area centred{usable.x + (usable.width - askedWidth) / 2, usable.y + (usable.height - askedHeight) / 2,
                           askedWidth, askedHeight};
        return {KeepInside(centred, usable), false};
    }
    if (remembered) return {KeepInside(remembered->area, usable), remembered->fullscreen};
    return {FitPortrait(usable, kFirstWidth), false};
}

std::optional<Placement> LoadPlacement(const PreferenceStore& store) {
    // One missing or mistyped key rejects the whole placement, so stored values are never mixed
    // with defaults.
    for (const char* key : {kX, kY, kWidth, kHeight, kFullscreen})
        if (store.KindOf(key) != PreferenceStore::Kind::Int) return std::nullopt;
    Placement placement;
    placement.area = {store.GetInt(kX), store.GetInt(kY), store.GetInt(kWidth), store.GetInt(kHeight)};
    placement.fullscreen = store.GetInt(kFullscreen) == 1;
    if (placement.area.width <= 0 || placement.area.height <= 0) return std::nullopt;
    return placement;
}

void SavePlacement(PreferenceStore& store, const Placement& placement) {
    store.SetInt(kX, placement.area.x);
    store.SetInt(kY, placement.area.y);
    store.SetInt(kWidth, placement.area.width);
    store.SetInt(kHeight, placement.area.height);
    store.SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
}

}  // namespace anvil::app
