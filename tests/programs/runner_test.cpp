// The headless runner as a user drives it: options, errors, trace, pictures and sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/moment.h"
#include "app/timeline.h"
#include "platform/backend.h"
#include "tests/support/run_command.h"

namespace {

std::vector<std::string> TraceLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kRunner = HUMPPA_RUNNER;

TEST(Runner, RejectsBadOptionsWithOneLine) {
  const char* cases[] = {"--bogus", "--keys 10:nosuchkey", "--keys x:esc", "--frame-cost -3", "--png 12",
                         "--png 0:a.png", "--data /no/such/folder", "--trace"};
  for (const char* args : cases) {
    const CommandResult run = RunCommand(kRunner + " " + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << args << ": " << run.out;
  }
}

TEST(Runner, HelpNamesEveryOption) {
  const CommandResult run = RunCommand(kRunner + " --help");
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--data", "--keys", "--frame-cost", "--trace", "--png", "--wav", "--video", "--codec", "--scale", "h264rgb",
        "--start", "--stop"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// The opening of every run: the first wait, the tunnel's modes and its 100 text copies,
// the switch to graphics. The same bytes every time.
TEST(Runner, OpeningIsDeterministic) {
  const std::string dir = ::testing::TempDir();
  const std::string data = std::string(HUMPPA_DATA_DIR);
  std::string traces[2];
  for (int i = 0; i < 2; i++) {
    const std::string trace = dir + "opening" + std::to_string(i) + ".txt";
    RunCommand(kRunner + " --data " + data + " --trace " + trace + " --keys 60:esc,61:esc,62:esc,63:esc");
    traces[i] = ReadFile(trace);
  }
  ASSERT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);

  const auto lines = TraceLines(dir + "opening0.txt");
  std::vector<std::string> modes;
  int textCopies = 0;
  for (const auto& line : lines) {
    if (line.rfind("mode ", 0) == 0) modes.push_back(line.substr(0, line.rfind(' ')));
    if (line.rfind("text ", 0) == 0 && modes.size() == 1) textCopies++;
  }
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes[0], "mode 80x50");
  EXPECT_EQ(modes[1], "mode 3");
  EXPECT_EQ(textCopies, 100) << "the tunnel's frames";
  EXPECT_EQ(lines.front().rfind("sound MIDASstartup", 0), 0u) << "the music starts first";
  bool sawFirstWait = false;
  for (const auto& line : lines)
    if (line.rfind("wait ", 0) == 0) {
      EXPECT_EQ(line, "wait 1 1") << "the first wait takes the origin and waits one tick";
      sawFirstWait = true;
      break;
    }
  EXPECT_TRUE(sawFirstWait);
}

TEST(Runner, WritesTheScreenAndTheSound) {
  const std::string dir = ::testing::TempDir();
  const std::string png = dir + "tunnel.png", wav = dir + "run.wav", trace = dir + "run.txt";
  std::remove(png.c_str());
  const CommandResult run = RunCommand(kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --png 20:" + png +
                             " --wav " + wav + " --trace " + trace + " --keys 60:esc,61:esc,62:esc,63:esc");
  const std::string picture = ReadFile(png);
  ASSERT_GT(picture.size(), 8u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  const std::string sound = ReadFile(wav);
  ASSERT_GE(sound.size(), 44u);
  EXPECT_EQ(sound.substr(0, 4), "RIFF");
  EXPECT_EQ(sound.substr(8, 4), "WAVE");
  // The sound lasts as long as the run: its last tick, at 2000 frames of 4 bytes a tick.
  const auto lines = TraceLines(trace);
  int lastTick = 0;
  for (const auto& line : lines)
    if (line.rfind("wait ", 0) == 0) lastTick = std::stoi(line.substr(line.rfind(' ') + 1));
  EXPECT_GE(sound.size() - 44, static_cast<size_t>(lastTick) * 2000 * 4);
}

}  // namespace

namespace {

// A short run ended by Esc in the first scene, recorded: picture and sound in one file.
TEST(Runner, RecordsAVideoWithSound) {
  if (RunCommand("command -v ffmpeg ffprobe").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string video = ::testing::TempDir() + "short run.mp4";  // a space in the name
  std::remove(video.c_str());
  // The show's own text goes to standard output: only standard error is kept.
  const CommandResult run = RunCommand("(" + kRunner + " --data " + std::string(HUMPPA_DATA_DIR) +
                                       " --keys 80:esc --video '" + video + "' >/dev/null)");
  ASSERT_EQ(run.status, 0) << run.out;
  // Not on a terminal: no progress, only the closing figures.
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("times faster than real time\n"), std::string::npos) << run.out;
  const CommandResult probe = RunCommand(
      "ffprobe -v error -show_entries stream=codec_type,r_frame_rate -show_entries format=duration -of csv=p=0 '" +
      video + "'");
  EXPECT_NE(probe.out.find("video,70/1"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("audio"), std::string::npos) << probe.out;
  // Esc at tick 80 ends the show at the next frame: about 3.4 seconds.
  const double seconds = std::stod(probe.out.substr(probe.out.rfind('\n', probe.out.size() - 2) + 1));
  EXPECT_NEAR(seconds, 81.0 / 24, 0.2);
}

}  // namespace

namespace {

// A module that cannot be played leaves the show silent, on its clock: the trace is the one
// of the show with its music, sound calls included, the sound file as long and all zeros, and
// standard error says once why the music is missing.
TEST(Runner, UnplayableModulePlaysSilenceOnTime) {
  struct Case {
    const char* name;
    const char* make;  // shell words that put the module in place in the folder
    const char* why;
  };
  const Case cases[] = {
      {"a damaged module", "printf 'Extended Module: this is not one' >humppa.xm", "(the module is damaged)"},
      {"not a module", "printf 'a few words, no music' >humppa.xm", "(not a module format the player knows)"},
      {"empty", "touch humppa.xm", "(the file is empty)"},
      {"absent", "true", "(No such file or directory)"},
      {"a folder", "mkdir humppa.xm", "(a folder, not a regular file)"},
      {"a FIFO", "mkfifo humppa.xm", "(a FIFO, not a regular file)"},
      {"a huge sparse file", "truncate -s 2G humppa.xm", "(2147483648 bytes, more than a module can be)"},
  };
  const std::string data = HUMPPA_DATA_DIR;
  const std::string base = ::testing::TempDir() + "bad_module/";
  ASSERT_EQ(RunCommand("rm -rf '" + base + "' && mkdir -p '" + base + "'").status, 0);
  const std::string options =
      " --keys 300:esc --trace '" + base + "trace.txt' --wav '" + base + "sound.wav' >/dev/null";
  ASSERT_EQ(RunCommand(kRunner + " --data " + data + options).status, 0);
  const auto withMusic = TraceLines(base + "trace.txt");
  const std::size_t soundBytes = ReadFile(base + "sound.wav").size();
  ASSERT_GT(soundBytes, 44u);
  for (const Case& c : cases) {
    const std::string dir = base + "data/";
    const std::string make =
        "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && cp " + data + "/*.PCX '" + dir + "' && cd '" + dir + "' && ";
    ASSERT_EQ(RunCommand(make + c.make).status, 0) << c.name;
    const CommandResult run =
        RunCommand("(" + kRunner + " --data '" + dir + "'" + options + " 2>'" + base + "err.txt')");
    EXPECT_EQ(run.status, 0) << c.name;
    const std::string err = ReadFile(base + "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << c.name << ": " << err;  // and the recording's figures
    EXPECT_NE(err.find(std::string("the music humppa.xm cannot be loaded ") + c.why + ": the show plays without it\n"),
              std::string::npos)
        << c.name << ": " << err;
    EXPECT_EQ(TraceLines(base + "trace.txt"), withMusic) << c.name;
    const std::string sound = ReadFile(base + "sound.wav");
    EXPECT_EQ(sound.size(), soundBytes) << c.name;
    EXPECT_EQ(sound.find_first_not_of('\0', std::min<std::size_t>(44, sound.size())), std::string::npos)
        << c.name << ": the sound is not silent";
  }
  // A clip is tried first without outputs: the music's line still comes once.
  const std::string dir = base + "data/";
  const CommandResult clip = RunCommand("(" + kRunner + " --data '" + dir + "' --stop 250" + options + " 2>'" + base +
                                        "err.txt')");
  EXPECT_EQ(clip.status, 0);
  const std::string err = ReadFile(base + "err.txt");
  std::size_t said = 0;
  for (std::size_t at = err.find("cannot be loaded"); at != std::string::npos; at = err.find("cannot be loaded", at + 1))
    said++;
  EXPECT_EQ(said, 1u) << err;
}

// A clip that reaches past the run's own end (the show's two last keys, the reel's end card)
// is refused before the run, and no output is made.
TEST(Runner, ClipPastTheNormalEndIsRefused) {
  struct Case {
    const char* options;
    const char* words;
  };
  const Case cases[] = {
      {"--stop 99999", "the clip's stop 99999 is past the run's end at tick 2559"},
      {"--start 3000 --stop 3100", "the clip's start 3000 is past the run's end at tick 2559"},
      {"--reel --stop 1500", "the clip's stop 1500 is past the run's end at tick 1121"},
  };
  const std::string dir = ::testing::TempDir() + "clip_end/";
  for (const Case& c : cases) {
    ASSERT_EQ(RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").status, 0);
    const CommandResult run = RunCommand("(" + kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " " + c.options +
                                         " --wav '" + dir + "s.wav' --trace '" + dir + "t.txt' >/dev/null)");
    EXPECT_EQ(run.status, 2) << c.options;
    EXPECT_NE(run.out.find(c.words), std::string::npos) << c.options << ": " << run.out;
    EXPECT_EQ(RunCommand("ls -A '" + dir + "'").out, "") << c.options << ": a refused run made files";
  }
}

// The text screen's echo reaches a pipe whole, the tunnel's 88 KB and the last message,
// although it goes through a writer thread there.
TEST(Runner, EchoThroughAPipeArrivesWhole) {
  const CommandResult run = RunCommand(kRunner + " --data " + HUMPPA_DATA_DIR + " --keys 100:esc | cat");
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.out.size(), 80000u);
  EXPECT_EQ(run.out.rfind("6.283 \r"), run.out.find("Frameja") - 7) << "the last ray precedes the rate";
  const std::string end = "Coitus Interruptus...";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
}

// With standard output closed, the first file the runner opens used to become descriptor 1
// and take the echo; it gets /dev/null instead.
TEST(Runner, ClosedStandardOutputKeepsTheEchoOutOfTheTrace) {
  const std::string trace = ::testing::TempDir() + "closed_stdout_trace.txt";
  const CommandResult run =
      RunCommand("{ " + kRunner + " --data " + HUMPPA_DATA_DIR + " --keys 100:esc --trace '" + trace + "' >&-; }");
  EXPECT_EQ(run.status, 0) << run.out;
  const auto lines = TraceLines(trace);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines)
    ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(line[0]))) << "not a trace line: " << line.substr(0, 40);
  EXPECT_EQ(lines.back(), "exit 0");
}

}  // namespace

