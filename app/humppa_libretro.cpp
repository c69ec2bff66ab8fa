// humppa_libretro: the show and the reel as a libretro core. It needs no content; every
// retro_run is one display refresh of the VGA (70 a second) with its picture and sound.
#include <dlfcn.h>
#include <libretro.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/libretro/keyboard.h"
#include "platform/libretro/picture.h"
#include "platform/libretro/run.h"
#include "platform/libretro/state.h"
#include "platform/data_path.h"
#include "platform/machine.h"
#include "platform/music.h"
#include "platform/virtual/timeline.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "show/show.h"

namespace {

retro_environment_t environment = nullptr;
retro_video_refresh_t video = nullptr;
retro_audio_sample_batch_t audio = nullptr;
retro_input_poll_t inputPoll = nullptr;
retro_input_state_t inputState = nullptr;
retro_log_printf_t logPrintf = nullptr;

constexpr int kSequenceShow = 0, kSequenceReel = 1;
constexpr const char* kSequenceOption = "humppa_sequence";

// Made at the load and ended at the unload or the deinit. Never by the process's exit: a
// frontend that ends without retro_deinit would have it reset the sequence after the sequence's
// own globals were destroyed.
CoreRun* run = nullptr;
int sequence = kSequenceShow;
CorePicture picture;
int shownWidth = 0, shownHeight = 0;
bool shutdownAsked = false;
bool canDupe = false;         // the frontend takes a null picture as the last one again
bool pictureSent = false;     // since the load, the reset or the state loaded
unsigned padHeld = 0;         // the RetroPad buttons held at the last poll

void Log(retro_log_level level, const std::string& line) {
  if (logPrintf)
    logPrintf(level, "[humppa] %s\n", line.c_str());
  else
    std::fprintf(stderr, "[humppa] %s\n", line.c_str());
}

void GiveKey(std::uint16_t word) {
  if (run && word) run->GiveKey(word);
}

void RETRO_CALLCONV KeyboardEvent(bool down, unsigned keycode, uint32_t, uint16_t modifiers) {
  if (down) GiveKey(KeyWordOfRetroKey(keycode, modifiers));
}

// B or Start ends the running scene as a key does; Select is Esc.
void PollPad() {
  if (!inputPoll || !inputState) return;
  inputPoll();
  static const struct {
    unsigned id;
    std::uint16_t word;
  } buttons[] = {{RETRO_DEVICE_ID_JOYPAD_B, 0x3920}, {RETRO_DEVICE_ID_JOYPAD_START, 0x3920},
                 {RETRO_DEVICE_ID_JOYPAD_SELECT, 0x011B}};
  unsigned held = 0;
  for (const auto& b : buttons)
    if (inputState(0, RETRO_DEVICE_JOYPAD, 0, b.id)) held |= 1u << b.id;
  for (const auto& b : buttons)
    if ((held & ~padHeld) & (1u << b.id)) GiveKey(b.word);
  padHeld = held;
}

int ChosenSequence() {
  retro_variable variable{kSequenceOption, nullptr};
  if (environment && environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) && variable.value)
    return std::strcmp(variable.value, "reel") == 0 ? kSequenceReel : kSequenceShow;
  return kSequenceShow;
}

void EndRun() {
  delete run;
  run = nullptr;
}

// The sequence `which` from its beginning.
void NewRun(int which) {
  EndRun();
  sequence = which;
  run = new CoreRun(which == kSequenceReel ? reel::kCalls : show::kCalls,
                    [](const std::string& l) { Log(RETRO_LOG_ERROR, l); });
  run->Start();
}

// One size for the states of both sequences, the larger snapshot's: a frontend keeps it.
std::size_t StateSize() {
  static const std::size_t size = [] {
    // Only read: a snapshot's size does not depend on what the sequence holds.
    VirtualBackend vm;
    const std::size_t show = Timeline(show::kCalls).Snapshot(vm).size();
    const std::size_t reel = Timeline(reel::kCalls).Snapshot(vm).size();
    return kStateHeader + std::max(show, reel);
  }();
  return size;
}

