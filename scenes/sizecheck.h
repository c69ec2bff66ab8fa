// A scene's guard against a picture file too small for what the scene reads from it.
#pragma once
#include <cstdint>

class Bitmap;

// End the program (text mode, one line on standard error naming the file and both sizes,
// status 1) when `kuva`, loaded from `nimi`, is narrower than w or lower than h, or holds
// fewer than n pixels. They return when the picture is large enough.
void NeedPictureSize(const Bitmap* kuva, const char* nimi, int w, int h);
void NeedPicturePixels(const Bitmap* kuva, const char* nimi, std::int64_t n);
