// The module player under the sound kit: libxmp, rendering signed 16-bit stereo on request.
//
// The music is a function of time: a module is rendered once into memory as it is first
// played, and a player is a position in that rendering. So a player stands at any sample at
// once (a seek, a snapshot restored), and every player of the same module gives the very
// samples an unbroken run gives.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class ModuleTrack;

class Music {
public:
  Music();
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  // Loads a module; false (and silence from then on) when it cannot be read, with the reason
  // in `why`. Only a regular file is read, so a FIFO or a device never blocks.
  bool Load(const std::string& path, std::string* why = nullptr);
  // Starts playing from the first position, at kAudioRate frames a second, looping at the end.
  void Start();
  // Fills `frames` stereo frames; silence when nothing plays.
  void Render(std::int16_t* out, int frames);
  void Stop();
  bool Playing() const { return playing_; }
  // Frames played since Start, and a jump to another: the next Render goes on from `frames`.
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t frames) { position_ = frames; }
  // Playing again from `frames` (a snapshot restored), or not playing.
  void Resume(std::int64_t frames);
  // Renders the module ahead on a thread of its own up to `seconds` past the start, so that a
  // live output that jumps there finds it ready (the window and the terminal ask for it).
  void RenderAhead(double seconds);
  // The version of libxmp that plays, "4.5.0".
  static const char* LibraryVersion();

private:
  std::shared_ptr<ModuleTrack> track_;
  bool playing_ = false;
  std::int64_t position_ = 0;
};
