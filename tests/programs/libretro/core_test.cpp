// The RetroArch core through a frontend of our own and through RetroArch itself: its pictures
// and sound are the runner's, its save states go on exactly as the unbroken run (in another
// core and another process too), damaged ones are refused, its keys end scenes as the runner's
// scripted keys do, and it loads again in the same process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend.h"
#include "scratch_and_retroarch.h"
#include "platform/data_path.h"
#include "platform/libretro/state.h"
#include "platform/virtual/timeline.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "show/show.h"
#include "tests/support/resident_memory.h"
#include "tests/support/run_command.h"

namespace {

const std::string kCore = HUMPPA_CORE;
const std::string kRunner = HUMPPA_RUNNER;
const std::string kData = HUMPPA_DATA_DIR;
const std::string kPlay = HUMPPA_PLAY;

// The ticks a core's save state has counted: the state's snapshot restored on a machine of this
// process.
int TicksOfState(const std::vector<unsigned char>& state) {
  StateRead read;
  const std::string why = ReadState(state.data(), state.size(), read);
  EXPECT_EQ(why, "");
  if (!why.empty()) return -1;
  const SequenceCalls& calls = read.sequence == 1 ? reel::kCalls : show::kCalls;
  SetDataFolder(kData);
  VirtualBackend vm;
  UseBackend(&vm);
  calls.reset();
  const std::string refused = Timeline(calls).Restore(vm, read.snapshot, read.length);
  EXPECT_EQ(refused, "");
  const int ticks = refused.empty() ? vm.Ticks() : -1;
  calls.reset();
  UseBackend(nullptr);
  return ticks;
}

// A scratch folder of its own for a case, named after it, ending in a slash.
std::string Scratch(const std::string& name) { return ::Scratch("libretro_", name) + "/"; }

// The md5 of every picture in a raw file of 320 x 240 RGB pictures, in order.
std::vector<std::string> RawMd5s(const std::string& raw, const char* size = "320x240") {
  const CommandResult run = RunCommand("ffmpeg -v error -f rawvideo -pix_fmt rgb24 -s " + std::string(size) +
                                       " -i '" + raw + "' -f framemd5 -");
  std::vector<std::string> md5s;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') md5s.push_back(line.substr(line.rfind(' ') + 1));
  return md5s;
}

// The runner's recording of a run: the picture shown at every refresh (as md5 of 320 x 240
// RGB, from its lossless video at scale 1) and its sound file.
struct Recording {
  std::vector<std::pair<long, std::string>> pictures;  // (refresh from, md5)
  std::string wav;

