// The data folder: the paths it makes, the pictures and the module read from it whatever the
// working directory, and the files it finds missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"
#include "platform/data_path.h"
#include "platform/sound.h"

namespace {

// Puts the data folder back to the working directory after a case.
struct DataFolderSet {
  explicit DataFolderSet(const std::string& folder) { SetDataFolder(folder); }
  ~DataFolderSet() { SetDataFolder(""); }
};

TEST(DataPath, PrefixesTheFolderToTheName) {
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {{"", "TULM.PCX"}, {"/data", "/data/TULM.PCX"}, {"/data/", "/data/TULM.PCX"}, {"rel", "rel/TULM.PCX"}};
  for (const auto& c : cases) {
    DataFolderSet set(c.folder);
    EXPECT_EQ(DataPath("TULM.PCX"), c.path) << '"' << c.folder << '"';
  }
}

// With a data folder set, the show's pictures and its module open from there though the working
// directory holds none of them; unset, they are looked for in the working directory again.
TEST(DataPath, PicturesAndModuleOpenFromTheDataFolder) {
  fixture::Folder empty;
  {
    DataFolderSet set(HUMPPA_DATA_DIR);
    Bitmap picture("TULM.PCX", 0);
    EXPECT_EQ(picture.w, 320);
    EXPECT_EQ(picture.h, 200);
    MIDASmodule module = MIDASloadModule("humppa.xm");
    EXPECT_NE(module, nullptr);
    MIDASfreeModule(module);
  }
  std::FILE* f = OpenPictureFile("TULM.PCX");
  EXPECT_EQ(f, nullptr) << "read from the working directory, which does not hold it";
  if (f) std::fclose(f);
}

TEST(DataPath, MissingFilesAreNamedWithWhy) {
  fixture::Folder folder;
  for (const std::string& name : DataFiles()) fixture::Write(folder / name, {1});
  EXPECT_TRUE(MissingDataFiles(folder.Path()).empty());
  ASSERT_EQ(std::remove((folder / "TULM.PCX").c_str()), 0);
  ASSERT_EQ(std::remove((folder / "KONE.PCX").c_str()), 0);
  ASSERT_EQ(mkfifo((folder / "KONE.PCX").c_str(), 0600), 0);
  ASSERT_EQ(std::remove((folder / "humppa.xm").c_str()), 0);
  EXPECT_EQ(MissingDataFiles(folder.Path()),
            (std::vector<std::string>{"humppa.xm", "KONE.PCX (a FIFO, not a regular file)", "TULM.PCX"}));
  EXPECT_EQ(MissingDataFiles(folder / "none").size(), DataFiles().size());
}

}  // namespace
