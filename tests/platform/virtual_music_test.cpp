// The virtual machine's music without an output that takes it: the module is not read as
// time passes, only its position moves, yet it stands exactly where a run with a WAV open has
// it, the way a seek hands it to a real audio device; and a player put at a position plays on
// as one that played up to there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/virtual/recording.h"
#include "platform/virtual/virtual.h"

namespace {

constexpr std::int64_t kSecond = kClockUnitsPerSecond;
constexpr std::int64_t kAudioFrame = kClockUnitsPerSecond / kAudioRate;

// Takes the sound as a frontend does, and drops it.
struct SoundTaker : VirtualBackend::Observer {
  bool TakesSound() const override { return true; }
};

// One machine with its own player, and the recording of `outputs` or the sound taken by
// `taker` when given.
struct MusicRun {
  VirtualBackend vm;
  Recording recording;
  Music music;
  explicit MusicRun(const Recording::Options& outputs, VirtualBackend::Observer* taker = nullptr) {
    EXPECT_TRUE(recording.Open(outputs));
    vm.Attach(recording);
    if (taker) vm.Attach(*taker);
    EXPECT_TRUE(music.Load(std::string(HUMPPA_DATA_DIR) + "/humppa.xm"));
    vm.StartSound(&music);
  }
  // The next frames the player mixes, from where it stands.
  std::vector<std::int16_t> Next(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    music.Render(samples.data(), frames);
    return samples;
  }
};

struct Case {
  const char* name;
  std::function<void(MusicRun&)> steps;  // done alike on the run with a WAV and the one without
};

TEST(VirtualMusic, ABareRunBroughtUpToTheMomentPlaysOnAsOneWithAWav) {
  const Case cases[] = {
      {"one long stretch", [](MusicRun& r) { r.vm.Work(10 * kSecond); }},
      {"refresh by refresh", [](MusicRun& r) { for (int i = 0; i < 700; i++) r.vm.Idle(); }},
      {"stretches that split audio frames",
       [](MusicRun& r) {
         for (const std::int64_t units : {std::int64_t{1}, std::int64_t{7}, 4095 * kAudioFrame + 3, kSecond / 3, kAudioFrame - 1})
           r.vm.Work(units);
       }},
      {"stopped and started again",
       [](MusicRun& r) {
         r.vm.Work(2 * kSecond);
         r.vm.StopSound();
         r.vm.Work(kSecond);
         r.vm.StartSound(&r.music);
         r.vm.Work(kSecond + 11);
       }},
  };
  for (const auto& c : cases) {
    Recording::Options toWav, none;
    toWav.wavPath = ::testing::TempDir() + "virtual_music.wav";
    SoundTaker frontend;
    MusicRun recorded(toWav), handedOn(none, &frontend), bare(none), jumped(none);
    for (MusicRun* run : {&recorded, &handedOn, &bare}) c.steps(*run);
    EXPECT_EQ(bare.music.Position(), recorded.music.Position()) << c.name;
    jumped.music.Resume(recorded.music.Position());
    const std::vector<std::int16_t> next = recorded.Next(9600);
    EXPECT_EQ(handedOn.Next(9600), next) << c.name;
    EXPECT_EQ(bare.Next(9600), next) << c.name;
    EXPECT_EQ(jumped.Next(9600), next) << c.name << ": put at the position";
    for (MusicRun* run : {&recorded, &handedOn, &bare, &jumped}) run->vm.Finish(0);
  }
}

}  // namespace
