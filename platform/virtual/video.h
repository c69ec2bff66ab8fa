// A video file of a virtual run: every display refresh (70 a second) as one frame, encoded by
// ffmpeg, then muxed with the run's sound.
#pragma once
#include <cstdio>
#include <string>
#include <sys/types.h>

struct Machine;

class VideoRecorder {
public:
  // Starts the encoder for `path`; the sound is taken from `wavPath` at the end. False, with
  // a line on standard error, when ffmpeg cannot be started.
  bool Open(const std::string& path, const std::string& wavPath);
  // One frame: the screen as the window shows it, 640 x 480.
  void Frame(const Machine& m);
  // Ends the encoding and puts picture and sound together; false when ffmpeg failed.
  bool Close();
  bool IsOpen() const { return pipe_ != nullptr; }

private:
  std::string path_, wavPath_, silentPath_;
  std::FILE* pipe_ = nullptr;
  pid_t encoder_ = -1;
};
