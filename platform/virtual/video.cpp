// The virtual run's video: raw frames piped to ffmpeg, then picture and sound muxed. ffmpeg
// is started with an argument vector, never through a shell, so no file name is interpreted.
#include "platform/virtual/video.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"

extern char** environ;

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Starts ffmpeg with `args`; with `input` set, its standard input is the returned pipe.
pid_t Spawn(const std::vector<std::string>& args, std::FILE** input) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (input) {
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (input) {
    close(fds[0]);
    if (pid > 0)
      *input = fdopen(fds[1], "wb");
    else
      close(fds[1]);
  }
  return pid;
}

bool Finished(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool VideoRecorder::Open(const std::string& path, const std::string& wavPath) {
  path_ = path;
  wavPath_ = wavPath;
  silentPath_ = path + ".picture.mkv";
  std::signal(SIGPIPE, SIG_IGN);  // an encoder that dies shows as a failed write, not a kill
  encoder_ = Spawn({"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    std::to_string(kWidth) + "x" + std::to_string(kHeight), "-r", "70", "-i", "-", "-c:v",
                    "libx264", "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", silentPath_},
                   &pipe_);
  if (encoder_ <= 0 || !pipe_) {
    std::fprintf(stderr, "cannot start ffmpeg for the video (Debian package ffmpeg)\n");
    pipe_ = nullptr;
    return false;
  }
  return true;
}

void VideoRecorder::Frame(const Machine& m) {
  if (!pipe_) return;
  std::vector<std::uint32_t> screen(kScreenWidth * kScreenHeight);
  RenderScreen(m, screen.data());
  const std::vector<std::uint32_t> shown = ScaleNearest(screen.data(), kWidth, kHeight);
  std::vector<unsigned char> rgb(shown.size() * 3);
  for (std::size_t i = 0; i < shown.size(); i++) {
    rgb[3 * i] = static_cast<unsigned char>(shown[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(shown[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(shown[i]);
  }
  if (std::fwrite(rgb.data(), 1, rgb.size(), pipe_) != rgb.size()) {
    std::fprintf(stderr, "the video encoder stopped; no video is written\n");
    std::fclose(pipe_);
    pipe_ = nullptr;
  }
}

bool VideoRecorder::Close() {
  if (!pipe_) {
    if (encoder_ > 0) waitpid(encoder_, nullptr, 0);
    std::remove(silentPath_.c_str());
    return false;
  }
  std::fclose(pipe_);
  pipe_ = nullptr;
  bool ok = Finished(encoder_);
  if (ok)
    ok = Finished(Spawn({"ffmpeg", "-loglevel", "error", "-y", "-i", silentPath_, "-i", wavPath_, "-c:v", "copy",
                         "-c:a", "aac", "-b:a", "192k", "-shortest", path_},
                        nullptr));
  std::remove(silentPath_.c_str());
  if (!ok) std::fprintf(stderr, "ffmpeg could not write the video %s\n", path_.c_str());
  return ok;
}
