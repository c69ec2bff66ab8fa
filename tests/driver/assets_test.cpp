// Loading the shared pictures: every cut, the grain and its draws, the foreground slice, the
// palette and the background on the screen, the release of everything, the stops on missing
// or too small files, and the start picture and bottom strip of a whole run.
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <functional>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "tests/bitmap/pcx_fixture.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "show/show.h"
#include "tests/support/program_end.h"

using fixture::Bytes;

namespace {

struct File {
  const char* name;
  int w, h;
};

// Every file alkuload reads, at the least size each must have (the whole-file pictures at sizes
// of their own, so a mix-up shows).
const File kFiles[] = {
    {"FAIJA.PCX", 143, 88},    {"AIJAT.PCX", 110, 190},   {"KUPLAT.PCX", 302, 194},
    {"VALMUS.PCX", 320, 200},  {"OTSAKE.PCX", 320, 200},  {"RIIHI.PCX", 321, 201},
    {"TULM.PCX", 320, 200},    {"ELEET.PCX", 322, 202},   {"ELEETT.PCX", 320, 160},
    {"SAUNA.PCX", 323, 203},   {"RUMA.PCX", 324, 204},    {"KONE.PCX", 325, 205},
    {"HOLE.PCX", 40, 41},      {"SCENEOL1.PCX", 42, 43},  {"SCENEOL2.PCX", 44, 45},
    {"TEXT1.PCX", 46, 47},     {"TEXT2.PCX", 48, 49},     {"TEXT3.PCX", 50, 51},
    {"TEXT4.PCX", 52, 53},     {"TEXT5.PCX", 54, 55},     {"SLICED.PCX", 320, 40},
    {"PASKA.PCX", 320, 200},
};

// The pixel (x, y) of file number `seed`: different in every file and every place.
std::uint8_t Pattern(int seed, int x, int y) {
  return static_cast<std::uint8_t>((x * 3 + y * 5 + seed * 17) % 256);
}

Bytes Palette() {
  Bytes pal(768);
  for (int i = 0; i < 256; i++) {
    pal[3 * i] = static_cast<std::uint8_t>(i);
    pal[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    pal[3 * i + 2] = static_cast<std::uint8_t>(i * 3);
  }
  return pal;
}

using Painter = std::function<std::uint8_t(int x, int y)>;

void WriteFile(const File& f, const Painter& paint) {
  Bytes pixels(static_cast<std::size_t>(f.w) * f.h);
  for (int y = 0; y < f.h; y++)
    for (int x = 0; x < f.w; x++) pixels[y * f.w + x] = paint(x, y);
  fixture::Write(f.name, fixture::Pcx(f.w, f.h, pixels, Palette()));
}

int Seed(const char* name) {
  for (int k = 0; k < static_cast<int>(std::size(kFiles)); k++)
    if (std::string(kFiles[k].name) == name) return k;
  return -1;
}

// The whole data set in the working directory; `special` paints chosen files its own way.
void WriteDataSet(const std::map<std::string, Painter>& special = {}) {
  for (int k = 0; k < static_cast<int>(std::size(kFiles)); k++) {
    auto it = special.find(kFiles[k].name);
    WriteFile(kFiles[k], it != special.end() ? it->second : [k](int x, int y) { return Pattern(k, x, y); });
  }
}

const File& FileNamed(const char* name) { return kFiles[Seed(name)]; }

struct Cut {
  const char* what;
  Bitmap* const* picture;
  const char* sheet;
  int x1, y1, x2, y2;
};

// Every cut of the three sheets.
std::vector<Cut> Cuts() {
  std::vector<Cut> cuts = {{"faijab", &faijab, "FAIJA.PCX", 0, 0, 59, 79},
                           {"koneb", &koneb, "FAIJA.PCX", 60, 0, 109, 49},
                           {"sika", &sika, "AIJAT.PCX", 70, 90, 89, 109},
                           {"nof", &nof, "AIJAT.PCX", 70, 110, 109, 129}};
  for (int k = 0; k < 16; k++) cuts.push_back({"raster", &raster[k], "FAIJA.PCX", 4 + 9 * k, 80, 7 + 9 * k, 87});
  for (int k = 0; k < 3; k++) cuts.push_back({"aijat 0-2", &aijat[k], "AIJAT.PCX", 0, 30 * k, 79, 30 * k + 29});
  for (int k = 0; k < 5; k++)
    cuts.push_back({"aijat 3-7", &aijat[3 + k], "AIJAT.PCX", 0, 90 + 20 * k, 39, 109 + 20 * k});
  for (int k = 0; k < 6; k++)
    cuts.push_back({"aijat 8-13", &aijat[8 + k], "AIJAT.PCX", 40, 90 + 10 * k, 69, 99 + 10 * k});
  for (int k = 0; k < 4; k++)
    cuts.push_back({"aijat 14-17", &aijat[14 + k], "AIJAT.PCX", 80, 20 * k, 99, 20 * k + 19});
  const int bubbles[10][4] = {{5, 1, 116, 48},     {10, 55, 137, 104},  {19, 114, 57, 140},
                              {75, 116, 140, 140}, {13, 150, 128, 193}, {146, 154, 219, 185},
                              {241, 155, 301, 183}, {145, 3, 263, 56},  {158, 58, 238, 91},
                              {160, 98, 285, 145}};
  for (int k = 0; k < 10; k++)
    cuts.push_back({"kuplat", &kuplat[k], "KUPLAT.PCX", bubbles[k][0], bubbles[k][1], bubbles[k][2],
                    bubbles[k][3]});
  return cuts;
}

struct Whole {
  Bitmap* const* picture;
  const char* file;
};

const Whole kWhole[] = {{&riihi, "RIIHI.PCX"},       {&tausta, "TULM.PCX"},
                        {&eleet, "ELEET.PCX"},       {&sauna, "SAUNA.PCX"},
                        {&ruma, "RUMA.PCX"},         {&kone, "KONE.PCX"},
                        {&hole, "HOLE.PCX"},         {&sceneoli[0], "SCENEOL1.PCX"},
                        {&sceneoli[1], "SCENEOL2.PCX"}, {&textit[0], "TEXT1.PCX"},
                        {&textit[1], "TEXT2.PCX"},   {&textit[2], "TEXT3.PCX"},
                        {&textit[3], "TEXT4.PCX"},   {&textit[4], "TEXT5.PCX"},
                        {&alasiivu, "SLICED.PCX"}};

}  // namespace

TEST(Assets, CutsEveryPictureAndReleasesItAll) {
  fixture::Folder dir;
  WriteDataSet();
  const std::int32_t before = BytesReserved;
  alkuload();

  for (const auto& c : Cuts()) {
    const Bitmap* b = *c.picture;
    ASSERT_NE(b, nullptr) << c.what;
    ASSERT_EQ(b->w, c.x2 - c.x1 + 1) << c.what << " from " << c.x1 << "," << c.y1;
    ASSERT_EQ(b->h, c.y2 - c.y1 + 1) << c.what << " from " << c.x1 << "," << c.y1;
    int seed = Seed(c.sheet);
    for (int j = 0; j < b->h; j++)
      for (int i = 0; i < b->w; i++)
        ASSERT_EQ(b->buf[j * b->w + i], Pattern(seed, c.x1 + i, c.y1 + j))
            << c.what << " from " << c.x1 << "," << c.y1 << " at " << i << "," << j;
  }
  EXPECT_EQ(aijat[18], nullptr);
  for (const auto& p : kWhole) {
    const Bitmap* b = *p.picture;
    const File& f = FileNamed(p.file);
    ASSERT_NE(b, nullptr) << p.file;
    ASSERT_EQ(b->w, f.w) << p.file;
    ASSERT_EQ(b->h, f.h) << p.file;
    EXPECT_EQ(b->buf[b->w * b->h - 1], Pattern(Seed(p.file), f.w - 1, f.h - 1)) << p.file;
  }
  for (int k = 0; k < 2; k++) ASSERT_EQ(alku[k]->w * alku[k]->h, 64000);
  ASSERT_EQ(eleett->w * eleett->h, 51200);

  // The screen: mode 13h, the palette of AIJAT.PCX, the background.
  EXPECT_EQ(machine.mode, MODE_13H);
  const Bytes pal = Palette();
  for (int i = 0; i < 768; i++) ASSERT_EQ(machine.dac[i], pal[i] / 4) << "palette byte " << i;
  EXPECT_EQ(Bytes(machine.frame, machine.frame + 64000), Bytes(tausta->buf, tausta->buf + 64000));
  ASSERT_NE(puskuri, nullptr);

  deletememory();
  EXPECT_EQ(BytesReserved, before);
  EXPECT_GE(LargestReserved, before + 64000 * 5);
}

TEST(Assets, GrainDrawsFromTheSharedGeneratorInOrder) {
  fixture::Folder dir;
  WriteDataSet({{"VALMUS.PCX", [](int, int) { return 254; }},
                {"OTSAKE.PCX", [](int, int) { return 254; }},
                {"ELEETT.PCX", [](int x, int y) { return std::array<int, 3>{0, 127, 200}[(x + 320 * y) % 3]; }}});
  ResetRandom();
  alkuload();
  const int after = NextRandom();
  // alku: 254 plus r mod 4; eleett: 0, 127 or 200 plus (r mod 5) - 2, 128 and up made 0.
  const int alkuGrain[4] = {254, 255, 0, 1};
  const int eleettGrain[3][5] = {{0, 0, 0, 1, 2}, {125, 126, 127, 0, 0}, {0, 0, 0, 0, 0}};
  ResetRandom();
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < 64000; i++) {
      int r = NextRandom();
      ASSERT_EQ(alku[k]->buf[i], alkuGrain[r % 4]) << "alku[" << k << "] pixel " << i;
    }
  for (int i = 0; i < 51200; i++) {
    int r = NextRandom();
    ASSERT_EQ(eleett->buf[i], eleettGrain[i % 3][r % 5]) << "eleett pixel " << i;
  }
  // Those were all the draws of the loading: the next one follows them.
  EXPECT_EQ(after, NextRandom());
  deletememory();
}

