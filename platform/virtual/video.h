// A video file of a virtual run: the screen at every display refresh (70 a second) with the
// run's sound, encoded and put together in the process by FFmpeg's libraries, which only a
// recording loads (platform/video/).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct Machine;

// The picture codecs of --codec; the first is the default.
struct VideoCodec {
  const char* name;
  const char* what;
};
extern const VideoCodec kVideoCodecs[];
extern const int kVideoCodecCount;
bool IsVideoCodec(const std::string& name);

// The size of the pictures at scale n: 4:3, as the screen was seen (a 320 x 200 pixel is 1.2
// times as tall as wide); scale 2 is 640 x 480, the window's size.
constexpr int VideoWidth(int scale) { return 320 * scale; }
constexpr int VideoHeight(int scale) { return 240 * scale; }
constexpr int kMaxVideoScale = 8;

class VideoRecorder {
public:
  VideoRecorder();
  ~VideoRecorder();
  // Checks that the file name's container can hold `codec` and starts the file, pictures of
  // VideoWidth(scale) x VideoHeight(scale). Timestamps count `steps` to a display refresh
  // (1/70 s): 1 when the file starts on a refresh, finer for a clip that starts between two.
  // False with one line on standard error otherwise, naming the file `name`.
  bool Open(const std::string& path, const std::string& name, const std::string& codec, int scale, int steps = 1);
  // The screen as shown from timestamp `pts` on (a refresh's: 1, 2, ... times `steps`). A
  // picture equal to the one before adds nothing: the timestamps hold the last one on.
  // False with one line on standard error when the file cannot be written.
  bool Frame(const Machine& m, std::int64_t pts);
  // The run's sound, 48000 Hz 16-bit stereo, as it is rendered.
  bool Sound(const std::int16_t* samples, int frames);
  // Ends the file after timestamp `last`, the screen `m` shown by the next refresh (`last` +
  // `steps`) when it changed since, else the last picture held to `last`; false with one line on standard
  // error when anything failed (the file is removed then).
  bool Close(const Machine& m, std::int64_t last);
  // Gives the file up after a failure elsewhere: closes and removes it.
  void Abandon();
  bool IsOpen() const;
  // Pictures that differed from the one before (the ones encoded).
  std::int64_t Pictures() const;

private:
  struct Encoder;
  std::unique_ptr<Encoder> e_;
};
