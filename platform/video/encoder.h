// The seam between the virtual machine's recorder (platform/virtual/video.cpp) and the video
// encoder, a library of its own (libhumppa-video.so) that the recorder opens only when a
// video is recorded, so that no other run loads FFmpeg's libraries.
#pragma once
#include <cstdint>

// One screen as the encoder takes it: palette indices, row after row, and their colours.
// The indices cover the whole screen: the 320 x 200 frame of mode 13h or the 640 x 400
// text screen.
struct EncoderScreen {
  const std::uint8_t* indices;
  int width, height;
  const std::uint32_t* colours;  // 256 of 0x00RRGGBB
};

class VideoEncoder {
public:
  virtual ~VideoEncoder() = default;
  // Checks that the file name's container can hold `codec` and starts the file `path`,
  // pictures of `width` x `height`, timestamps of 1/(70 `steps`) s (`steps` to a refresh).
  // False with one line on standard error otherwise, naming the file `name` (the name asked
  // for, where the recording is written under another until it is complete).
  virtual bool Open(const char* path, const char* name, const char* codec, int width, int height, int steps) = 0;
  // Encodes a picture shown from `pts` (in steps, 70 `steps` a second) on.
  virtual bool Picture(const EncoderScreen& screen, std::int64_t pts) = 0;
  // Takes the run's sound, 48000 Hz 16-bit stereo, as it is rendered.
  virtual bool Sound(const std::int16_t* samples, int frames) = 0;
  // Encodes what is left and finishes the file; false with one line on standard error.
  virtual bool Close() = 0;
  // Whether the file was made (and is to be removed when the recording is given up).
  virtual bool Made() const = 0;
};

// What the library offers, by this name, to dlsym: a new encoder, or null when the
// library was built for another version of this seam.
#define HUMPPA_VIDEO_ENCODER_SYMBOL "HumppaVideoEncoder"
constexpr int kVideoEncoderVersion = 3;
extern "C" VideoEncoder* HumppaVideoEncoder(int version);
