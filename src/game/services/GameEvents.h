#pragma once
// The one way the game records an event for analytics. Names in use:
//   "start"          the game started (or the scene restarted)
//   "purchase"       a craft purchase: row, levels, price
//   "row_completed"  a craft row fully bought: row
// and for the parts still to come: "run_won", "run_lost" (level),
// "era_reached" (era), "tutorial_step" (step).
#include <string_view>

#include <nlohmann/json.hpp>

namespace anvil {
class Component;
}

namespace anvil::game {

namespace events {
inline constexpr std::string_view kStart = "start";
inline constexpr std::string_view kPurchase = "purchase";
inline constexpr std::string_view kRowCompleted = "row_completed";
inline constexpr std::string_view kRunWon = "run_won";
inline constexpr std::string_view kRunLost = "run_lost";
inline constexpr std::string_view kEraReached = "era_reached";
inline constexpr std::string_view kTutorialStep = "tutorial_step";
}  // namespace events

// Records `event` with `fields` (a JSON object of plain numbers and words,
// nothing about the player) through the scene's analytics service; nothing
// when analytics are off or did not start.
void ReportEvent(const Component& from, std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

}  // namespace anvil::game
