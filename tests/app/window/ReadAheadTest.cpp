/*
 * Checks that ReadAhead runs its reader under a thread-local C locale and delivers the result, or
 * the exception, through get().
 */
#include "app/window/ReadAhead.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace anvil::app {
namespace {

TEST(ReadAhead, ReadsOnAThreadInTheCLocaleAndHandsBackTheResultOrTheError) {
    struct Seen {
        bool ownLocale;
        std::string decimalPoint;
        double parsed;
    };
    // uselocale with a zero argument only asks which locale is in force. The decimal point matters
    // because strtod follows the locale and could stop at "1" under a comma locale.
    const Seen seen = ReadAhead([] {
                          return Seen{uselocale(static_cast<locale_t>(0)) != LC_GLOBAL_LOCALE,
                                      std::localeconv()->decimal_point, std::strtod("1.5", nullptr)};
                      }).get();
    EXPECT_TRUE(seen.ownLocale) << "a switch of the process's locale would reach the reader";
    EXPECT_EQ(seen.decimalPoint, ".");
    EXPECT_EQ(seen.parsed, 1.5);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE) << "the caller's thread is left as it was";

    // The exception surfaces at get(), not at the call that starts the reader.
    auto failing = ReadAhead([]() -> int { throw std::runtime_error("content/craft.json: no such file"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

}  // namespace
}  // namespace anvil::app
