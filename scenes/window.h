// The line drawer's clip window of the picture scenes: columns 0..319, rows 1..159.
#pragma once

// Sets LEFTX = 0, RIGHTX = 319, UPY = 1, DOWNY = 159. The opening pictures, the father's
// journey and the end credits call it when they start; the other scenes inherit it. It lives
// apart from the scenes because the rasterizer's header and the picture globals (whose array
// `raster` shares its name with the rasterizer's namespace) cannot be included together.
void SetSceneWindow();
