// libxmp behind the sound kit.
#include "platform/player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xmp.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_kind.h"

namespace {

// No module is anywhere near this; a file past it (a huge sparse file) is not read at all.
constexpr long long kLargestModule = 64ll << 20;

// The whole file into `bytes`; false with the reason in `why`. Opened without blocking and
// checked to be a plain file first, so that a FIFO or a device never holds up the show.
bool ReadModuleFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = std::string(FileKind(st.st_mode)) + ", not a regular file";
    ok = false;
  } else if (st.st_size > kLargestModule) {
    why = std::to_string(st.st_size) + " bytes, more than a module can be";
    ok = false;
  } else {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n == 0) {
        bytes.resize(got);  // it shrank while read: what was there is the module
        break;
      } else if (errno != EINTR) {
        why = std::strerror(errno);
        ok = false;
      }
    }
  }
  close(fd);
  return ok;
}

}  // namespace

MusicPlayer::MusicPlayer() : context_(xmp_create_context()) {}

MusicPlayer::~MusicPlayer() {
  Stop();
  if (loaded_) xmp_release_module(static_cast<xmp_context>(context_));
  xmp_free_context(static_cast<xmp_context>(context_));
}

bool MusicPlayer::Load(const std::string& path, std::string* why) {
  std::string reason;
  std::vector<unsigned char> bytes;
  if (!context_) {
    reason = "the module player could not start";
  } else if (ReadModuleFile(path, bytes, reason)) {
    if (bytes.empty()) {
      reason = "the file is empty";
    } else {
      const int status = xmp_load_module_from_memory(static_cast<xmp_context>(context_), bytes.data(),
                                                     static_cast<long>(bytes.size()));
      loaded_ = status == 0;
      if (status == -XMP_ERROR_FORMAT) reason = "not a module format the player knows";
      else if (status == -XMP_ERROR_SYSTEM) reason = std::strerror(errno);
      else if (status < 0) reason = "the module is damaged";
    }
  }
  if (why) *why = reason;
  return loaded_;
}

void MusicPlayer::Start(int rate) {
  if (!loaded_ || playing_) return;
  playing_ = xmp_start_player(static_cast<xmp_context>(context_), rate, 0) == 0;
}

void MusicPlayer::Render(std::int16_t* out, int frames) {
  const int bytes = frames * 4;
  if (!playing_ || xmp_play_buffer(static_cast<xmp_context>(context_), out, bytes, 0) < 0)
    std::memset(out, 0, static_cast<std::size_t>(bytes));
}

void MusicPlayer::Stop() {
  if (!playing_) return;
  xmp_end_player(static_cast<xmp_context>(context_));
  playing_ = false;
}

const char* MusicPlayer::LibraryVersion() { return xmp_version; }
