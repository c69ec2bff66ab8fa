// The test frontend's environment, callbacks and entry points of the core.
#include "frontend.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/render.h"

// The core calls plain functions: they reach the one frontend in use through here.
struct FrontendCallbacks {
  // Load points this at the frontend being loaded, so the callbacks reach whichever one loaded
  // last.
  static Frontend* in_use;

  static bool RETRO_CALLCONV Environment(unsigned cmd, void* data) {
    Frontend& f = *in_use;
    switch (cmd) {
      case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
        // Version 0 plays a frontend that doesn't know the call: the answer is false and `data`
        // stays unwritten.
        if (!f.optionsVersion) return false;
        *static_cast<unsigned*>(data) = f.optionsVersion;
        return true;
      case RETRO_ENVIRONMENT_SET_VARIABLES: {
        // "Description; first|second", the first value the default.
        const auto* variable = static_cast<const retro_variable*>(data);
        // Assigning the whole option drops values from an earlier declaration; `cmd` is kept so
        // that a test can tell which interface the core chose.
        f.option_ = {cmd, variable->key, "", {}};
        std::string values = variable->value;
        values = values.substr(values.find("; ") + 2);
        // For "show|reel" (9 characters) the first pass ends at the bar, 4, and the next starts at
        // 5; there find() gives npos, min() makes it 9, and `at` becomes 10, which ends the loop.
        // With `<=` even an empty list yields one empty value, so front() below has something to
        // return.
        for (std::size_t at = 0; at <= values.size();) {
          const std::size_t bar = std::min(values.find('|', at), values.size());
          f.option_.values.push_back(values.substr(at, bar - at));
          at = bar + 1;
        }
        f.option_.defaultValue = f.option_.values.front();
        return true;
      }
      case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2: {
        if (f.optionsVersion < 2) return false;
        // Only the first definition of the array is read.
        const auto& definition = *static_cast<const retro_core_options_v2*>(data)->definitions;
        f.option_ = {cmd, definition.key, definition.default_value ? definition.default_value : "", {}};
        // The array has no count: an entry with a null value ends it.
        for (const retro_core_option_value* v = definition.values; v->value; v++) f.option_.values.push_back(v->value);
        return true;
      }
      case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
      case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
      case RETRO_ENVIRONMENT_SET_GEOMETRY:
        return true;
      case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
      case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        // Video copies four bytes a pixel, so no other format is accepted.
        return *static_cast<const retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
      case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = Log;
        return true;
      case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
        *static_cast<const char**>(data) = f.systemFolder.empty() ? "/nonexistent" : f.systemFolder.c_str();
        return true;
      case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        f.keyboard_ = static_cast<const retro_keyboard_callback*>(data)->callback;
        return true;
      case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* variable = static_cast<retro_variable*>(data);
        // This is the one key with an answer. The core gets a pointer into sequence_, not a copy
        // of the text.
        if (std::strcmp(variable->key, "humppa_sequence") != 0) return false;
        variable->value = f.sequence_.c_str();
        return true;
      }
      case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = false;
        return true;
      case RETRO_ENVIRONMENT_SHUTDOWN:
        // The request is only noted here; RunTo checks it before each further refresh.
        f.shutdown_ = true;
        return true;
      default:
        return false;
    }
  }

  static void RETRO_CALLCONV Log(retro_log_level, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // A message longer than 1023 characters is cut to fit, still null-terminated.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    in_use->log_ += line;
  }

  static void RETRO_CALLCONV Video(const void* data, unsigned width, unsigned height, size_t pitch) {
    Frontend& f = *in_use;
    // The core may pass null because GET_CAN_DUPE was answered with true; the kept picture and its
    // size stay as they are.
    if (!data) return;  // the same picture again
    f.width_ = static_cast<int>(width);
    f.height_ = static_cast<int>(height);
    f.pixels_.resize(static_cast<std::size_t>(width) * height);
    // `pitch` counts bytes and may exceed the visible row: at width 320, 1280 bytes are copied
    // from each row and any padding is left out, so pixels_ is tightly packed.
    for (unsigned y = 0; y < height; y++)
      std::memcpy(f.pixels_.data() + y * width, static_cast<const char*>(data) + y * pitch, width * 4);
  }

  static size_t RETRO_CALLCONV Audio(const int16_t* data, size_t frames) {
    // A frame is a left and a right sample, hence twice as many values as frames.
    in_use->sound_.insert(in_use->sound_.end(), data, data + 2 * frames);
    return frames;
  }
  static void RETRO_CALLCONV Sample(int16_t, int16_t) {}
  static void RETRO_CALLCONV Poll() {}
  static int16_t RETRO_CALLCONV Input(unsigned port, unsigned device, unsigned, unsigned id) {
    // A match gives 1, anything else 0. While button_ is -1 no button reads as held.
    return port == 0 && device == RETRO_DEVICE_JOYPAD && static_cast<int>(id) == in_use->button_;
  }
};

Frontend* FrontendCallbacks::in_use = nullptr;

