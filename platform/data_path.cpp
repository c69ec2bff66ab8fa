// The data folder the show's files are opened from, and the list of the files it needs.
#include "platform/data_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <set>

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

// The pictures each sequence opens: the start-up's (driver/assets.cpp), then the show's own or
// the reel's. The data set's tests hold these lists to what tools/datagen makes.
const char* const kStartPictures[] = {
    "FAIJA.PCX", "AIJAT.PCX",  "KUPLAT.PCX", "VALMUS.PCX", "OTSAKE.PCX",   "RIIHI.PCX",    "TULM.PCX",
    "ELEET.PCX", "ELEETT.PCX", "SAUNA.PCX",  "RUMA.PCX",   "KONE.PCX",     "HOLE.PCX",     "SCENEOL1.PCX",
    "SCENEOL2.PCX", "TEXT1.PCX", "TEXT2.PCX", "TEXT3.PCX", "TEXT4.PCX",    "TEXT5.PCX",    "SLICED.PCX"};
const char* const kShowPictures[] = {"PASKA.PCX", "LEHMA1.PCX", "LEHMA2.PCX", "TEKMOR.PCX", "KAPY.PCX"};
const char* const kReelPictures[] = {"REEL1.PCX", "REEL2.PCX", "REEL3.PCX", "REEL4.PCX", "REEL5.PCX",
                                     "PAJA.PCX",  "LAVA.PCX",  "KANGAS.PCX", "KAPY.PCX"};

std::vector<std::string> DataPictures(bool reel) {
  std::vector<std::string> names(std::begin(kStartPictures), std::end(kStartPictures));
  if (reel)
    names.insert(names.end(), std::begin(kReelPictures), std::end(kReelPictures));
  else
    names.insert(names.end(), std::begin(kShowPictures), std::end(kShowPictures));
  return names;
}

const std::vector<std::string>& DataFiles() {
  // The module, then every picture of either sequence once, in the order of their names.
  static const std::vector<std::string> files = [] {
    std::set<std::string> pictures;
    for (const bool reel : {false, true})
      for (const std::string& name : DataPictures(reel)) pictures.insert(name);
    std::vector<std::string> all = {"humppa.xm"};
    all.insert(all.end(), pictures.begin(), pictures.end());
    return all;
  }();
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