  std::string ShownAt(long refresh) const {
    std::string shown;
    for (const auto& [at, md5] : pictures)
      if (at <= refresh) shown = md5;
    return shown;
  }
};

Recording Record(const std::string& name, const std::string& options) {
  const std::string dir = Scratch("rec_" + name);
  Recording r;
  const CommandResult run = RunCommand(kRunner + " --data '" + kData + "' " + options +
                                       " --codec h264rgb --scale 1 --video '" + dir + "v.mkv' --wav '" + dir +
                                       "s.wav' >/dev/null");
  EXPECT_EQ(run.status, 0) << name << ": " << run.out;
  for (const auto& [refresh, md5] : DecodedPictures(dir + "v.mkv", 70)) r.pictures.emplace_back(refresh, md5);
  r.wav = ReadFile(dir + "s.wav");
  return r;
}

// The md5s of the core's pictures at `refreshes`, as the runner's video would show them.
std::vector<std::string> CorePictures(Frontend& f, const std::vector<long>& refreshes, const std::string& name) {
  const std::string raw = Scratch("core_" + name) + "pictures.rgb";
  {
    std::ofstream out(raw, std::ios::binary);
    for (long r : refreshes) {
      f.RunTo(r);
      const auto rgb = f.PictureAsVideo();
      out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
  }
  return RawMd5s(raw);
}

// Compares the core's sound with the sound file's first samples.
void ExpectSameSound(const std::vector<std::int16_t>& sound, const std::string& wav, const std::string& name) {
  ASSERT_GT(wav.size(), 44u) << name;
  const std::size_t bytes = sound.size() * 2;
  ASSERT_LE(bytes, wav.size() - 44) << name << ": the core gave more sound than the runner's whole run";
  ASSERT_GT(bytes, 0u) << name;
  EXPECT_EQ(std::memcmp(sound.data(), wav.data() + 44, bytes), 0) << name << ": the sound differs";
}

// Refreshes at which the picture is compared: the text tunnel, the start picture and every
// scene of the show; the reel's title card, its three parts and its end card.
const struct SequenceCase {
  const char* sequence;
  const char* runnerOption;
  std::vector<long> refreshes;
} kSequences[] = {
    {"show", "", {1, 2, 35, 140, 350, 700, 1200, 1900, 2600, 3300, 4000, 4700, 5400, 6100, 6800, 7300}},
    {"reel", "--reel", {1, 70, 300, 800, 1100, 1500, 1900, 2300, 2700, 3000, 3200}},
};

TEST(LibretroCore, PicturesAndSoundAreTheRunners) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  for (const auto& c : kSequences) {
    const Recording recording = Record(c.sequence, c.runnerOption);
    Frontend f;
    ASSERT_TRUE(f.Load(kCore, c.sequence)) << f.Error();
    const auto md5s = CorePictures(f, c.refreshes, c.sequence);
    ASSERT_EQ(md5s.size(), c.refreshes.size()) << c.sequence;
    for (std::size_t i = 0; i < md5s.size(); i++)
      EXPECT_EQ(md5s[i], recording.ShownAt(c.refreshes[i])) << c.sequence << ", refresh " << c.refreshes[i];
    // Refresh n's sound is what the runner mixed up to that refresh: 48000/70 frames a refresh.
    EXPECT_EQ(static_cast<long>(f.Sound().size() / 2), f.Runs() * 48000 / 70) << c.sequence;
    ExpectSameSound(f.Sound(), recording.wav, c.sequence);
  }
}

// A state saved at refresh k and loaded later (or in a core loaded anew) goes on exactly as the
// unbroken run went on, keys given before k and after it included, a key given just before the
// save (due at the next tick) too, and at a refresh whose moment is also a tick's (every 35th
// refresh of the show: the tick comes with the next frame).
TEST(LibretroCore, LoadedStateGoesOnAsTheUnbrokenRun) {
  const struct {
    const char* name;
    const char* sequence;
    long keyAt;       // a space pressed before this refresh; 0: none
    long saveAt;
    long laterKeyAt;  // a space pressed after the save, the same in both runs; 0: none
    long frames;
    bool anewCore;    // the state is loaded into a core unloaded and loaded again
  } cases[] = {
      {"show in the tunnel", "show", 0, 200, 0, 150, false},
      {"show after a key", "show", 900, 1000, 0, 300, false},
      {"show with a key after the save", "show", 0, 1500, 1600, 300, false},
      {"reel in the lamp", "reel", 0, 900, 0, 200, false},
      {"show in a core loaded anew", "show", 1200, 2500, 0, 200, true},
      {"show with a key due at the save", "show", 1201, 1200, 0, 300, false},
      {"show at a refresh on a tick, a key due", "show", 1051, 1050, 0, 300, true},
      {"reel with a key due at the save", "reel", 701, 700, 0, 300, true},
      {"show late in the credits", "show", 0, 7000, 0, 200, true},
  };
  for (const auto& c : cases) {
    Frontend f;
    ASSERT_TRUE(f.Load(kCore, c.sequence)) << f.Error();
    if (c.keyAt) {
      f.RunTo(c.keyAt - 1);
      f.PressKey(RETROK_SPACE);
    }
    f.RunTo(c.saveAt);
    const auto state = f.Save();
    ASSERT_FALSE(state.empty()) << c.name;
    auto follow = [&] {
      std::vector<std::vector<unsigned char>> pictures;
      const std::size_t soundFrom = f.Sound().size();
      for (long i = 1; i <= c.frames; i++) {
        if (c.laterKeyAt && f.Runs() + 1 == c.laterKeyAt) f.PressKey(RETROK_SPACE);
        f.Run();
        pictures.push_back(f.PictureRgb());
      }
      return std::make_pair(pictures, std::vector<std::int16_t>(f.Sound().begin() + soundFrom, f.Sound().end()));
    };
    const auto unbroken = follow();
    f.RunTo(c.saveAt + c.frames + 100);
    if (c.anewCore) {
      ASSERT_TRUE(f.Load(kCore, c.sequence)) << f.Error();
    }
    ASSERT_TRUE(f.Restore(state, c.saveAt)) << c.name;
    const auto restored = follow();
    ASSERT_EQ(restored.first.size(), unbroken.first.size()) << c.name;
    for (std::size_t i = 0; i < unbroken.first.size(); i++)
      ASSERT_TRUE(restored.first[i] == unbroken.first[i]) << c.name << ": refresh " << c.saveAt + 1 + static_cast<long>(i);
    EXPECT_TRUE(restored.second == unbroken.second) << c.name << ": the sound differs";
  }
}

// A key through the keyboard callback, or a RetroPad button, ends the running scene at the tick
// it was put into the keyboard buffer: the runner given that key at that tick shows the same.
TEST(LibretroCore, KeysEndScenesAsTheRunnersKeysDo) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const struct {
    const char* name;
    const char* sequence;
    const char* runnerOption;
    long pressAt;
    int keycode;   // a RETROK_ key, or -1 with a button
    int button;
    const char* keyName;
  } cases[] = {
      {"space in the start picture", "show", "", 500, RETROK_SPACE, -1, "space"},
      {"enter in the first scene", "show", "", 1400, RETROK_RETURN, -1, "enter"},
      {"RetroPad B in a later scene", "show", "", 2800, -1, RETRO_DEVICE_ID_JOYPAD_B, "space"},
      {"Start in the reel's lamp", "reel", "--reel", 800, -1, RETRO_DEVICE_ID_JOYPAD_START, "space"},
  };
  for (const auto& c : cases) {
    Frontend f;
    ASSERT_TRUE(f.Load(kCore, c.sequence)) << f.Error();
    f.RunTo(c.pressAt - 1);
    // A key given now goes in at the next tick the run sees.
    const int tick = TicksOfState(f.Save()) + 1;
    ASSERT_GT(tick, 0) << c.name;
    if (c.keycode >= 0)
      f.PressKey(static_cast<unsigned>(c.keycode));
    else
      f.PressButton(static_cast<unsigned>(c.button));
    f.Run();
    // The runner's run ends with an Esc 250 ticks (729 refreshes) after the key.
    const std::vector<long> after = {c.pressAt + 20, c.pressAt + 200, c.pressAt + 600};
    const auto md5s = CorePictures(f, after, c.name);
    const Recording recording = Record(c.name, std::string(c.runnerOption) + " --keys " + std::to_string(tick) + ":" +
                                                   c.keyName + "," + std::to_string(tick + 250) + ":esc");
    ASSERT_EQ(md5s.size(), after.size()) << c.name;
    for (std::size_t i = 0; i < after.size(); i++)
      EXPECT_EQ(md5s[i], recording.ShownAt(after[i])) << c.name << ", refresh " << after[i];
    // And the key did end something: without it the run shows another picture by then.
    Frontend keyless;
    ASSERT_TRUE(keyless.Load(kCore, c.sequence)) << keyless.Error();
    EXPECT_NE(CorePictures(keyless, {after.back()}, std::string(c.name) + " keyless").at(0), md5s.back()) << c.name;
  }
}

