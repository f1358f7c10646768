/*
 * Checks how font files are chosen and how opened fonts are shared. The sources given to a
 * FontLibrary decide the paths when it is constructed: an answer from fontconfig or from a
 * supplied match function is used if its files exist, otherwise the fixed fallback paths are. A
 * missing regular face makes construction throw, while a missing bold one is replaced by the
 * regular face with bold styling. Several tests need DejaVu Sans installed at the default fallback
 * paths.
 */
#include "engine/render/FontLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace anvil {
namespace {

TEST(FontLibraryTest, FindsDejaVuSansInBothWeights) {
    FontLibrary fonts;
    EXPECT_NE(fonts.RegularPath().find("DejaVuSans"), std::string::npos) << fonts.RegularPath();
    EXPECT_NE(fonts.BoldPath().find("Bold"), std::string::npos) << fonts.BoldPath();
    TTF_Font* regular = fonts.Font(24, false);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(fonts.Font(24, false), regular) << "a size is opened once";
    EXPECT_NE(fonts.Font(24, true), regular);
    // The allowance of 2 pixels covers rounding of the two heights.
    EXPECT_GE(TTF_FontHeight(fonts.Font(48, false)), 2 * TTF_FontHeight(regular) - 2) << "sizes are pixel sizes";
    // A size over the limit is clamped before the lookup, so both calls return the same opened
    // font.
    EXPECT_EQ(fonts.Font(100000, false), fonts.Font(FontLibrary::kMaxPixelSize, false));
}

TEST(FontLibraryTest, FallsBackToTheFixedPathAndSaysWhatToInstallWhenNothingIsThere) {
    FontSources fixedOnly;
    fixedOnly.askFontconfig = false;
    FontLibrary fromPath(fixedOnly);
    EXPECT_EQ(fromPath.RegularPath(), fixedOnly.regularFallback);

    FontSources nowhere;
    nowhere.askFontconfig = false;
    nowhere.regularFallback = "/nonexistent/DejaVuSans.ttf";
    nowhere.boldFallback = "/nonexistent/DejaVuSans-Bold.ttf";
    try {
        FontLibrary missing(nowhere);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The message has to give both the package to install and the path that was tried.
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << e.what();
    }
}

TEST(FontLibraryTest, TakesFontconfigsAnswerFromWhoeverAskedAndChecksItLikeItsOwn) {
    const FontSources defaults;
    struct Case {
        const char* what;
        DejaVuFiles answer;
        std::string regular, bold;
    };
    for (const Case& c : {
             Case{"both faces answered", {defaults.regularFallback, defaults.boldFallback}, defaults.regularFallback,
                  defaults.boldFallback},
             Case{"no bold face answered", {defaults.regularFallback, ""}, defaults.regularFallback, defaults.boldFallback},
             Case{"an answer naming no file", {"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, defaults.regularFallback,
                  defaults.boldFallback},
         }) {
        FontSources sources;
        int asked = 0;
        // Stands in for asking fontconfig and counts the calls.
        sources.match = [&] {
            ++asked;
            return c.answer;
        };
        FontLibrary fonts(sources);
        // One question must answer for both weights, even when the bold face is absent or the
        // files named do not exist.
        EXPECT_EQ(asked, 1) << c.what;
        EXPECT_EQ(fonts.RegularPath(), c.regular) << c.what;
        EXPECT_EQ(fonts.BoldPath(), c.bold) << c.what;
        EXPECT_NE(fonts.Font(30, true), nullptr) << c.what;
    }
}

// Both weights come from one file here but must be separate opened fonts, because the bold style
// is set on the font itself and would otherwise show in regular text too.
TEST(FontLibraryTest, MissingBoldFaceEmboldensTheRegularOne) {
    FontSources regularOnly;
    regularOnly.askFontconfig = false;
    regularOnly.boldFallback = "/nonexistent/bold.ttf";
    FontLibrary fonts(regularOnly);
    EXPECT_EQ(fonts.BoldPath(), fonts.RegularPath());
    EXPECT_EQ(TTF_GetFontStyle(fonts.Font(20, true)) & TTF_STYLE_BOLD, TTF_STYLE_BOLD);
    EXPECT_EQ(TTF_GetFontStyle(fonts.Font(20, false)) & TTF_STYLE_BOLD, 0);
}

}  // namespace
}  // namespace anvil
