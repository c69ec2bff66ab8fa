// The module player under the sound kit: libxmp, rendering signed 16-bit stereo on request.
#pragma once
#include <cstdint>
#include <string>

class MusicPlayer {
public:
  MusicPlayer();
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Loads a module; false (and silence from then on) when it cannot be read, with the reason
  // in `why`. Only a regular file is read, so a FIFO or a device never blocks.
  bool Load(const std::string& path, std::string* why = nullptr);
  // Starts playing from the first position at `rate` frames a second, looping at the end.
  void Start(int rate);
  // Fills `frames` stereo frames; silence when nothing plays.
  void Render(std::int16_t* out, int frames);
  void Stop();
  bool Playing() const { return playing_; }
  // The version of libxmp that plays, "4.5.0".
  static const char* LibraryVersion();

private:
  void* context_;
  bool loaded_ = false;
  bool playing_ = false;
};
