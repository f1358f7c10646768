/*
 * Builds three sound objects under one Audio root, for interface sounds, anvil hits and songs,
 * each with its own source and volume, and returns the components that hold the clip lists.
 */
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "game/presentation/QuietSFX.h"
#include "game/presentation/SFX.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"

namespace anvil::game {

namespace {
// Keeps the addresses of the clips, not copies, so content must outlive the components and its
// clip vectors must not be resized after this. Order carries over, so an index into the result
// matches the content list.
std::vector<const AudioClip*> Pointers(const std::vector<AudioClip>& clips) {
    std::vector<const AudioClip*> out;
    for (const AudioClip& c : clips) out.push_back(&c);
    return out;
}
}  // namespace

AudioPart BuildAudio(Scene& scene, const GameContent& content) {
    AudioPart part;
    GameObject& root = scene.CreateObject("Audio");

    GameObject& sfx = scene.CreateObject("SFX", &root);
    sfx.AddComponent<AudioSource>().volume = 0.8f;
    part.sfx = &sfx.AddComponent<SFX>();
    part.sfx->soundsList = Pointers(content.sounds.interfaceSounds);

    GameObject& quiet = scene.CreateObject("QuietSFX", &root);
    quiet.AddComponent<AudioSource>().volume = 0.45f;
    part.quietSfx = &quiet.AddComponent<QuietSFX>();
    part.quietSfx->soundsList = Pointers(content.sounds.anvilHits);

    GameObject& music = scene.CreateObject("Music", &root);
    auto& source = music.AddComponent<AudioSource>();
    source.volume = 0.35f;
    source.music = true;
    part.music = &music.AddComponent<MusicHandler>();
    part.music->songs = Pointers(content.sounds.songs);
    return part;
}

}  // namespace anvil::game