template <typename F>
F Frontend::Entry(const char* name) const {
  // Nothing checks F against the symbol's real type, so each caller must spell out the exact
  // signature.
  return reinterpret_cast<F>(dlsym(library_, name));
}

bool Frontend::Load(const std::string& core, const std::string& sequence) {
  Unload();
  // This must come before retro_set_environment, as the core may call Environment from inside it.
  FrontendCallbacks::in_use = this;
  option_ = {};
  sequence_ = sequence;
  library_ = dlopen(core.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    error_ = dlerror();
    return false;
  }
  if (Entry<unsigned (*)()>("retro_api_version")() != RETRO_API_VERSION) {
    error_ = "another libretro API version";
    return false;
  }
  Entry<void (*)(retro_environment_t)>("retro_set_environment")(FrontendCallbacks::Environment);
  Entry<void (*)(retro_video_refresh_t)>("retro_set_video_refresh")(FrontendCallbacks::Video);
  Entry<void (*)(retro_audio_sample_t)>("retro_set_audio_sample")(FrontendCallbacks::Sample);
  Entry<void (*)(retro_audio_sample_batch_t)>("retro_set_audio_sample_batch")(FrontendCallbacks::Audio);
  Entry<void (*)(retro_input_poll_t)>("retro_set_input_poll")(FrontendCallbacks::Poll);
  Entry<void (*)(retro_input_state_t)>("retro_set_input_state")(FrontendCallbacks::Input);
  Entry<void (*)()>("retro_init")();
  // Reset before retro_load_game, so a shutdown asked for or sound sent during the load is kept.
  runs_ = 0;
  shutdown_ = false;
  sound_.clear();
  if (!Entry<bool (*)(const retro_game_info*)>("retro_load_game")(nullptr)) {
    error_ = "retro_load_game failed: " + log_;
    return false;
  }
  loaded_ = true;
  return true;
}

void Frontend::Unload() {
  if (!library_) return;
  // A load that was refused has no game to unload, but the library is still deinitialised and
  // closed.
  if (loaded_) Entry<void (*)()>("retro_unload_game")();
  Entry<void (*)()>("retro_deinit")();
  dlclose(library_);
  library_ = nullptr;
  loaded_ = false;
  // The callback points into the library just closed; null makes PressKey do nothing.
  keyboard_ = nullptr;
}

void Frontend::Run() {
  Entry<void (*)()>("retro_run")();
  // A button lasts one refresh, so PressButton is needed again before each Run that should see it.
  button_ = -1;
  runs_++;
}

void Frontend::PressKey(unsigned keycode, std::uint16_t modifiers) {
  if (!keyboard_) return;
  keyboard_(true, keycode, 0, modifiers);
  keyboard_(false, keycode, 0, modifiers);
}

std::vector<unsigned char> Frontend::Save() {
  // The core is asked for the size first; an empty result means that it refused to save.
  std::vector<unsigned char> state(Entry<size_t (*)()>("retro_serialize_size")());
  if (!Entry<bool (*)(void*, size_t)>("retro_serialize")(state.data(), state.size())) state.clear();
  return state;
}

bool Frontend::Restore(const std::vector<unsigned char>& state, long refresh) {
  if (!Entry<bool (*)(const void*, size_t)>("retro_unserialize")(state.data(), state.size())) return false;
  // The caller supplies the refresh count: after restoring with 2500, RunTo(2600) runs 100
  // refreshes. A refused state leaves the count alone.
  runs_ = refresh;
  shutdown_ = false;
  return true;
}

void Frontend::Reset() {
  Entry<void (*)()>("retro_reset")();
  runs_ = 0;
  // Left set, this would stop RunTo before its first refresh.
  shutdown_ = false;
}

std::vector<unsigned char> Frontend::PictureRgb() const {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels_.size() * 3);
  // The top byte is dropped: 0x00123456 becomes 0x12, 0x34, 0x56.
  for (std::uint32_t p : pixels_) rgb.insert(rgb.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
  return rgb;
}

std::vector<unsigned char> Frontend::PictureAsVideo() const {
  // The core gives mode 13h one pixel a pixel: doubled, it is the 640 x 400 screen the runner
  // scales from.
  std::vector<std::uint32_t> screen(kScreenWidth * kScreenHeight);
  if (width_ == kScreenWidth && height_ == kScreenHeight) {
    screen = pixels_;
  } else if (width_ * 2 == kScreenWidth && height_ * 2 == kScreenHeight) {
    // Integer division repeats each pixel in a 2 x 2 block: screen pixel x 5, y 3 comes from
    // column 2, row 1.
    for (int y = 0; y < kScreenHeight; y++)
      for (int x = 0; x < kScreenWidth; x++) screen[y * kScreenWidth + x] = pixels_[(y / 2) * width_ + x / 2];
  } else {
    // Any other size, including 0 x 0 before the first picture, gives an empty result.
    return {};
  }
  const std::vector<std::uint32_t> scaled = ScaleNearest(screen.data(), 320, 240);
  std::vector<unsigned char> rgb;
  for (std::uint32_t p : scaled) rgb.insert(rgb.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
  return rgb;
}