TEST(Assets, SliceStartsAtTheFirstNonZeroRow) {
  const struct {
    const char* name;
    int first;  // index of the first non-zero pixel of the background, -1 for none
    int siivunk;
  } cases[] = {{"row 0", 0, 0},
               {"index 320 * 57 + 300", 320 * 57 + 300, 57},
               {"row 159", 320 * 159 + 5, 159},
               {"row 180", 320 * 180, 159},
               {"all zero", -1, 159}};
  for (const auto& c : cases) {
    fixture::Folder dir;
    const int first = c.first;
    WriteDataSet({{"TULM.PCX", [first](int x, int y) {
                     int k = x + 320 * y;
                     return first >= 0 && k >= first ? static_cast<std::uint8_t>(1 + k % 200) : 0;
                   }}});
    alkuload();
    EXPECT_EQ(siivunk, c.siivunk) << c.name;
    ASSERT_EQ(siivu->w, 320) << c.name;
    ASSERT_EQ(siivu->h, 161 - c.siivunk) << c.name;
    EXPECT_EQ(Bytes(siivu->buf, siivu->buf + 320 * siivu->h),
              Bytes(tausta->buf + 320 * c.siivunk, tausta->buf + 320 * 161))
        << c.name;
    deletememory();
  }
}

#define EXPECT_STOP(statement, code, pattern) \
  EXPECT_EXIT(AsProgram([&] { dup2(2, 1); statement; }), ::testing::ExitedWithCode(code), pattern)

