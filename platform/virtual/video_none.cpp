// The video recorder of a build without FFmpeg's libraries (the web page): it records
// nothing and says so when asked to.
#include <cstdio>

#include "platform/virtual/video.h"

const VideoCodec kVideoCodecs[] = {{"h264", "not in this build"}};
const int kVideoCodecCount = 1;

bool IsVideoCodec(const std::string& name) { return name == kVideoCodecs[0].name; }

struct VideoRecorder::Encoder {};

VideoRecorder::VideoRecorder() = default;
VideoRecorder::~VideoRecorder() = default;

bool VideoRecorder::Open(const std::string&, const std::string& name, const std::string&, int, int) {
  std::fprintf(stderr, "this build records no video (%s)\n", name.c_str());
  return false;
}

bool VideoRecorder::IsOpen() const { return false; }
std::int64_t VideoRecorder::Pictures() const { return 0; }
bool VideoRecorder::Frame(const Machine&, std::int64_t) { return false; }
bool VideoRecorder::Sound(const std::int16_t*, int) { return false; }
bool VideoRecorder::Close(const Machine&, std::int64_t) { return false; }
void VideoRecorder::Abandon() {}
