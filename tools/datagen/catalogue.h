// The list of the show's pictures: file name, size, colour range, cut rectangles, painter.
#pragma once
#include <string>
#include <vector>

#include "pcx.h"

// A rectangle the show cuts out of a sheet (corners inclusive) and the colours it may use.
struct Cut {
  const char* name;
  int x1, y1, x2, y2;
  int lo, hi;
};

struct PictureSpec {
  const char* file;
  int w, h;
  int lo, hi;              // colour range of the whole picture (sheets: of what lies outside the cuts too)
  bool transparent;        // drawn with colour 0 transparent somewhere in the show
  std::vector<Cut> cuts;   // sheets only
  Image (*paint)();
};

// Every picture of the show, in the order they are written.
const std::vector<PictureSpec>& Catalogue();
