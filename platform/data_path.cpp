// The data folder the show's files are opened from, and the list of the files it needs.
#include "platform/data_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_kind.h"

namespace {

std::string folder_;

}  // namespace

void SetDataFolder(const std::string& folder) { folder_ = folder; }

const std::string& DataFolder() { return folder_; }

std::string DataPath(const char* name) {
  if (folder_.empty()) return name;
  return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

const std::vector<std::string>& DataFiles() {
  // The names the show's code opens (the driver's, the scenes' and the reel's loads); the data
  // set's test keeps this list equal to what tools/datagen makes.
  static const std::vector<std::string> files = {
      "humppa.xm",  "AIJAT.PCX",  "ELEET.PCX",  "ELEETT.PCX", "FAIJA.PCX",    "HOLE.PCX",     "KANGAS.PCX",
      "KAPY.PCX",   "KONE.PCX",   "KUPLAT.PCX", "LAVA.PCX",   "LEHMA1.PCX",   "LEHMA2.PCX",   "OTSAKE.PCX",
      "PAJA.PCX",   "PASKA.PCX",  "REEL1.PCX",  "REEL2.PCX",  "REEL3.PCX",    "REEL4.PCX",    "REEL5.PCX",
      "RIIHI.PCX",  "RUMA.PCX",   "SAUNA.PCX",  "SCENEOL1.PCX", "SCENEOL2.PCX", "SLICED.PCX", "TEKMOR.PCX",
      "TEXT1.PCX",  "TEXT2.PCX",  "TEXT3.PCX",  "TEXT4.PCX",  "TEXT5.PCX",    "TULM.PCX",     "VALMUS.PCX"};
  return files;
}

std::vector<std::string> MissingDataFiles(const std::string& folder) {
  std::vector<std::string> missing;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : DataFiles()) {
    const std::string path = prefix + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
      missing.push_back(name);
    else if (!S_ISREG(st.st_mode))
      missing.push_back(name + " (" + FileKind(st.st_mode) + ", not a regular file)");
    else if (access(path.c_str(), R_OK) != 0)
      missing.push_back(name + " (not readable)");
  }
  return missing;
}
