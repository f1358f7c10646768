/*
 * Opens the mixer library at run time and fills a table of pointers to its functions. A missing
 * library or function throws with the loader's own reason, so a caller gets either a complete
 * table or none. The pointers stay good for the rest of the process, because the library is never
 * unloaded.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace anvil {

namespace {

std::runtime_error Unusable(const std::string& file, const char* reason) {
    return std::runtime_error("SDL2_mixer could not be loaded from " + file + " (" + (reason ? reason : "no reason given") +
                              "); install the Debian package libsdl2-mixer-2.0-0.");
}

template <typename Function>
void Find(void* library, const std::string& file, const char* name, Function& function) {
    // Clears any earlier error, so the dlerror() below can only tell of this lookup.
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) throw Unusable(file, dlerror());
    function = reinterpret_cast<Function>(symbol);
}

}  // namespace

MixerLibrary LoadMixerLibrary(const std::string& file) {
    // Never closed: the mixer's decoders keep state of their own for the
    // process's life.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) throw Unusable(file, dlerror());
    MixerLibrary mix;
    // The pointer types come from the mixer's header, so only these name strings must be matched
    // by hand.
    Find(library, file, "Mix_OpenAudio", mix.OpenAudio);
    Find(library, file, "Mix_CloseAudio", mix.CloseAudio);
    Find(library, file, "Mix_QuerySpec", mix.QuerySpec);
    Find(library, file, "Mix_AllocateChannels", mix.AllocateChannels);
    Find(library, file, "Mix_ReserveChannels", mix.ReserveChannels);
    Find(library, file, "Mix_GroupChannels", mix.GroupChannels);
    Find(library, file, "Mix_GroupAvailable", mix.GroupAvailable);
    Find(library, file, "Mix_GroupOldest", mix.GroupOldest);
    Find(library, file, "Mix_HaltChannel", mix.HaltChannel);
    Find(library, file, "Mix_Volume", mix.Volume);
    Find(library, file, "Mix_PlayChannel", mix.PlayChannel);
    Find(library, file, "Mix_Playing", mix.Playing);
    Find(library, file, "Mix_GetChunk", mix.GetChunk);
    Find(library, file, "Mix_QuickLoad_RAW", mix.QuickLoadRaw);
    Find(library, file, "Mix_FreeChunk", mix.FreeChunk);
    return mix;
}

}  // namespace anvil