// Where the data set may be: the frontend's system folder (its humppa/ folder first), then the
// data/ folder beside this core's own file, as a build leaves it. Never the working directory:
// the frontend's own files are there, and it is not the core's to change.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const char* system = nullptr;
  if (environment && environment(RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY, &system) && system && *system) {
    std::string folder = system;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folders.push_back((folder == "/" ? "" : folder) + "/humppa");
    folders.push_back(folder);
  }
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&retro_api_version), &self) && self.dli_fname) {
    char real[PATH_MAX];
    const std::string file = realpath(self.dli_fname, real) ? real : self.dli_fname;
    const std::size_t slash = file.rfind('/');
    folders.push_back((slash == std::string::npos ? std::string(".") : file.substr(0, slash)) + "/data");
  }
  return folders;
}

// "a, b and c"
std::string Listed(const std::vector<std::string>& items, std::size_t most = SIZE_MAX) {
  std::string text;
  const std::size_t shown = std::min(items.size(), most);
  for (std::size_t i = 0; i < shown; i++) {
    if (i > 0) text += i + 1 == shown && shown == items.size() ? " and " : ", ";
    text += items[i];
  }
  if (shown < items.size()) text += " and " + std::to_string(items.size() - shown) + " more";
  return text;
}

// Points the show's file opening at the folder that holds the whole data set; false, with a
// line naming what is missing and where the core looked, when no folder does.
bool FindData() {
  const std::vector<std::string> folders = DataFolders();
  std::size_t nearest = 0;
  std::vector<std::string> nearestMissing = DataFiles();
  for (std::size_t i = 0; i < folders.size(); i++) {
    const std::vector<std::string> missing = MissingDataFiles(folders[i]);
    if (missing.empty()) {
      SetDataFolder(folders[i]);
      Log(RETRO_LOG_INFO, "playing the data set in " + folders[i]);
      return true;
    }
    if (missing.size() < nearestMissing.size()) {
      nearest = i;
      nearestMissing = missing;
    }
  }
  const std::string where = folders.empty() ? "nowhere (no system folder)" : Listed(folders);
  std::string line = "cannot play: no data set found (" + Listed(DataFiles(), 3) + "); looked in " + where;
  if (nearestMissing.size() < DataFiles().size())
    line += "; " + folders[nearest] + " lacks " + Listed(nearestMissing, 6);
  if (!folders.empty()) line += ". Copy the data set (a build's data/ folder) to " + folders.front();
  Log(RETRO_LOG_ERROR, line);
  return false;
}

// The show plays a module that cannot be loaded in silence; the frontend's user hears nothing
// and would not know why, so it is said in the log before the show starts.
void CheckMusic() {
  const std::string path = DataPath("humppa.xm");
  Music music;
  std::string why;
  if (!music.Load(path, &why))
    Log(RETRO_LOG_WARN, "the music " + path + " cannot be played (" + why + "): the show plays without sound");
}

// The picture's size and shape for the frontend; after the start, a change of mode is
// announced as a new geometry.
retro_game_geometry Geometry() {
  retro_game_geometry geometry{};
  geometry.base_width = static_cast<unsigned>(shownWidth ? shownWidth : 640);
  geometry.base_height = static_cast<unsigned>(shownHeight ? shownHeight : 400);
  geometry.max_width = 640;
  geometry.max_height = 400;
  geometry.aspect_ratio = 4.0f / 3.0f;
  return geometry;
}

void Announce(bool change) {
  shownWidth = picture.width;
  shownHeight = picture.height;
  retro_game_geometry geometry = Geometry();
  if (change && environment) environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
}

}  // namespace

