// A small libretro frontend for the tests: loads the core with dlopen, answers its environment
// calls, keeps the last picture and all the sound, and gives keys and RetroPad buttons.
#pragma once
#include <libretro.h>

#include <cstdint>
#include <string>
#include <vector>

class Frontend {
public:
  // Loads the core and starts it without content; false (with Error()) when it cannot.
  bool Load(const std::string& core, const std::string& sequence = "show");
  // Unloads the game, deinitialises and closes the library.
  void Unload();
  ~Frontend() { Unload(); }

  // One retro_run: one display refresh. Runs() counts them since the load (or a state load).
  void Run();
  void RunTo(long refresh) {
    while (runs_ < refresh && !shutdown_) Run();
  }
  long Runs() const { return runs_; }

  // A key through the keyboard callback, pressed and released before the next retro_run.
  void PressKey(unsigned keycode, std::uint16_t modifiers = 0);
  // A RetroPad button held for the next retro_run.
  void PressButton(unsigned id) { button_ = static_cast<int>(id); }

  std::vector<unsigned char> Save();
  bool Restore(const std::vector<unsigned char>& state, long refresh);
  void Reset();

  // The last picture as 24-bit RGB rows, at the size the core gave it.
  std::vector<unsigned char> PictureRgb() const;
  // The last picture as the runner's video shows it at --scale 1: 320 x 240, 24-bit RGB.
  std::vector<unsigned char> PictureAsVideo() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::int16_t>& Sound() const { return sound_; }
  // Forgets the sound kept so far (a long run measured for its memory).
  void DropSound() { std::vector<std::int16_t>().swap(sound_); }
  bool ShutdownAsked() const { return shutdown_; }
  const std::string& LogText() const { return log_; }
  const std::string& Error() const { return error_; }
  // Where the core looks for a data set first; empty: a folder with none.
  std::string systemFolder;
  // The core options version the frontend answers (0: it does not know the call).
  unsigned optionsVersion = 2;

  // The option the core declared: the environment call it used, its key, values and default.
  struct Option {
    unsigned call = 0;
    std::string key, defaultValue;
    std::vector<std::string> values;
  };
  const Option& DeclaredOption() const { return option_; }

private:
  friend struct FrontendCallbacks;
  void* library_ = nullptr;
  bool loaded_ = false;
  long runs_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::int16_t> sound_;
  retro_keyboard_event_t keyboard_ = nullptr;
  int button_ = -1;
  bool shutdown_ = false;
  std::string sequence_;
  std::string log_, error_;
  Option option_;
  template <typename F>
  F Entry(const char* name) const;
};
