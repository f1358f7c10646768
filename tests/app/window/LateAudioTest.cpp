// Sound opened after the first frame: what was asked for before the device
// opened still plays once it is open, and everything after goes straight on.
#include "app/window/LateAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/NullAudioBackend.h"

namespace anvil::app {
namespace {

NullAudioBackend* opened = nullptr;

std::unique_ptr<AudioBackend> OpenNull(Log&) {
    auto backend = std::make_unique<NullAudioBackend>();
    opened = backend.get();
    return backend;
}

TEST(LateAudioTest, PlaysBeforeOpeningAreMadeOnceItOpens) {
    const AudioClip click{"click", 44100, {0.1f}}, song{"song", 44100, {0.2f}}, later{"later", 44100, {0.3f}};
    LateAudio audio(&OpenNull);
    EXPECT_TRUE(audio.HasOutput()) << "until it opens, output is expected, so sounds are prepared";
    audio.PlaySong(song, 0.4f);
    audio.PlayOneShot(click, 0.8f);
    audio.PlaySong(later, 0.5f);
    EXPECT_FALSE(audio.IsOpen());

    Log log;
    log.SetEcho(false);
    audio.SetClock(2.0);
    audio.Open(log);
    ASSERT_TRUE(audio.IsOpen());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->Plays().size(), 2u);
    EXPECT_EQ(opened->Plays()[0].clip, "later") << "only the last song asked for";
    EXPECT_EQ(opened->Plays()[0].kind, PlayKind::Song);
    EXPECT_EQ(opened->Plays()[1].clip, "click");
    EXPECT_FLOAT_EQ(opened->Plays()[1].volume, 0.8f);
    EXPECT_FALSE(audio.HasOutput()) << "now the device's own answer";

    audio.PlayOneShot(click, 1.0f);
    EXPECT_EQ(opened->Plays().size(), 3u);
}

}  // namespace
}  // namespace anvil::app