extern "C" {

RETRO_API unsigned retro_api_version(void) { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
  environment = cb;
  bool noGame = true;
  cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
  // The option with its labels and sublabel where the frontend takes them (the second version
  // of the core options), else as the first interface's variable; either way it is read back
  // by GET_VARIABLE.
  unsigned optionsVersion = 0;
  if (!cb(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &optionsVersion)) optionsVersion = 0;
  if (optionsVersion >= 2) {
    static retro_core_option_v2_definition definitions[] = {
        {kSequenceOption, "Sequence", nullptr,
         "The show, or the extra reel of jointed 3D objects. A change starts the chosen one from its beginning.",
         nullptr, nullptr, {{"show", "The show"}, {"reel", "The reel"}, {nullptr, nullptr}}, "show"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {{nullptr, nullptr}}, nullptr},
    };
    static retro_core_options_v2 options{nullptr, definitions};
    cb(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2, &options);
  } else {
    static const retro_variable variables[] = {
        {kSequenceOption, "Sequence; show|reel"},
        {nullptr, nullptr},
    };
    cb(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(variables));
  }
  retro_log_callback log{};
  if (cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log)) logPrintf = log.log;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { audio = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { inputPoll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { inputState = cb; }
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_init(void) {}

RETRO_API void retro_deinit(void) { EndRun(); }

RETRO_API void retro_get_system_info(retro_system_info* info) {
  std::memset(info, 0, sizeof *info);
  info->library_name = "humppa";
  info->library_version = HUMPPA_VERSION;
  info->valid_extensions = "";
  info->need_fullpath = false;
  info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  std::memset(info, 0, sizeof *info);
  info->geometry = Geometry();
  info->timing.fps = 70.0;
  info->timing.sample_rate = kAudioRate;
}

RETRO_API bool retro_load_game(const retro_game_info*) {
  retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  if (!environment || !environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
    Log(RETRO_LOG_ERROR, "the frontend does not take XRGB8888 pictures");
    return false;
  }
  if (!FindData()) return false;
  CheckMusic();
  static const retro_input_descriptor descriptors[] = {
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, "End the scene"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "End the scene"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_SELECT, "Quit (Esc)"},
      {0, 0, 0, 0, nullptr},
  };
  environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor*>(descriptors));
  retro_keyboard_callback keyboard{KeyboardEvent};
  environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
  if (!environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, &canDupe)) canDupe = false;
  pictureSent = false;
  shutdownAsked = false;
  padHeld = 0;
  NewRun(ChosenSequence());
  // A state names the data set by a checksum of its files: read once here, not by the first
  // state saved or loaded (a frontend's rewind or run-ahead does that in a frame).
  StateSize();
  run->Save();
  TakePicture(machine, picture);
  Announce(false);
  return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }

RETRO_API void retro_unload_game(void) {
  EndRun();
  SetDataFolder("");
}

RETRO_API void retro_reset(void) {
  if (!run) return;
  shutdownAsked = false;
  pictureSent = false;
  run->Start();
}

RETRO_API void retro_run(void) {
  if (!run) return;
  bool updated = false;
  if (environment && environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated &&
      ChosenSequence() != sequence) {
    // Another sequence chosen: it starts from its beginning.
    NewRun(ChosenSequence());
    shutdownAsked = pictureSent = false;
  }
  PollPad();
  run->Step();
  const bool changed = run->TakeScreenChanged();
  if (changed) TakePicture(machine, picture);
  if (picture.width != shownWidth || picture.height != shownHeight) Announce(true);
  if (video) {
    // The frontend that keeps the last picture is told it is the same again (with its pitch:
    // RetroArch keeps that of the last call for its screenshots).
    const bool again = !changed && canDupe && pictureSent;
    video(again ? nullptr : picture.pixels.data(), static_cast<unsigned>(picture.width),
          static_cast<unsigned>(picture.height), static_cast<std::size_t>(picture.width) * 4);
    pictureSent = true;
  }
  const auto& sound = run->Sound();
  if (audio) {
    // The frontend may take less than it is given at a time.
    std::size_t done = 0, frames = sound.size() / 2;
    while (done < frames) {
      const std::size_t taken = audio(sound.data() + 2 * done, frames - done);
      if (taken == 0) break;
      done += taken;
    }
  }
  if (run->Ended() && !shutdownAsked) {
    shutdownAsked = true;
    if (environment) environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
  }
}

RETRO_API size_t retro_serialize_size(void) { return StateSize(); }

RETRO_API bool retro_serialize(void* data, size_t size) {
  if (!run || size < StateSize()) return false;
  return WriteState(sequence, run->Save(), data, size);
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
  StateRead read;
  std::string why = ReadState(data, size, read);
  if (why.empty() && !run) why = "no sequence is playing";
  if (why.empty() && read.sequence != sequence) {
    // A state of the other sequence: it plays from there, or the one playing goes on as it was.
    const int was = sequence;
    const std::vector<std::uint8_t> undo = run->Save();
    NewRun(read.sequence);
    why = run->Load(read.snapshot, read.length);
    if (!why.empty()) {
      NewRun(was);
      run->Load(undo.data(), undo.size());
    }
  } else if (why.empty()) {
    why = run->Load(read.snapshot, read.length);
  }
  if (!why.empty()) {
    Log(RETRO_LOG_ERROR, "the state is not loaded: " + why);
    return false;
  }
  shutdownAsked = false;
  pictureSent = false;
  return true;
}

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region(void) { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }

}  // extern "C"
