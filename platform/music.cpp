// libxmp behind the sound kit.
#include "platform/music.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xmp.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/backend.h"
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

// One module rendered into memory at one rate, as far as somebody has asked for it. The
// samples are those of libxmp playing the module once from its start, looping at its end; a
// player only reads them.
class ModuleTrack {
public:
  ModuleTrack(std::vector<unsigned char> bytes, int rate) : bytes_(std::move(bytes)), rate_(rate) {}
  ~ModuleTrack() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      quit_ = true;
    }
    if (ahead_.joinable()) ahead_.join();
    if (context_) {
      if (started_) xmp_end_player(context_);
      xmp_release_module(context_);
      xmp_free_context(context_);
    }
  }
  ModuleTrack(const ModuleTrack&) = delete;
  ModuleTrack& operator=(const ModuleTrack&) = delete;

  // Loads the module; the reason when libxmp refuses it.
  std::string Open() {
    context_ = xmp_create_context();
    if (!context_) return "the module player could not start";
    const int status = xmp_load_module_from_memory(context_, bytes_.data(), static_cast<long>(bytes_.size()));
    if (status == 0) return "";
    xmp_free_context(context_);
    context_ = nullptr;
    if (status == -XMP_ERROR_FORMAT) return "not a module format the player knows";
    if (status == -XMP_ERROR_SYSTEM) return std::strerror(errno);
    return "the module is damaged";
  }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  int Rate() const { return rate_; }

  // Copies frames [from, from + frames) into `out`, rendering them first if need be.
  void Read(std::int64_t from, std::int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(lock_);
    RenderTo(from + frames);
    const std::int64_t have = static_cast<std::int64_t>(samples_.size() / 2);
    const std::int64_t n = std::max<std::int64_t>(0, std::min<std::int64_t>(frames, have - from));
    if (n > 0) std::memcpy(out, samples_.data() + 2 * from, static_cast<std::size_t>(n) * 4);
    if (n < frames) std::memset(out + 2 * n, 0, static_cast<std::size_t>(frames - n) * 4);
  }

  void RenderAhead(std::int64_t frames) {
    std::lock_guard<std::mutex> hold(lock_);
    if (ahead_.joinable() || failed_) return;
    try {
      ahead_ = std::thread([this, frames] {
        for (;;) {
          std::lock_guard<std::mutex> hold(lock_);
          if (quit_ || failed_ || static_cast<std::int64_t>(samples_.size() / 2) >= frames) return;
          RenderTo(static_cast<std::int64_t>(samples_.size() / 2) + kChunk);
        }
      });
    } catch (const std::system_error&) {
      // No threads here (a page): the music is rendered as it is asked for.
    }
  }

private:
  static constexpr int kChunk = 4096;

  // Renders whole chunks until `frames` are there; the lock is held.
  void RenderTo(std::int64_t frames) {
    if (!context_ || failed_) return;
    if (!started_) {
      started_ = true;
      if (xmp_start_player(context_, rate_, 0) != 0) failed_ = true;
    }
    while (!failed_ && static_cast<std::int64_t>(samples_.size() / 2) < frames) {
      const std::size_t at = samples_.size();
      samples_.resize(at + 2 * kChunk);
      if (xmp_play_buffer(context_, samples_.data() + at, kChunk * 4, 0) < 0) {
        std::fill(samples_.begin() + static_cast<std::ptrdiff_t>(at), samples_.end(), 0);
        failed_ = true;
      }
    }
  }

  std::vector<unsigned char> bytes_;
  int rate_;
  xmp_context context_ = nullptr;
  std::mutex lock_;
  std::vector<std::int16_t> samples_;
  bool started_ = false;
  bool failed_ = false;  // past here only silence
  bool quit_ = false;
  std::thread ahead_;
};

namespace {

// The tracks of this process: a module played again (a seek, a reset, a restored snapshot)
// is not rendered again. A few are kept, the newest last.
std::mutex tracksLock;
std::vector<std::shared_ptr<ModuleTrack>>& Tracks() {
  static std::vector<std::shared_ptr<ModuleTrack>> tracks;
  return tracks;
}

}  // namespace

Music::Music() = default;

Music::~Music() = default;

bool Music::Load(const std::string& path, std::string* why) {
  std::string reason;
  std::vector<unsigned char> bytes;
  track_.reset();
  if (ReadModuleFile(path, bytes, reason)) {
    if (bytes.empty()) {
      reason = "the file is empty";
    } else {
      std::lock_guard<std::mutex> hold(tracksLock);
      for (const auto& t : Tracks())
        if (t->Bytes() == bytes) track_ = t;
      if (!track_) {
        // Opened at the one rate every output plays at; Start asks for it.
        auto track = std::make_shared<ModuleTrack>(std::move(bytes), kAudioRate);
        reason = track->Open();
        if (reason.empty()) {
          track_ = track;
          Tracks().push_back(track);
          if (Tracks().size() > 2) Tracks().erase(Tracks().begin());
        }
      }
    }
  }
  if (why) *why = reason;
  return track_ != nullptr;
}

void Music::Start() { Resume(0); }

void Music::Resume(std::int64_t frames) {
  position_ = frames;
  playing_ = track_ != nullptr;
}

void Music::Render(std::int16_t* out, int frames) {
  if (!playing_) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
    return;
  }
  track_->Read(position_, out, frames);
  position_ += frames;
}

void Music::Stop() {
  playing_ = false;
  position_ = 0;
}

void Music::RenderAhead(double seconds) {
  if (track_) track_->RenderAhead(static_cast<std::int64_t>(seconds * track_->Rate()));
}

const char* Music::LibraryVersion() { return xmp_version; }