// Esc (or Select) ends the show, and the core asks the frontend to shut down instead of exiting.
TEST(LibretroCore, EscEndsTheRunThroughShutdown) {
  const struct {
    const char* name;
    int keycode;
    int button;
  } cases[] = {{"Esc on the keyboard", RETROK_ESCAPE, -1}, {"Select on the RetroPad", -1, RETRO_DEVICE_ID_JOYPAD_SELECT}};
  for (const auto& c : cases) {
    Frontend f;
    ASSERT_TRUE(f.Load(kCore)) << f.Error();
    f.RunTo(1500);
    if (c.keycode >= 0)
      f.PressKey(static_cast<unsigned>(c.keycode));
    else
      f.PressButton(static_cast<unsigned>(c.button));
    f.RunTo(1700);
    EXPECT_TRUE(f.ShutdownAsked()) << c.name;
    EXPECT_LT(f.Runs(), 1600) << c.name << ": the show went on";
  }
}

// A picture gone from the data set after the load (which found it whole): the show's message
// goes to the frontend's log and the core shuts down; the frontend's process goes on.
TEST(LibretroCore, FatalStopIsLoggedAndShutsDown) {
  const std::string system = Scratch("system");
  ASSERT_EQ(RunCommand("mkdir -p '" + system + "humppa' && cp '" + kData + "'/*.PCX '" + kData + "/humppa.xm' '" +
                       system + "humppa/'")
                .status,
            0);
  Frontend f;
  f.systemFolder = system.substr(0, system.size() - 1);
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  ASSERT_EQ(std::remove((system + "humppa/FAIJA.PCX").c_str()), 0);
  f.RunTo(2000);
  EXPECT_TRUE(f.ShutdownAsked());
  EXPECT_NE(f.LogText().find(system + "humppa"), std::string::npos) << f.LogText();
  EXPECT_NE(f.LogText().find("status 1"), std::string::npos) << f.LogText();
  EXPECT_NE(f.LogText().find(".PCX"), std::string::npos) << f.LogText();
}

