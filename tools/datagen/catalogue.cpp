// The pictures of the show with the sizes, colour ranges and cut rectangles the show relies on.
#include "catalogue.h"

#include "painters.h"

namespace {

// Holds the data table that drives picture generation: each entry ties a file name to its size,
// colour range, transparency flag, cut rectangles and painter. The helpers work out the cut lists
// of the three pictures that are sheets, and the other entries leave that list empty. Nothing is
// painted here; the table stores function pointers, and a picture comes into being when a caller
// runs its entry's paint. Cut corners are inclusive, so a width is x2 - x1 + 1.
std::vector<Cut> FaijaCuts() {
  // The first cut is 60x80 pixels and the second 50x50, starting at column 60, right beside it.
  std::vector<Cut> cuts = {{"faijab", 0, 0, 59, 79, 0, 31}, {"koneb", 60, 0, 109, 49, 0, 31}};
  static const char* const kNames[16] = {"raster0", "raster1", "raster2",  "raster3",  "raster4",  "raster5",  "raster6",  "raster7",
                                         "raster8", "raster9", "raster10", "raster11", "raster12", "raster13", "raster14", "raster15"};
  // Sixteen 4x8 cells in one strip, nine columns apart, under the 80 rows above. Cell 0 covers x
  // 4..7 and cell 15 covers x 139..142, both on y 80..87, which ends on the last row of the 88-row
  // sheet.
  for (int k = 0; k < 16; ++k) cuts.push_back({kNames[k], 4 + 9 * k, 80, 7 + 9 * k, 87, 0, 31});
  return cuts;
}

std::vector<Cut> AijatCuts() {
  std::vector<Cut> cuts;
  static const char* const kNames[18] = {"aijat0",  "aijat1",  "aijat2",  "aijat3",  "aijat4",  "aijat5",
                                         "aijat6",  "aijat7",  "aijat8",  "aijat9",  "aijat10", "aijat11",
                                         "aijat12", "aijat13", "aijat14", "aijat15", "aijat16", "aijat17"};
  // The four loops use up the names in blocks of 3, 5, 6 and 4, so the offsets 3, 8 and 14 must
  // follow if a count changes. This block is 80x30 each, down to row 89.
  for (int k = 0; k < 3; ++k) cuts.push_back({kNames[k], 0, 30 * k, 79, 30 * k + 29, 0, 255});
  // Cells of 40x20 start at row 90, below the first block; the last one covers rows 170..189, the
  // bottom of the 190-row sheet.
  for (int k = 0; k < 5; ++k) cuts.push_back({kNames[3 + k], 0, 90 + 20 * k, 39, 109 + 20 * k, 0, 255});
  // Cells of 30x10 to the right of the 40-wide column, covering rows 90..149.
  for (int k = 0; k < 6; ++k) cuts.push_back({kNames[8 + k], 40, 90 + 10 * k, 69, 99 + 10 * k, 0, 255});
  for (int k = 0; k < 4; ++k) cuts.push_back({kNames[14 + k], 80, 20 * k, 99, 20 * k + 19, 0, 255});
  // Starts at column 70, just past the 30x10 cells; the cut after it reaches column 109, the
  // sheet's last.
  cuts.push_back({"sika", 70, 90, 89, 109, 0, 255});
  cuts.push_back({"nof", 70, 110, 109, 129, 0, 255});
  return cuts;
}

std::vector<Cut> KuplatCuts() {
  // These rectangles follow no grid, so each is written out. The sheet's 302x194 size leaves no
  // spare edge: kuplat6 ends at column 301 and kuplat4 at row 193.
  return {{"kuplat0", 5, 1, 116, 48, 0, 255},      {"kuplat1", 10, 55, 137, 104, 0, 255},
          {"kuplat2", 19, 114, 57, 140, 0, 255},   {"kuplat3", 75, 116, 140, 140, 0, 255},
          {"kuplat4", 13, 150, 128, 193, 0, 255},  {"kuplat5", 146, 154, 219, 185, 0, 255},
          {"kuplat6", 241, 155, 301, 183, 0, 255}, {"kuplat7", 145, 3, 263, 56, 0, 255},
          {"kuplat8", 158, 58, 238, 91, 0, 255},   {"kuplat9", 160, 98, 285, 145, 0, 255}};
}

}  // namespace

