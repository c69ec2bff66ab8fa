// libxmp behind the sound kit.
#include "platform/player.h"

#include <xmp.h>

#include <cstring>

MusicPlayer::MusicPlayer() : context_(xmp_create_context()) {}

MusicPlayer::~MusicPlayer() {
  Stop();
  if (loaded_) xmp_release_module(static_cast<xmp_context>(context_));
  xmp_free_context(static_cast<xmp_context>(context_));
}

bool MusicPlayer::Load(const std::string& path) {
  if (!context_) return false;
  loaded_ = xmp_load_module(static_cast<xmp_context>(context_), path.c_str()) == 0;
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