// The core loaded, unloaded and loaded again in one process, and reset, plays the same run.
TEST(LibretroCore, PlaysAgainAfterAReloadAndAReset) {
  const std::vector<long> refreshes = {35, 700, 1500};
  auto pictures = [&](Frontend& f) {
    std::vector<std::vector<unsigned char>> shown;
    for (long r : refreshes) {
      f.RunTo(r);
      shown.push_back(f.PictureRgb());
    }
    return shown;
  };
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  const auto first = pictures(f);
  f.Unload();
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  const auto reloaded = pictures(f);
  f.Reset();
  const auto reset = pictures(f);
  ASSERT_TRUE(f.Load(kCore, "reel")) << f.Error();
  f.RunTo(100);
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  const auto afterReel = pictures(f);
  for (std::size_t i = 0; i < refreshes.size(); i++) {
    EXPECT_TRUE(reloaded[i] == first[i]) << "reloaded, refresh " << refreshes[i];
    EXPECT_TRUE(reset[i] == first[i]) << "reset, refresh " << refreshes[i];
    EXPECT_TRUE(afterReel[i] == first[i]) << "after the reel, refresh " << refreshes[i];
  }
}

// A state that is not one of this core's, damaged or truncated, is refused with a line in the
// log, and the run goes on as if it had not been offered.
TEST(LibretroCore, RefusesDamagedStatesAndChangesNothing) {
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  f.RunTo(1000);
  const auto state = f.Save();
  ASSERT_FALSE(state.empty());
  StateRead read;
  ASSERT_EQ(ReadState(state.data(), state.size(), read), "");
  const std::size_t snapshot = kStateHeader + read.length;  // where its padding begins
  std::vector<std::vector<unsigned char>> unbroken;
  for (int i = 0; i < 40; i++) {
    f.Run();
    unbroken.push_back(f.PictureRgb());
  }
  ASSERT_TRUE(f.Restore(state, 1000));
  auto with = [&](std::size_t at, unsigned char value) {
    auto broken = state;
    broken[at] = static_cast<unsigned char>(broken[at] ^ value);
    return broken;
  };
  std::vector<unsigned char> oldFormat(32820, 0);
  std::memcpy(oldFormat.data(), "HUMPPAST\1\0\0\0", 12);
  std::vector<unsigned char> noise(state.size());
  for (std::size_t i = 0; i < noise.size(); i++) noise[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"too short for a header", std::vector<unsigned char>(5)},
      {"truncated in the snapshot", std::vector<unsigned char>(state.begin(), state.begin() + snapshot / 2)},
      {"a byte of the snapshot's machine changed", with(kStateHeader + read.length / 2, 0x40)},
      {"its last byte changed", with(snapshot - 1, 1)},
      {"another magic", with(kStateHeader, 0x20)},
      {"another format", with(kStateHeader + 8, 3)},
      {"no sequence of the core", with(0, 7)},
      {"a snapshot longer than the state", with(6, 0x10)},
      {"a snapshot shorter than it says", with(4, 1)},
      {"all zeros", std::vector<unsigned char>(state.size())},
      {"noise", noise},
      {"the first version's state", oldFormat},
  };
  for (const auto& c : cases) {
    const std::size_t logged = f.LogText().size();
    EXPECT_FALSE(f.Restore(c.bytes, 1000)) << c.name;
    EXPECT_NE(f.LogText().find("the state is not loaded", logged), std::string::npos) << c.name << ": " << f.LogText();
  }
  if (snapshot < state.size()) {
    EXPECT_FALSE(f.Restore(with(state.size() - 1, 1), 1000)) << "something in the padding";
  }
  for (std::size_t i = 0; i < unbroken.size(); i++) {
    f.Run();
    ASSERT_TRUE(f.PictureRgb() == unbroken[i]) << "refresh " << 1001 + i << " after the refused states";
  }
}

