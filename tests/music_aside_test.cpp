// The replay's music mixed on a thread of its own: however the frames are owed, once synced the
// player stands where mixing them in line leaves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/player.h"
#include "platform/virtual/music_aside.h"

namespace {

const std::filesystem::path kModule = std::filesystem::path(HUMPPA_DATA_DIR) / "humppa.xm";

std::vector<std::int16_t> Next(MusicPlayer& player, int frames) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
  player.Render(samples.data(), frames);
  return samples;
}

TEST(MusicAside, SyncedPlayerStandsWhereMixingInLineLeavesIt) {
  if (!std::filesystem::exists(kModule)) GTEST_SKIP() << "no module at " << kModule;
  struct Case {
    const char* what;
    std::vector<std::int64_t> owed;  // the shares owed one after another
    bool syncBetween;                // a sync after each share
  };
  const Case cases[] = {
      {"one share", {96000}, false},
      {"the shares of a tick's events, unsynced", std::vector<std::int64_t>(200, 685), false},
      {"odd shares, each synced", {1, 4095, 4097, 12345, 7}, true},
      {"nothing owed", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicPlayer inLine, aside;
    ASSERT_TRUE(inLine.Load(kModule.string()) && aside.Load(kModule.string()));
    inLine.Start(48000);
    aside.Start(48000);
    std::int64_t total = 0;
    MusicAside mixer;
    for (const std::int64_t frames : c.owed) {
      mixer.Owe(&aside, frames);
      if (c.syncBetween) mixer.Sync();
      total += frames;
    }
    mixer.Sync();
    while (total > 0) {
      const int n = static_cast<int>(std::min<std::int64_t>(total, 1000));
      Next(inLine, n);
      total -= n;
    }
    EXPECT_TRUE(Next(aside, 4800) == Next(inLine, 4800)) << "the next tenth of a second differs";
  }
}

}  // namespace
