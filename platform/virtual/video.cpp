// The virtual run's video: tells a changed screen from the last one, renders it to palette
// indices and hands it, with the sound, to the encoder library (platform/video/), which it
// opens only now: a run without a video never loads FFmpeg's libraries.
#include "platform/virtual/video.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/vga.h"
#include "platform/video/encoder.h"

const VideoCodec kVideoCodecs[] = {
    {"h264", "H.264 4:2:0, libx264 veryfast crf 18: small, plays anywhere"},
    {"h264rgb", "lossless H.264 in RGB, libx264rgb qp 0: exact pixels, fast"},
    {"ffv1", "lossless FFV1 in RGB: exact pixels, for editing; slower"},
};
const int kVideoCodecCount = sizeof kVideoCodecs / sizeof kVideoCodecs[0];

bool IsVideoCodec(const std::string& name) {
  for (const auto& c : kVideoCodecs)
    if (name == c.name) return true;
  return false;
}

namespace {

constexpr const char* kLibrary = "libhumppa-video.so";

// The folder of the running program, with its closing slash ("" when unknown).
std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  std::string folder(path.data(), static_cast<std::size_t>(n));
  return folder.substr(0, folder.rfind('/') + 1);
}

// Opens the encoder library, once: beside the program (the build folder), else in the
// installed library folder relative to the program's. Null with one line on standard error
// when neither is there or loads.
VideoEncoder* NewEncoder() {
  static void* library = nullptr;
  static std::string failure;
  if (!library && failure.empty()) {
    const std::string folder = ProgramFolder();
    const std::string places[] = {folder + kLibrary, folder + HUMPPA_VIDEO_INSTALLED + "/" + kLibrary};
    for (const auto& place : places) {
      if (access(place.c_str(), F_OK) != 0) continue;
      // A library that is there but does not load (FFmpeg's libraries missing) says why.
      if ((library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
      failure = dlerror();
      break;
    }
    if (!library && failure.empty())
      failure = std::string(kLibrary) + " is neither beside " + folder + " nor in " + folder + HUMPPA_VIDEO_INSTALLED;
  }
  if (!library) {
    std::fprintf(stderr, "cannot record a video: %s\n", failure.c_str());
    return nullptr;
  }
  auto make = reinterpret_cast<VideoEncoder* (*)(int)>(dlsym(library, HUMPPA_VIDEO_ENCODER_SYMBOL));
  VideoEncoder* encoder = make ? make(kVideoEncoderVersion) : nullptr;
  if (!encoder) std::fprintf(stderr, "cannot record a video: %s is of another version of humppa\n", kLibrary);
  return encoder;
}

}  // namespace

struct VideoRecorder::Encoder {
  std::unique_ptr<VideoEncoder> encoder;
  std::string path;
  std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
  std::uint32_t colours[256] = {};

  // The screen of the last encoded picture, to tell a changed one.
  int lastMode = -1, lastRows = 0;
  std::uint8_t lastFrame[64000] = {}, lastDac[768] = {}, lastText[80 * 50 * 2] = {};
  std::int64_t lastPts = -1;
  std::int64_t pictures = 0;
  int steps = 1;  // timestamps to a refresh

  bool Changed(const Machine& m) const {
    if (m.mode != lastMode) return true;
    if (m.mode == MODE_13H)
      return std::memcmp(m.frame, lastFrame, sizeof lastFrame) != 0 || std::memcmp(m.dac, lastDac, sizeof lastDac) != 0;
    return m.rows != lastRows || std::memcmp(m.text, lastText, static_cast<std::size_t>(m.rows) * 160) != 0;
  }

  void Remember(const Machine& m) {
    lastMode = m.mode;
    lastRows = m.rows;
    std::memcpy(lastFrame, m.frame, sizeof lastFrame);
    std::memcpy(lastDac, m.dac, sizeof lastDac);
    std::memcpy(lastText, m.text, sizeof lastText);
  }

  // Mode 13h goes as the 320 x 200 frame itself, the text modes as the rendered screen.
  bool Picture(const Machine& m, std::int64_t pts) {
    EncoderScreen screen;
    if (m.mode == MODE_13H) {
      DacColours(m, colours);
      screen = {m.frame, 320, 200, colours};
    } else {
      RenderIndexed(m, indices.data(), colours);
      screen = {indices.data(), kScreenWidth, kScreenHeight, colours};
    }
    lastPts = pts;
    pictures++;
    return encoder->Picture(screen, pts);
  }

  bool Close(const Machine& m, std::int64_t last) {
    bool ok = true;
    // What the show left on the screen after the last refresh (the text of its end) is what
    // the next one would show; else the last picture again at the last refresh, so that the
    // file lasts to the end.
    if (lastPts >= 0 && Changed(m)) {
      Remember(m);
      ok = Picture(m, last + steps);
    } else if (lastPts >= 0 && last > lastPts) {
      ok = Picture(m, last);
    }
    return ok && encoder->Close();
  }
};

VideoRecorder::VideoRecorder() = default;
VideoRecorder::~VideoRecorder() = default;

bool VideoRecorder::Open(const std::string& path, const std::string& name, const std::string& codec, int scale,
                         int steps) {
  e_ = std::make_unique<Encoder>();
  e_->path = path;
  e_->steps = steps;
  e_->encoder.reset(NewEncoder());
  if (e_->encoder && e_->encoder->Open(path.c_str(), name.c_str(), codec.c_str(), VideoWidth(scale), VideoHeight(scale), steps))
    return true;
  Abandon();
  return false;
}

bool VideoRecorder::IsOpen() const { return e_ != nullptr; }

std::int64_t VideoRecorder::Pictures() const { return e_ ? e_->pictures : 0; }

bool VideoRecorder::Frame(const Machine& m, std::int64_t pts) {
  if (!e_) return false;
  if (e_->lastPts >= 0 && !e_->Changed(m)) return true;
  e_->Remember(m);
  // The first picture stands from the file's start.
  return e_->Picture(m, e_->lastPts < 0 ? 0 : pts);
}

bool VideoRecorder::Sound(const std::int16_t* samples, int frames) {
  return e_ && e_->encoder->Sound(samples, frames);
}

bool VideoRecorder::Close(const Machine& m, std::int64_t last) {
  if (!e_) return false;
  if (!e_->Close(m, last)) {
    Abandon();
    return false;
  }
  e_.reset();
  return true;
}

void VideoRecorder::Abandon() {
  if (!e_) return;
  const bool remove = e_->encoder && e_->encoder->Made();
  const std::string path = e_->path;
  e_.reset();
  // Only a file of our own making goes: never a device or a pipe named as the output.
  struct stat info;
  if (remove && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) std::remove(path.c_str());
}