namespace {

std::string PictureMd5(const std::string& png) {
  const CommandResult run = RunCommand("ffmpeg -v error -i '" + png + "' -f framemd5 -pix_fmt rgb24 -");
  return run.out.substr(run.out.rfind(' ') + 1, 32);
}

// A lossless video shows at every refresh exactly the screen of that moment. Every twelfth
// tick falls on a refresh (the ticks come 24, the refreshes 70 times a second from the same
// start: 12 ticks are 35 refreshes); a capture there is what that refresh shows, in the text
// tunnel, on the start picture and in the picture scenes.
TEST(Runner, LosslessVideoShowsTheScreenOfEveryRefresh) {
  if (RunCommand("command -v ffmpeg").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const int ticks[] = {24, 48, 72, 132, 336, 516, 648};
  for (const char* codec : {"h264rgb", "ffv1"}) {
    const std::string dir = ::testing::TempDir() + "lossless_" + codec + "/";
    ASSERT_EQ(RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").status, 0);
    std::string pngs;
    for (int t : ticks) pngs += " --png " + std::to_string(t) + ":'" + dir + std::to_string(t) + ".png'";
    const CommandResult run = RunCommand(kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --keys 660:esc" +
                                         " --codec " + codec + " --video '" + dir + "v.mkv'" + pngs + " >/dev/null");
    ASSERT_EQ(run.status, 0) << codec << ": " << run.out;
    const auto pictures = DecodedPictures(dir + "v.mkv", 70);
    ASSERT_GT(pictures.size(), 100u) << codec;
    for (int t : ticks) {
      const long refresh = t / 12 * 35;
      std::string shown;
      for (const auto& [at, md5] : pictures)
        if (at <= refresh) shown = md5;
      EXPECT_EQ(shown, PictureMd5(dir + std::to_string(t) + ".png")) << codec << ", tick " << t;
    }
  }
}

// --scale n gives 320n x 240n pictures, the default n = 2.
TEST(Runner, VideoScaleSetsThePictureSize) {
  if (RunCommand("command -v ffmpeg ffprobe").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const struct {
    const char* option;
    const char* size;
  } cases[] = {{"", "640x480"}, {"--scale 1", "320x240"}, {"--scale 3", "960x720"}};
  for (const auto& c : cases) {
    const std::string video = ::testing::TempDir() + "scaled.mkv";
    const CommandResult run = RunCommand(kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --keys 60:esc " +
                                         c.option + " --video '" + video + "' >/dev/null");
    ASSERT_EQ(run.status, 0) << c.option << ": " << run.out;
    const CommandResult probe =
        RunCommand("ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=s=x:p=0 '" + video + "'");
    EXPECT_EQ(probe.out, std::string(c.size) + "\n") << c.option;
  }
}

// On a terminal the capture shows its progress, rewritten in place, then the closing figures.
TEST(Runner, CaptureShowsProgressOnATerminal) {
  if (RunCommand("command -v script").status != 0) GTEST_SKIP() << "script (util-linux) is not installed";
  const std::string video = ::testing::TempDir() + "progress.mp4";
  const CommandResult run = RunCommand("script -qec \"" + kRunner + " --data " + std::string(HUMPPA_DATA_DIR) +
                                       " --keys 1300:esc --video '" + video + "' >/dev/null\" /dev/null");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\rEleet"), std::string::npos) << "a progress line in the third scene: " << run.out;
  EXPECT_NE(run.out.find("frames/s"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("s left"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("times faster than real time"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// Ctrl-C in the middle of a recording ends it at the next refresh with the video complete up
// to there (it plays), status 130 and one line.
TEST(Runner, InterruptedRecordingKeepsAPlayableVideo) {
  if (RunCommand("command -v ffprobe").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string video = ::testing::TempDir() + "interrupted.mp4";
  std::remove(video.c_str());
  // The whole show takes seconds to record; the signal comes once the file holds a few seconds
  // of it (waiting for the file, not for a fixed time, keeps the test right on a busy machine).
  const CommandResult run = RunCommand(
      "(" + kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --video '" + video +
      "' >/dev/null & pid=$!; for i in $(seq 300); do [ \"$(stat -c %s '" + video +
      "' 2>/dev/null || echo 0)\" -gt 400000 ] && break; sleep 0.05; done; kill -INT $pid; wait $pid)");
  EXPECT_EQ(run.status, 130) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_NE(run.out.find("interrupted at tick"), std::string::npos) << run.out;
  const CommandResult probe =
      RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + video + "'");
  ASSERT_EQ(probe.status, 0) << probe.out;
  EXPECT_GT(std::stod(probe.out), 1.0) << probe.out;
}

// A clip's files are written under names of their own until its end, so a clip with no sound
// and no video is interrupted as a recording is: its outputs take their names, the trace ends
// with the status, and no file under a staged name is left behind.
TEST(Runner, InterruptedClipLeavesNoStagedFile) {
  const std::string dir = ::testing::TempDir() + "interrupted-clip/";
  RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'");
  std::string pictures;
  for (int tick = 110; tick <= 2400; tick += 20)
    pictures += " --png " + std::to_string(tick) + ":p" + std::to_string(tick) + ".png";
  // The signal comes as soon as the first staged file exists: the handler is set before.
  const CommandResult run = RunCommand(
      "cd '" + dir + "' && (" + kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --start 100 --trace t.txt" +
      pictures + " >/dev/null & pid=$!; until ls -A | grep -q '^[.]part-' || ! kill -0 $pid 2>/dev/null; do :; " +
      "done; kill -TERM $pid; wait $pid)");
  EXPECT_EQ(run.status, 130) << run.out;
  EXPECT_NE(run.out.find("interrupted at tick"), std::string::npos) << run.out;
  const std::string trace = ReadFile(dir + "t.txt");
  EXPECT_NE(trace.rfind("exit 130\n"), std::string::npos) << trace.substr(trace.size() > 200 ? trace.size() - 200 : 0);
  EXPECT_EQ(RunCommand("cd '" + dir + "' && ls -A | grep -c '^[.]part-'").out, "0\n");
}

}  // namespace

namespace {

// The pictures as they change: a picture stored again unchanged (held to the file's end) is
// dropped.
std::vector<std::pair<std::int64_t, std::string>> Changes(const std::vector<std::pair<std::int64_t, std::string>>& all) {
  std::vector<std::pair<std::int64_t, std::string>> changes;
  for (const auto& picture : all)
    if (changes.empty() || changes.back().second != picture.second) changes.push_back(picture);
  return changes;
}

// What one run left: its trace, the samples of its WAV (interleaved stereo, as bytes), its
// lossless video's pictures and its captures.
struct RunOutputs {
  int status = -1;
  std::string out;
  std::vector<std::string> trace;
  std::string sound;
  std::vector<std::pair<std::int64_t, std::string>> pictures;
  std::map<int, std::string> pngs;  // tick -> the PNG file's bytes
};

RunOutputs RunWithOutputs(const std::string& name, const std::string& options, const std::vector<int>& pngTicks) {
  const std::string dir = ::testing::TempDir() + "clip_" + name + "/";
  RunOutputs got;
  if (RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").status != 0) return got;
  std::string pngs;
  for (int tick : pngTicks) pngs += " --png " + std::to_string(tick) + ":'" + dir + std::to_string(tick) + ".png'";
  // An MP4 keeps the timestamps exact (a Matroska file rounds them to milliseconds).
  const CommandResult run =
      RunCommand(kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " " + options + " --trace '" + dir +
                 "t.txt' --wav '" + dir + "s.wav' --codec h264rgb --scale 1 --video '" + dir + "v.mp4'" + pngs +
                 " >/dev/null");
  got.status = run.status;
  got.out = run.out;
  got.trace = TraceLines(dir + "t.txt");
  const std::string wav = ReadFile(dir + "s.wav");
  if (wav.size() >= 44) got.sound = wav.substr(44);
  // The video's pictures, each at its moment in the simulated clock's units (kClockUnitsPerSecond).
  got.pictures = DecodedPictures(dir + "v.mp4", kClockUnitsPerSecond, "-enc_time_base -1");
  for (int tick : pngTicks) got.pngs[tick] = ReadFile(dir + std::to_string(tick) + ".png");
  RunCommand("rm -rf '" + dir + "'");
  return got;
}

// A cut of the show or the reel is the very part of an unbroken run from its start to its stop:
// the trace's lines of those ticks, the samples and the pictures of those moments, a capture
// in it. The tick starts with the run, at time 0: tick T comes at T/24 s, 2000 sound frames or
// 14000 units of the simulated clock a tick.
TEST(Runner, ClipIsThePartOfAnUnbrokenRunBetweenItsTicks) {
  if (RunCommand("command -v ffmpeg").status != 0) GTEST_SKIP() << "ffmpeg is not installed";
  struct Cut {
    const char* what;
    bool reel;
    int start, stop;  // stop -1: to the run's end
    int png;
  };
  const Cut cuts[] = {
      {"the tunnel, where a text copy waits for the next refresh at both edges", false, 11, 33, 30},
      {"from the start into the loading", false, 0, 45, 40},
      {"the cow", false, 1061, 1661, 1300},
      {"the end credits to the show's end", false, 2361, -1, 2500},
      {"reel: the pyramid", true, 353, 689, 500},
      {"reel: the end card to its end", true, 1025, -1, 1100},
  };
  constexpr std::int64_t kTick = 14000;
  RunOutputs unbroken[2];
  for (const bool reel : {false, true}) {
    std::vector<int> pngs;
    for (const Cut& c : cuts)
      if (c.reel == reel) pngs.push_back(c.png);
    unbroken[reel] = RunWithOutputs(reel ? "reel" : "show", reel ? "--reel" : "", pngs);
  }
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.what);
    const RunOutputs& whole = unbroken[c.reel];
    ASSERT_EQ(whole.status, 0) << whole.out;
    std::string options = (c.reel ? "--reel " : "") + std::string("--start ") + std::to_string(c.start);
    if (c.stop >= 0) options += " --stop " + std::to_string(c.stop);
    const RunOutputs clip = RunWithOutputs("cut", options, {c.png});
    ASSERT_EQ(clip.status, 0) << clip.out;

    std::vector<std::string> lines;
    for (const std::string& line : whole.trace) {
      if (line.rfind("exit ", 0) == 0) continue;
      const int tick = std::stoi(line.substr(line.rfind(' ') + 1));
      if (tick >= c.start && (c.stop < 0 || tick < c.stop)) lines.push_back(line);
    }
    lines.push_back(c.stop < 0 ? whole.trace.back() : "exit stopped " + std::to_string(c.stop));
    EXPECT_EQ(clip.trace, lines);

    const std::size_t first = static_cast<std::size_t>(c.start) * 2000 * 4;
    const std::size_t end = c.stop < 0 ? whole.sound.size() : static_cast<std::size_t>(c.stop) * 2000 * 4;
    ASSERT_LE(end, whole.sound.size());
    EXPECT_TRUE(clip.sound == whole.sound.substr(first, end - first))
        << clip.sound.size() << " bytes of sound where the unbroken run has " << end - first;

    // The unbroken video from the clip's start: the picture shown at that moment, then every
    // change up to the stop, at its moment from the start.
    const std::int64_t from = c.start * kTick;
    const std::int64_t to = c.stop < 0 ? whole.pictures.back().first : c.stop * kTick;
    std::vector<std::pair<std::int64_t, std::string>> shown;
    for (const auto& [at, md5] : whole.pictures) {
      if (at <= from) shown.assign(1, {0, md5});
      else if (at <= to) shown.emplace_back(at - from, md5);
    }
    const auto got = Changes(clip.pictures), want = Changes(shown);
    std::size_t same = 0;
    while (same < got.size() && same < want.size() && got[same] == want[same]) same++;
    EXPECT_TRUE(got == want) << "the pictures part at change " << same << " of " << want.size() << " (at "
                             << (same < want.size() ? want[same].first : -1) << " units from the start)";
    ASSERT_FALSE(clip.pictures.empty());
    EXPECT_EQ(clip.pictures.back().first, to - from) << "the last picture is held to the stop";

    EXPECT_FALSE(clip.pngs.at(c.png).empty());
    EXPECT_TRUE(clip.pngs.at(c.png) == whole.pngs.at(c.png)) << "the capture at tick " << c.png;
  }
}

}  // namespace

namespace {

// A moment in seconds or m:ss is the tick it rounds to: the same clip, trace, sound and
// capture as the tick given as it stands.
TEST(Runner, MomentsInSecondsAreTheirTicks) {
  const std::string dir = ::testing::TempDir() + "moments/";
  ASSERT_EQ(RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").status, 0);
  const struct {
    const char* name;
    const char* start;
    const char* stop;
    const char* png;
  } forms[] = {{"ticks", "1061", "1100", "1080"}, {"seconds", "44.208s", "45.833s", "45s"},
               {"m:ss", "0:44.2083", "0:45.8333", "0:45"}};
  std::string outputs[3];
  for (int i = 0; i < 3; i++) {
    const std::string base = dir + forms[i].name;
    const CommandResult run = RunCommand(kRunner + " --data " + std::string(HUMPPA_DATA_DIR) + " --start " +
                                         forms[i].start + " --stop " + forms[i].stop + " --png " + forms[i].png +
                                         ":'" + base + ".png' --trace '" + base + ".txt' --wav '" + base +
                                         ".wav' >/dev/null");
    ASSERT_EQ(run.status, 0) << forms[i].name << ": " << run.out;
    outputs[i] = ReadFile(base + ".txt") + ReadFile(base + ".wav") + ReadFile(base + ".png");
    ASSERT_GT(outputs[i].size(), 1000u) << forms[i].name;
    EXPECT_EQ(TraceLines(base + ".txt").back(), "exit stopped 1100") << forms[i].name;
  }
  EXPECT_TRUE(outputs[1] == outputs[0]) << "seconds";
  EXPECT_TRUE(outputs[2] == outputs[0]) << "m:ss";
}

// The closing figures give the show's length as the player counts it and read right for a
// whole run, a run ended early and a clip of a tick or two (whose run from the start is what
// takes the time).
TEST(Runner, SummaryGivesThePlayersLength) {
  const std::string wav = ::testing::TempDir() + "summary.wav";
  const std::string data = " --data " + std::string(HUMPPA_DATA_DIR);
  const std::string length = SecondsOfTick(kShowLength);
  const struct {
    const char* name;
    std::string options;
    std::string said;  // a regular expression for the line
  } cases[] = {
      {"the whole show", "",
       "^recorded 106\\.6 s \\(tick 0 to 2559\\): the show's " + length +
           " and 2\\.00 s of its last screen waiting for keys; in [0-9.]+ s: [0-9.]+ times faster than real time\n$"},
      {"ended by Esc", "--keys 80:esc",
       "^recorded 3\\.33 s of the show's " + length + " \\(tick 0 to 80\\) in [0-9.]+ s: [0-9.]+ times "},
      {"a clip of two ticks", "--start 1:23.3 --stop 2001",
       "^recorded 0\\.08 s of the show's " + length +
           " \\(tick 1999 to 2001\\) in [0-9.]+ s: the run, 83\\.4 s from the start, [0-9.]+ times "},
      {"the reel", "--reel",
       "^recorded 46\\.7 s of the reel's " + SecondsOfTick(kReelLength) + " \\(tick 0 to 1121\\) in "},
  };
  for (const auto& c : cases) {
    const CommandResult run = RunCommand("(" + kRunner + data + " " + c.options + " --wav '" + wav + "' >/dev/null)");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(c.said))) << c.name << ": " << run.out;
    EXPECT_EQ(run.out.find(" 0.0 times"), std::string::npos) << c.name << ": " << run.out;
  }
}

// The length is the same in the runner's help, the window program's help and the README.
TEST(Runner, OneLengthEverywhere) {
  const std::string length = SecondsOfTick(kShowLength);
  EXPECT_EQ(length, "104.6 s");
  const CommandResult help = RunCommand(kRunner + " --help");
  EXPECT_NE(help.out.find("The show is " + length), std::string::npos) << help.out;
  const CommandResult window = RunCommand(std::string(HUMPPA_PROGRAM) + " --help");
  EXPECT_NE(window.out.find("The show is " + length), std::string::npos) << window.out;
  const std::string readme = ReadFile(std::string(HUMPPA_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find("demo of " + length), std::string::npos);
  for (const char* other : {"105 s", "105 seconds", "106.6 s", "1:46"})
    EXPECT_EQ(readme.find(other), std::string::npos) << "the README says " << other;
}

TEST(Runner, SaysItsVersion) {
  const CommandResult run = RunCommand(kRunner + " --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::regex_match(run.out, std::regex("humppa-run [0-9]+\\.[0-9]+\\.[0-9]+\nlibxmp [0-9.]+\n")))
      << run.out;
  const CommandResult window = RunCommand(std::string(HUMPPA_PROGRAM) + " --version");
  EXPECT_EQ(run.out.substr(run.out.find(' '), run.out.find('\n') - run.out.find(' ')),
            window.out.substr(window.out.find(' '), window.out.find('\n') - window.out.find(' ')))
      << "the two programs' versions: " << run.out << window.out;
}

}  // namespace