TEST(AssetsDeathTest, MissingPictureStopsWithTheShowsMessage) {
  fixture::Folder dir;
  EXPECT_STOP(alkuload(), 1, "^Virhe tiedoston avauksessa: Tiedostoa FAIJA\\.PCX ei löydy!\n$");
  WriteDataSet();
  std::remove("TEXT4.PCX");
  EXPECT_STOP(alkuload(), 1, "Tiedostoa TEXT4\\.PCX ei löydy!\n$");
}

TEST(AssetsDeathTest, PictureTooSmallForItsCutsIsRefused) {
  const struct {
    File file;
    const char* message;
  } cases[] = {
      {{"FAIJA.PCX", 142, 88}, "FAIJA.PCX: the picture is 142 x 88 pixels, the show needs at least 143 x 88"},
      {{"AIJAT.PCX", 110, 189}, "AIJAT.PCX: the picture is 110 x 189"},
      {{"KUPLAT.PCX", 301, 194}, "KUPLAT.PCX: the picture is 301 x 194"},
      {{"VALMUS.PCX", 320, 199}, "VALMUS.PCX: the picture has 320 x 199 pixels, the show needs at least 64000"},
      {{"TULM.PCX", 319, 400}, "TULM.PCX: the picture is 319 x 400"},
      {{"ELEETT.PCX", 100, 100}, "ELEETT.PCX: the picture has 100 x 100 pixels, the show needs at least 51200"},
  };
  for (const auto& c : cases) {
    fixture::Folder dir;
    WriteDataSet();
    WriteFile(c.file, [](int, int) { return 1; });
    EXPECT_EXIT(AsProgram(alkuload), ::testing::ExitedWithCode(1), std::string("^") + c.message) << c.file.name;
  }
}

