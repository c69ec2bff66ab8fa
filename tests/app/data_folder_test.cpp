// The programs' data folder: found from the working directory or named, and refused with one
// line and status 2 when it is missing or holds a special file where a picture must be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/data_folder.h"
#include "tools/datagen/catalogue.h"
#include "tests/support/program_end.h"

namespace {

// A fresh folder of links to the data set, with `change` run in it by the shell.
std::string DataCopy(const std::string& name, const std::string& change) {
  const std::string dir = ::testing::TempDir() + "data_folder/" + name;
  const std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && ln -s " HUMPPA_DATA_DIR "/* '" + dir +
                              "' && cd '" + dir + "' && " + change;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return dir;
}

// Runs the search from `from` with --data `given`, then says where it went.
void EnterFrom(const std::string& from, const std::string& given, bool reel = false) {
  if (chdir(from.c_str()) != 0) std::exit(9);
  EnterDataFolder(given, "humppa-run", reel);
  char cwd[4096];
  std::fprintf(stderr, "entered %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
  std::exit(0);
}

TEST(DataFolder, RefusesWithOneLineBeforeTheShow) {
  struct Case {
    const char* name;
    std::string from, given;
    int status;
    std::string line;  // a regular expression for standard error
    bool reel = false;
  };
  const std::string empty = DataCopy("empty", "rm -f *");
  const std::string good = DataCopy("good", "true");
  const Case cases[] = {
      {"no data anywhere", empty, "", 2,
       "^humppa-run: no data found \\(humppa.xm and the pictures\\): looked in the working directory .*/empty "
       "and the build's data folder .*no-build-data; name the folder with --data DIR\n$"},
      {"a folder that is not there", empty, "nowhere", 2,
       "^humppa-run: cannot use the data folder nowhere: No such file or directory\n$"},
      {"the working directory holds the data", good, "", 0, "^entered .*/good\n$"},
      {"the folder named", empty, good, 0, "^entered .*/good\n$"},
      {"a FIFO for a picture", DataCopy("fifo", "rm RIIHI.PCX && mkfifo RIIHI.PCX"), "", 2,
       "^humppa-run: cannot read the picture .*/fifo/RIIHI.PCX: it is a FIFO, not a regular file\n$"},
      {"a folder for a picture, lower case", DataCopy("folder", "rm TEXT1.PCX && mkdir text1.pcx"), "", 2,
       "^humppa-run: cannot read the picture .*/folder/text1.pcx: it is a folder, not a regular file\n$"},
      {"a FIFO for the module plays on", DataCopy("module", "rm humppa.xm && mkfifo humppa.xm"), ".", 0,
       "^entered .*/module\n$"},
      {"an empty folder named", good, empty, 2,
       "^humppa-run: no data found \\(humppa.xm and the pictures\\) in the data folder .*/empty: it holds none of "
       "the pictures; name the folder that holds them with --data DIR\n$"},
      {"an empty folder named, for the reel", good, empty, 2, "^humppa-run: no data found .* none of the pictures;",
       true},
      {"a folder lacking pictures", empty, DataCopy("lacking", "rm RIIHI.PCX KONE.PCX TEKMOR.PCX PASKA.PCX"), 2,
       "^humppa-run: no data found \\(humppa.xm and the pictures\\) in the data folder .*/lacking: it lacks "
       "RIIHI.PCX, KONE.PCX, PASKA.PCX and 1 more; name the folder that holds them with --data DIR\n$"},
      {"the working directory lacking one", DataCopy("lacking1", "rm SLICED.PCX"), "", 2,
       "^humppa-run: no data found \\(humppa.xm and the pictures\\) in the working directory .*/lacking1: it "
       "lacks SLICED.PCX;"},
      {"the reel wants none of the show's own", DataCopy("noshow", "rm PASKA.PCX LEHMA1.PCX LEHMA2.PCX TEKMOR.PCX"),
       "", 0, "^entered .*/noshow\n$", true},
      {"nor the show the reel's", DataCopy("noreel", "rm REEL1.PCX PAJA.PCX LAVA.PCX KANGAS.PCX"), "", 0,
       "^entered .*/noreel\n$"},
      {"the reel lacking its own", DataCopy("reelless", "rm REEL3.PCX"), "", 2, "it lacks REEL3.PCX;", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(AsProgram([&] { EnterFrom(c.from, c.given, c.reel); }), ::testing::ExitedWithCode(c.status), c.line);
  }
}

// The pictures the programs require are the data set the build makes, every one of them
// wanted by the show or the reel.
TEST(DataFolder, RequiresTheDataSetsPictures) {
  std::set<std::string> wanted;
  for (const bool reel : {false, true})
    for (const std::string& name : DataPictures(reel)) wanted.insert(name);
  std::set<std::string> made;
  for (const PictureSpec& spec : Catalogue()) made.insert(spec.file);
  EXPECT_EQ(wanted, made);
}

}  // namespace