// A state saved by one process loads in another (a program of its own, the test frontend), which
// goes on exactly as the unbroken run; that program then ends through exit() without
// retro_deinit, with the show playing a scene, and its process ends well.
TEST(LibretroCore, StateLoadsInAnotherProcessThatEndsWithoutDeinit) {
  const std::string dir = Scratch("another_process");
  constexpr long kSaveAt = 2300, kFrames = 120;
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  f.RunTo(kSaveAt - 10);
  f.PressKey(RETROK_SPACE);
  f.RunTo(kSaveAt);
  const auto state = f.Save();
  {
    std::ofstream out(dir + "state", std::ios::binary);
    out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
  }
  std::string pictures;
  const std::size_t soundFrom = f.Sound().size();
  for (long i = 0; i < kFrames; i++) {
    f.Run();
    const auto rgb = f.PictureRgb();
    pictures.append(rgb.begin(), rgb.end());
  }
  const std::string sound(reinterpret_cast<const char*>(f.Sound().data() + soundFrom),
                          (f.Sound().size() - soundFrom) * 2);
  for (const char* how : {"", " --no-deinit"}) {
    const CommandResult run = RunCommand("'" + kPlay + "' '" + kCore + "' " + std::to_string(kFrames) + " '" + dir +
                                         "out' '" + dir + "state'" + how);
    EXPECT_EQ(run.status, 0) << how << ": " << run.out;
    EXPECT_EQ(run.out.find("free"), std::string::npos) << how << ": " << run.out;
    EXPECT_TRUE(ReadFile(dir + "out.rgb") == pictures) << how << ": the pictures differ";
    EXPECT_TRUE(ReadFile(dir + "out.pcm") == sound) << how << ": the sound differs";
  }
}

// The state's size is one for both sequences and the whole run: frontends keep their rewind and
// run-ahead buffers at the size given first. Every state is written whole.
TEST(LibretroCore, StateSizeNeverChanges) {
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  const std::size_t size = f.Save().size();
  ASSERT_GT(size, kStateHeader);
  std::map<int, std::size_t> snapshots;  // by sequence
  for (const char* sequence : {"show", "reel"}) {
    ASSERT_TRUE(f.Load(kCore, sequence)) << f.Error();
    for (long r = 0; r <= 7300 && !f.ShutdownAsked(); r += 365) {
      f.RunTo(r);
      const auto state = f.Save();
      ASSERT_EQ(state.size(), size) << sequence << ", refresh " << r;
      StateRead read;
      ASSERT_EQ(ReadState(state.data(), state.size(), read), "") << sequence << ", refresh " << r;
      auto known = snapshots.emplace(read.sequence, read.length).first;
      EXPECT_EQ(read.length, known->second) << sequence << ", refresh " << r;
    }
  }
  EXPECT_EQ(snapshots.size(), 2u);
  std::size_t largest = 0;
  for (const auto& [sequence, length] : snapshots) largest = std::max(largest, length);
  EXPECT_EQ(size, kStateHeader + largest) << "the state is larger than its largest snapshot";
}

