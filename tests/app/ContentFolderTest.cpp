/*
 * Pins the order in which FindContentFolder chooses: the given option, then "content" beside the
 * binary, then "share/anvilheart" next to the binary's folder. Each test builds a small tree under
 * a temporary root, with "bin" standing for the binary's folder, and removes it afterwards.
 */
#include "app/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempPath.h"

namespace anvil::app {
namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::TempPath("content-folder", "");
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    // An empty JSON object is enough, as these tests look at where the file lies and not at what
    // it holds.
    void PutCraftFile(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "craft.json") << "{}";
    }
    std::string Bin() const { return (root_ / "bin").string(); }
    fs::path root_;
};

TEST_F(ContentFolderTest, TheBuildTreesFolderBesideTheBinaryComesFirst) {
    PutCraftFile(root_ / "bin" / "content");
    PutCraftFile(root_ / "share" / "anvilheart");
    EXPECT_EQ(FindContentFolder("", Bin()), (root_ / "bin" / "content").string());
}

TEST_F(ContentFolderTest, AnInstalledTreeIsFoundFromTheBinaryWhereverItWasCopied) {
    PutCraftFile(root_ / "share" / "anvilheart");
    EXPECT_EQ(FindContentFolder("", Bin()), (root_ / "share" / "anvilheart").string());
}

TEST_F(ContentFolderTest, TheOptionWinsAndNothingFoundNamesEveryPlaceTried) {
    PutCraftFile(root_ / "bin" / "content");
    // Nothing is created at this path, so the option is returned as given even while a usable
    // folder sits beside the binary.
    EXPECT_EQ(FindContentFolder("/elsewhere", Bin()), "/elsewhere");

    fs::remove_all(root_ / "bin" / "content");
    try {
        // Must throw; a normal return reaches FAIL.
        FindContentFolder("", Bin());
        FAIL() << "no content folder must stop the start";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // Takes the places from ContentCandidates itself, so a newly added place is checked in the
        // message too.
        for (const std::string& candidate : ContentCandidates(Bin()))
            EXPECT_NE(message.find(candidate), std::string::npos) << message;
        EXPECT_NE(message.find("--content"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace anvil::app
