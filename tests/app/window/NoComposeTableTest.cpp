/*
 * Checks that NoComposeTable sets its environment variable for its own lifetime and leaves a value
 * that was already there untouched.
 */
#include "app/window/NoComposeTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace anvil::app {
namespace {

// Keeps an unset variable apart from one set to an empty string.
std::optional<std::string> Named() {
    const char* value = std::getenv(NoComposeTable::kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(NoComposeTable, NamesAnEmptyTableOnlyWhileItLivesAndLeavesThePlayersOwnAlone) {
    // The environment belongs to the whole process, so the value found here is put back at the
    // end.
    const std::optional<std::string> before = Named();
    unsetenv(NoComposeTable::kVariable);
    {
        NoComposeTable none;
        EXPECT_EQ(Named(), "/dev/null");
    }
    EXPECT_EQ(Named(), std::nullopt);

    setenv(NoComposeTable::kVariable, "/home/player/.XCompose", 1);
    {
        NoComposeTable none;
        EXPECT_EQ(Named(), "/home/player/.XCompose");
    }
    EXPECT_EQ(Named(), "/home/player/.XCompose");

    if (before) setenv(NoComposeTable::kVariable, before->c_str(), 1);
    else unsetenv(NoComposeTable::kVariable);
}

}  // namespace
}  // namespace anvil::app
