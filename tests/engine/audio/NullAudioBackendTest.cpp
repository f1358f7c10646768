/*
 * Checks the audio back end that makes no sound and keeps a record of what it was asked to play. A
 * play is stamped with the time last given to SetClock, so the tests set the clock before they
 * play. The record is bounded while the count of plays goes on growing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

namespace anvil {
namespace {

// 441 samples at 44100 a second make a clip of 10 ms.
AudioClip Clip(std::string name) { return AudioClip{std::move(name), 44100, std::vector<float>(441, 0.1f)}; }

TEST(NullAudioBackend, RecordsEveryPlayInOrderWithKindVolumeAndTime) {
    const AudioClip buy = Clip("buy");
    const AudioClip song = Clip("song");
    NullAudioBackend backend;
    backend.SetClock(1.5);
    backend.PlayOneShot(buy, 0.8f);
    backend.PlayOneShot(buy, 0.8f);  // same frame: both kept, they overlap
    backend.SetClock(2.0);
    backend.PlaySong(song, 0.4f);

    const auto& plays = backend.Plays();
    ASSERT_EQ(plays.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plays[i].clip, "buy");
        EXPECT_EQ(plays[i].kind, PlayKind::OneShot);
        EXPECT_FLOAT_EQ(plays[i].volume, 0.8f);
        EXPECT_DOUBLE_EQ(plays[i].atSeconds, 1.5);
    }
    EXPECT_EQ(plays[2].clip, "song");
    EXPECT_EQ(plays[2].kind, PlayKind::Song);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.4f);
    EXPECT_DOUBLE_EQ(plays[2].atSeconds, 2.0);
    EXPECT_FALSE(backend.HasOutput());

    EXPECT_EQ(backend.PlayCount(), 3u);

    backend.ClearPlays();
    EXPECT_TRUE(backend.Plays().empty());
    EXPECT_EQ(backend.PlayCount(), 0u);
}

// A game left open plays without end; only the most recent plays are kept.
TEST(NullAudioBackend, KeepsABoundedRecentHistory) {
    const AudioClip tick = Clip("tick");
    const AudioClip last = Clip("last");
    NullAudioBackend backend;
    // Three times the bound plus five, so the record overflows more than once and does not end on
    // a multiple of the bound.
    const std::size_t total = 3 * NullAudioBackend::kKeptPlays + 5;
    for (std::size_t i = 0; i + 1 < total; ++i) {
        backend.SetClock(static_cast<double>(i));
        backend.PlayOneShot(tick, 1.0f);
    }
    backend.SetClock(static_cast<double>(total - 1));
    backend.PlaySong(last, 1.0f);

    EXPECT_EQ(backend.PlayCount(), total);
    ASSERT_EQ(backend.Plays().size(), NullAudioBackend::kKeptPlays);
    // Play number i is stamped i, so the last one has total - 1 and the oldest still kept has
    // total - kKeptPlays.
    EXPECT_DOUBLE_EQ(backend.Plays().front().atSeconds, static_cast<double>(total - NullAudioBackend::kKeptPlays));
    EXPECT_EQ(backend.Plays().back().clip, "last");
    EXPECT_EQ(backend.Plays().back().kind, PlayKind::Song);
}

}  // namespace
}  // namespace anvil
