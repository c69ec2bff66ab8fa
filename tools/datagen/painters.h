// The painters of the pictures, one function per file, and small helpers they share.
#pragma once
#include <string>
#include <vector>

#include "lettering.h"
#include "paint.h"

Image PaintPaska();
Image PaintValmus();
Image PaintOtsake();
Image PaintTekmor();
Image PaintText(int n);  // n = 1..5
Image PaintTulm();
Image PaintFaija();
Image PaintAijat();
Image PaintKuplat();
Image PaintSliced();
Image PaintRiihi();
Image PaintSauna();
Image PaintLehma(int n);  // n = 1 before the sauna, 2 after
Image PaintKapy();
Image PaintEleet();
Image PaintEleett();
Image PaintKone();
Image PaintHole();
Image PaintSceneol(int n);  // n = 1 before, 2 after
Image PaintRuma();
// The extra reel's pictures: cards n = 1 (title), 2..4 (its parts), 5 (the end); its two
// stages; the cloth of its dancer.
Image PaintReel(int n);
Image PaintPaja();
Image PaintLava();
Image PaintKangas();

// The room inside an intertitle's inner border (the card spanning rows top..bottom), where its
// lettering belongs.
Box IntertitleRoom(int top, int bottom);
// A line of a card as it is set: its text and the box its ink covers in the picture.
struct LineInk {
  std::string text;
  Box ink;
};
// The lines of an end card: card 5 the reel's (REEL5.PCX), any other the show's (TEKMOR.PCX).
std::vector<LineInk> EndCardLines(int card);

// Lays lettering over the canvas with its top-left corner at (x, y).
void Stamp(Canvas& c, const Lettering& l, int x, int y, Ink ink);
// Lays lettering with a dark halo of `radius` pixels under it, for captions over pictures.
void StampOutlined(Canvas& c, const Lettering& l, int x, int y, Ink ink, Ink halo, int radius);