// The size check stands where the small picture would be read, so a picture loaded after it
// that is missing, or the frame buffer, still ends the loading first, as it would without it.
TEST(AssetsDeathTest, TooSmallBackgroundIsRefusedOnlyWhereItIsScanned) {
  fixture::Folder dir;
  WriteDataSet();
  WriteFile({"TULM.PCX", 320, 100}, [](int, int) { return 0; });
  std::remove("TEXT5.PCX");
  EXPECT_STOP(alkuload(), 1, "^Virhe tiedoston avauksessa: Tiedostoa TEXT5\\.PCX ei löydy!\n$");
}

namespace {

std::string RunShow(const std::string& dir, const std::string& trace, int& status) {
  std::string command = std::string(HUMPPA_RUNNER) + " --data " + dir + " --trace " + trace + " 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
  status = pclose(p);
  return out;
}

std::string Crc(const std::uint8_t* frame) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc32(0, frame, 64000)));
  return text;
}

}  // namespace

// The show itself, in an empty folder, stops at its start picture with its own message; the
// programs refuse such a folder before the show, with the no-data line.
TEST(AssetsShow, EmptyFolderEndsAtTheStartPicture) {
  fixture::Folder dir;
  EXPECT_STOP(show::main(), 1, "Virhe tiedoston avauksessa: Tiedostoa PASKA\\.PCX ei löydy!\n");
  int status = 0;
  std::string out = RunShow(dir.Path(), dir / "trace.txt", status);
  EXPECT_NE(out.find("no data found (humppa.xm and the pictures) in the data folder"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

// The start picture is shown over a cleared frame, held for 50 frame waits, then the bottom
// strip is laid over it; both copies are full.
TEST(AssetsShow, StartPictureThenBottomStrip) {
  fixture::Folder dir;
  WriteDataSet();
  int status = 0;
  // The fixture holds the shared pictures only; the scenes' own come from the data set, so
  // that the runner takes the folder. What matters here is the trace up to the first scene.
  for (const std::string& name : DataPictures(false))
    if (access(name.c_str(), F_OK) != 0) {
      ASSERT_EQ(symlink((std::string(HUMPPA_DATA_DIR) + "/" + name).c_str(), name.c_str()), 0) << name;
    }
  RunShow(dir.Path(), dir / "trace.txt", status);
  ASSERT_TRUE(WIFEXITED(status)) << status;

  std::unique_ptr<Bitmap> paska(new Bitmap("PASKA.PCX", 0)), strip(new Bitmap("SLICED.PCX", 0)),
      tulm(new Bitmap("TULM.PCX", 0));
  Bytes frame(64000, 0);
  paska->Ruudulle(0, 0, frame.data(), -1);
  const std::string start = Crc(frame.data());
  strip->Ruudulle(0, 160, frame.data(), -1);
  const std::string stripped = Crc(frame.data());
  const std::string background = Crc(tulm->buf);

  // The lines from the switch to mode 13h on: present, present, 50 waits, present.
  std::FILE* f = std::fopen((dir / "trace.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  char line[256];
  bool graphics = false;
  while (std::fgets(line, sizeof line, f)) {
    std::string s(line);
    if (s.rfind("mode 13h", 0) == 0 || s.rfind("mode 13", 0) == 0) graphics = true;
    if (graphics && (s.rfind("present", 0) == 0 || s.rfind("wait", 0) == 0)) lines.push_back(s);
  }
  std::fclose(f);
  ASSERT_GE(lines.size(), 53u);
  EXPECT_EQ(lines[0].substr(0, 20), "present 200 " + background) << lines[0];
  EXPECT_EQ(lines[1].substr(0, 20), "present 200 " + start) << lines[1];
  for (int i = 2; i < 52; i++) EXPECT_EQ(lines[i].rfind("wait", 0), 0u) << lines[i];
  EXPECT_EQ(lines[52].substr(0, 20), "present 200 " + stripped) << lines[52];
}
