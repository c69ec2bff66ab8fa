// Placeholder: the window backend is being written; the virtual machine plays meanwhile.
#include "platform/sdl/window.h"

void StartWindowBackend() {}