const std::vector<PictureSpec>& Catalogue() {
  // Built on the first call and kept until the program ends, so callers may hold pointers to
  // entries, as the contact sheet does. Painters that take a number are wrapped in lambdas without
  // captures, which convert to the plain function pointer. The TEXT entries carry width 0, so a
  // real width has to come from the painted image.
  static const std::vector<PictureSpec> list = {
      {"PASKA.PCX", 320, 200, 0, 31, false, {}, PaintPaska},
      {"FAIJA.PCX", 144, 88, 0, 31, true, FaijaCuts(), PaintFaija},
      {"AIJAT.PCX", 110, 190, 0, 255, true, AijatCuts(), PaintAijat},
      {"KUPLAT.PCX", 302, 194, 0, 255, true, KuplatCuts(), PaintKuplat},
      {"VALMUS.PCX", 320, 200, 0, 28, false, {}, PaintValmus},
      {"OTSAKE.PCX", 320, 200, 0, 28, false, {}, PaintOtsake},
      {"RIIHI.PCX", 320, 200, 0, 31, false, {}, PaintRiihi},
      {"TULM.PCX", 320, 200, 0, 31, true, {}, PaintTulm},
      {"ELEET.PCX", 256, 256, 0, 31, false, {}, PaintEleet},
      {"ELEETT.PCX", 320, 200, 2, 29, false, {}, PaintEleett},
      {"SAUNA.PCX", 320, 200, 0, 31, false, {}, PaintSauna},
      {"RUMA.PCX", 320, 200, 0, 31, true, {}, PaintRuma},
      {"KONE.PCX", 320, 200, 0, 31, false, {}, PaintKone},
      {"HOLE.PCX", 10, 12, 0, 31, true, {}, PaintHole},
      {"SCENEOL1.PCX", 320, 200, 0, 31, true, {}, [] { return PaintSceneol(1); }},
      {"SCENEOL2.PCX", 320, 200, 0, 31, true, {}, [] { return PaintSceneol(2); }},
      {"TEXT1.PCX", 0, 20, 0, 31, true, {}, [] { return PaintText(1); }},
      {"TEXT2.PCX", 0, 20, 0, 31, true, {}, [] { return PaintText(2); }},
      {"TEXT3.PCX", 0, 20, 0, 31, true, {}, [] { return PaintText(3); }},
      {"TEXT4.PCX", 0, 20, 0, 31, true, {}, [] { return PaintText(4); }},
      {"TEXT5.PCX", 0, 20, 0, 31, true, {}, [] { return PaintText(5); }},
      {"SLICED.PCX", 320, 40, 0, 255, false, {}, PaintSliced},
      {"LEHMA1.PCX", 320, 200, 0, 31, true, {}, [] { return PaintLehma(1); }},
      {"LEHMA2.PCX", 320, 200, 0, 31, true, {}, [] { return PaintLehma(2); }},
      {"KAPY.PCX", 96, 88, 0, 31, false, {}, PaintKapy},
      {"TEKMOR.PCX", 320, 200, 0, 31, false, {}, PaintTekmor},
      // The extra reel's pictures; the show itself reads none of them.
      {"REEL1.PCX", 320, 200, 0, 28, false, {}, [] { return PaintReel(1); }},
      {"REEL2.PCX", 320, 200, 0, 28, false, {}, [] { return PaintReel(2); }},
      {"REEL3.PCX", 320, 200, 0, 28, false, {}, [] { return PaintReel(3); }},
      {"REEL4.PCX", 320, 200, 0, 28, false, {}, [] { return PaintReel(4); }},
      {"REEL5.PCX", 320, 200, 0, 28, false, {}, [] { return PaintReel(5); }},
      {"PAJA.PCX", 320, 200, 0, 31, false, {}, PaintPaja},
      {"LAVA.PCX", 320, 200, 0, 31, false, {}, PaintLava},
      {"KANGAS.PCX", 64, 64, 1, 31, false, {}, PaintKangas},
  };
  return list;
}
