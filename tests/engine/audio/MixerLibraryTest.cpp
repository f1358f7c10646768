/*
 * Checks that loading the mixer library fills in its table of functions, and that a failed load
 * explains itself. The first test needs the real library on the machine, since it loads by the
 * default name; the second asks for a file that should not exist and reads the error text.
 */
#include "engine/audio/MixerLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace anvil {
namespace {

TEST(MixerLibrary, LoadsEveryFunctionTheBackEndCalls) {
    const MixerLibrary mix = LoadMixerLibrary();
    // The entries have different function types, so they are cast to one pointer type and checked
    // in a single loop.
    for (const void* function :
         {reinterpret_cast<const void*>(mix.OpenAudio), reinterpret_cast<const void*>(mix.CloseAudio),
          reinterpret_cast<const void*>(mix.QuerySpec), reinterpret_cast<const void*>(mix.AllocateChannels),
          reinterpret_cast<const void*>(mix.ReserveChannels), reinterpret_cast<const void*>(mix.GroupChannels),
          reinterpret_cast<const void*>(mix.GroupAvailable), reinterpret_cast<const void*>(mix.GroupOldest),
          reinterpret_cast<const void*>(mix.HaltChannel), reinterpret_cast<const void*>(mix.Volume),
          reinterpret_cast<const void*>(mix.PlayChannel), reinterpret_cast<const void*>(mix.Playing),
          reinterpret_cast<const void*>(mix.GetChunk), reinterpret_cast<const void*>(mix.QuickLoadRaw),
          reinterpret_cast<const void*>(mix.FreeChunk)})
        EXPECT_NE(function, nullptr);
}

TEST(MixerLibrary, AMissingLibraryNamesTheFileAndThePackage) {
    try {
        LoadMixerLibrary("libSDL2_mixer-nonexistent.so.0");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("libSDL2_mixer-nonexistent.so.0"), std::string::npos) << what;
        EXPECT_NE(what.find("libsdl2-mixer-2.0-0"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace anvil
