// The outputs' checks before the run: writable names, and one file never named twice.
#include "platform/virtual/output_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dangling symbolic link is followed to the name it would create.
std::string FollowDangling(std::string path) {
  for (int hops = 0; hops < 40; hops++) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(path.c_str(), &st) == 0) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    target[n] = 0;
    path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
  }
  return path;
}

// What makes a name the file it is: an existing file's device and inode (so hard links and
// symbolic links meet), else the real path of its folder and its name. Empty: a character
// device, which outputs may share.
std::string Identity(const std::string& name) {
  const std::string path = FollowDangling(name);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode)) return "";
    return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  char folder[PATH_MAX];
  if (!realpath(FolderOf(path).c_str(), folder)) return "name " + path;
  return "name " + std::string(folder) + "/" + NameOf(path);
}

}  // namespace

std::string CannotMake(const OutputFile& output) {
  auto line = [&](const char* why) { return "cannot write " + output.what + " " + output.path + ": " + why; };
  struct stat st {};
  if (stat(output.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return line(std::strerror(EISDIR));
    if (access(output.path.c_str(), W_OK) != 0) return line(std::strerror(errno));
    return "";
  }
  const std::string folder = FolderOf(FollowDangling(output.path));
  if (access(folder.c_str(), W_OK | X_OK) != 0) return line(std::strerror(errno));
  return "";
}

std::string SharedOutput(const std::vector<OutputFile>& outputs) {
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < outputs.size(); i++) {
    seen.push_back(Identity(outputs[i].path));
    for (std::size_t j = 0; j < i; j++)
      if (!seen[i].empty() && seen[i] == seen[j])
        return outputs[j].what + " " + outputs[j].path + " and " + outputs[i].what + " " + outputs[i].path +
               " are one file: give each output a name of its own";
  }
  return "";
}
