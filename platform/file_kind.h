// What a file that is not a plain file is, in the words of the lines that refuse it ("it is a
// FIFO, not a regular file"): shared by the data folder's check and the module's loading.
#pragma once
#include <sys/stat.h>

inline const char* FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}