// A reel's state loaded while the show plays switches to the reel, and back.
TEST(LibretroCore, StateOfTheOtherSequenceSwitchesToIt) {
  Frontend reel;
  ASSERT_TRUE(reel.Load(kCore, "reel")) << reel.Error();
  reel.RunTo(900);
  const auto reelState = reel.Save();
  reel.RunTo(960);
  const auto reelPicture = reel.PictureRgb();
  reel.Unload();
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  f.RunTo(1500);
  const auto showState = f.Save();
  f.RunTo(1560);
  const auto showPicture = f.PictureRgb();
  ASSERT_TRUE(f.Restore(reelState, 900));
  f.RunTo(960);
  EXPECT_TRUE(f.PictureRgb() == reelPicture);
  ASSERT_TRUE(f.Restore(showState, 1500));
  f.RunTo(1560);
  EXPECT_TRUE(f.PictureRgb() == showPicture);
}

// Loading states again and again, in every scene, keeps no memory: 1000 loads leave the process
// where 10 did.
TEST(LibretroCore, ThousandStateLoadsLeaveMemoryFlat) {
  Frontend f;
  ASSERT_TRUE(f.Load(kCore)) << f.Error();
  std::vector<std::vector<unsigned char>> states;
  for (long r : {200L, 1000L, 1900L, 2600L, 3300L, 4000L, 4700L, 5400L, 6100L, 7000L}) {
    f.RunTo(r);
    states.push_back(f.Save());
  }
  auto load = [&](int times) {
    for (int i = 0; i < times; i++) {
      ASSERT_TRUE(f.Restore(states[static_cast<std::size_t>(i) % states.size()], 0));
      f.Run();
      f.DropSound();  // the frontend's own, not the core's
    }
  };
  load(10);
  const long after10 = ResidentKb();
  load(1000);
  const long after1000 = ResidentKb();
  EXPECT_LT(after1000 - after10, 1024) << "kB: " << after10 << " after 10 loads, " << after1000 << " after 1000";
}

// RetroArch itself, headless on its null drivers, plays the core: its screenshot after N frames
// is our frontend's picture after N runs.
TEST(LibretroCore, RetroArchShowsTheSamePicture) {
  if (RunCommand("command -v retroarch").status != 0) GTEST_SKIP() << "retroarch is not installed";
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const struct {
    long frames;
    const char* size;
  } cases[] = {{30, "640x400"}, {700, "320x200"}, {2600, "320x200"}};
  for (const auto& c : cases) {
    const std::string dir = ::Scratch("libretro_", "retroarch_" + std::to_string(c.frames));
    const RetroArchRun ra = RunRetroArch(dir, dir, kCore, c.frames, "system_directory = \"" + dir + "/system\"\n");
    ASSERT_EQ(ra.run.status, 0) << c.frames << " frames: " << ra.run.out;
    ASSERT_EQ(ra.converted, 0);
    Frontend f;
    ASSERT_TRUE(f.Load(kCore)) << f.Error();
    f.RunTo(c.frames);
    EXPECT_EQ(std::to_string(f.Width()) + "x" + std::to_string(f.Height()), c.size) << c.frames << " frames";
    const auto ours = f.PictureRgb();
    const std::string& theirs = ra.screenshot;
    EXPECT_TRUE(theirs.size() == ours.size() && std::memcmp(theirs.data(), ours.data(), ours.size()) == 0)
        << c.frames << " frames: RetroArch's screenshot differs (" << theirs.size() << " bytes)";
  }
}

}  // namespace
