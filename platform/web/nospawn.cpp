// The browser starts no programs: emscripten's C library has no posix_spawnp, which the
// virtual backend's video recorder calls to start its encoder. Here it fails as spawning
// fails where the program is missing, and the recorder says so; the page never records.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
