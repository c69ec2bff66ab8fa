// trivial_libretro: the least a core can do, to measure ours against: a 320x200 picture and
// silence at 70 refreshes a second, no content, states of no size.
#include <libretro.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Each callback is null until the frontend hands it over through its setter below; retro_run tests
// the ones it uses before calling them.
retro_environment_t environment = nullptr;
retro_video_refresh_t video = nullptr;
retro_audio_sample_batch_t audio = nullptr;
retro_input_poll_t inputPoll = nullptr;
// Starts all zero (black) and is kept from refresh to refresh; neither a load nor a reset clears
// it.
std::vector<std::uint32_t> picture(320 * 200);
// Room for 700 stereo frames of two samples each; retro_run sends at most 686, so it stays within
// the buffer.
std::vector<std::int16_t> silence(2 * 700);
// Picks both the pixel to flip and the sound length in retro_run, which alone advances it.
long refreshes = 0;

}  // namespace

extern "C" {

RETRO_API unsigned retro_api_version(void) { return RETRO_API_VERSION; }
// Declaring no-game support lets the frontend start the core without content, so retro_load_game
// ignores its argument.
RETRO_API void retro_set_environment(retro_environment_t cb) {
  environment = cb;
  bool noGame = true;
  cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { audio = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { inputPoll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t) {}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}
RETRO_API void retro_init(void) {}
RETRO_API void retro_deinit(void) {}
RETRO_API void retro_get_system_info(retro_system_info* info) {
  std::memset(info, 0, sizeof *info);
  info->library_name = "trivial";
  info->library_version = "1";
  info->valid_extensions = "";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  std::memset(info, 0, sizeof *info);
  info->geometry = {320, 200, 320, 200, 4.0f / 3.0f};
  info->timing.fps = 70.0;
  info->timing.sample_rate = 48000.0;
}
// The picture holds 32-bit pixels, which is not libretro's default format, so loading fails when
// the frontend refuses XRGB8888.
RETRO_API bool retro_load_game(const retro_game_info*) {
  retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  refreshes = 0;
  return environment && environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
}
RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game(void) {}
RETRO_API void retro_reset(void) { refreshes = 0; }
RETRO_API void retro_run(void) {
  if (inputPoll) inputPoll();
  // One pixel moves, so that the picture is a new one every refresh, as the show's mostly are.
  picture[static_cast<std::size_t>(refreshes % 64000)] ^= 0x00ffffff;
  // The last argument is the pitch in bytes, not pixels: 1280.
  if (video) video(picture.data(), 320, 200, 320 * 4);
  // 48000 / 70 frames a refresh, as whole frames.
  const long frames = (refreshes + 1) * 48000 / 70 - refreshes * 48000 / 70;
  // Subtracting running totals carries the fraction over: the first refreshes send 685, 686 and
  // 686 frames, and seven send exactly 4800, so the sound never drifts from 48000 a second.
  if (audio) audio(silence.data(), static_cast<std::size_t>(frames));
  refreshes++;
}
// Size 0 tells the frontend that there are no states, and both calls below refuse accordingly.
RETRO_API size_t retro_serialize_size(void) { return 0; }
RETRO_API bool retro_serialize(void*, size_t) { return false; }
RETRO_API bool retro_unserialize(const void*, size_t) { return false; }
RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region(void) { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }

}  // extern "C"
