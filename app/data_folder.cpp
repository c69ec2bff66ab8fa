// Finding the data folder and refusing special files in it before the show.
#include "app/data_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_kind.h"

namespace {

// The program ends with status 2 (its main returns ProgramExit's status).
[[noreturn]] void Refuse(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  throw ProgramExit{2};
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (!S_ISLNK(st.st_mode) || stat(path.c_str(), &st) == 0);
}

// What of the data `folder` lacks: the pictures the program opens (a module that is missing
// leaves the show silent, with its own word).
std::vector<std::string> Lacking(const std::string& folder, bool reel) {
  std::vector<std::string> missing;
  for (const std::string& name : DataPictures(reel))
    if (!Exists(folder + "/" + name)) missing.push_back(name);
  return missing;
}

// A folder meant as the data: it holds the module or one of the pictures.
bool LooksLikeData(const std::string& folder, bool reel) {
  return Exists(folder + "/humppa.xm") || Lacking(folder, reel).size() < DataPictures(reel).size();
}

bool HoldsData(const std::string& folder, bool reel) {
  return Exists(folder + "/humppa.xm") && Lacking(folder, reel).empty();
}

// The data folder `where` lacks pictures: no data found, the line says which.
void RefuseLacking(const char* program, const std::string& where, bool reel) {
  const std::vector<std::string> missing = Lacking(".", reel);
  if (missing.empty()) return;
  std::string which;
  if (missing.size() == DataPictures(reel).size()) {
    which = "it holds none of the pictures";
  } else {
    which = "it lacks ";
    for (std::size_t i = 0; i < missing.size() && i < 3; i++) which += (i ? ", " : "") + missing[i];
    if (missing.size() > 3) which += " and " + std::to_string(missing.size() - 3) + " more";
  }
  Refuse(program, "no data found (humppa.xm and the pictures) in " + where + ": " + which +
                      "; name the folder that holds them with --data DIR");
}

// The installed data folder, found from the folder of this program's own file (bin/ beside
// share/humppa/) unless it was installed to an absolute path; empty when that cannot be told.
std::string InstalledDataFolder() {
#ifdef HUMPPA_INSTALLED_DATA
  if (HUMPPA_INSTALLED_DATA[0] == '/') return HUMPPA_INSTALLED_DATA;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  const std::string path(self, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1) + HUMPPA_INSTALLED_DATA;
#else
  return "";
#endif
}

std::string WorkingDirectory() {
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

bool IsPicture(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return end == ".PCX";
}

// The module is not checked here: one that cannot be played leaves the show silent, with a
// word of its own when the music is loaded.
void RefuseSpecialPictures(const char* program) {
  DIR* folder = opendir(".");
  if (!folder) return;  // the show says which file it misses
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (!IsPicture(name) || stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    const std::string where = WorkingDirectory() + "/" + name;
    closedir(folder);
    Refuse(program, "cannot read the picture " + where + ": it is " + FileKind(st.st_mode) + ", not a regular file");
  }
  closedir(folder);
}

}  // namespace

void EnterDataFolder(const std::string& given, const char* program, bool reel) {
  if (!given.empty()) {
    if (chdir(given.c_str()) != 0) Refuse(program, "cannot use the data folder " + given + ": " + std::strerror(errno));
    RefuseSpecialPictures(program);
    RefuseLacking(program, "the data folder " + given, reel);
    return;
  }
  if (LooksLikeData(".", reel)) {
    RefuseSpecialPictures(program);
    RefuseLacking(program, "the working directory " + WorkingDirectory(), reel);
    return;
  }
  std::string looked = "the working directory " + WorkingDirectory();
  const std::string installed = InstalledDataFolder();
  if (!installed.empty()) {
    if (HoldsData(installed, reel) && chdir(installed.c_str()) == 0) {
      RefuseSpecialPictures(program);
      return;
    }
    looked += ", the installed data folder " + installed;
  }
#ifdef HUMPPA_BUILD_DATA
  if (HoldsData(HUMPPA_BUILD_DATA, reel) && chdir(HUMPPA_BUILD_DATA) == 0) {
    RefuseSpecialPictures(program);
    return;
  }
  looked += " and the build's data folder " HUMPPA_BUILD_DATA;
#endif
  Refuse(program,
         "no data found (humppa.xm and the pictures): looked in " + looked + "; name the folder with --data DIR");
}
