#pragma once
// SDL2_mixer, loaded when the sound device is first opened instead of with
// the game: the library and the decoders it pulls in are a good part of what
// the dynamic loader does before the first frame, and the device only opens
// after it. Once loaded it stays loaded.
#include <SDL_mixer.h>

#include <string>

namespace anvil {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
};

inline constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

// Throws std::runtime_error naming the file, the loader's reason and the
// package to install when the library or one of its functions is missing.
MixerLibrary LoadMixerLibrary(const std::string& file = kMixerLibraryFile);

}  // namespace anvil
