// A scene's guard against a picture file too small for what the scene reads from it.
#pragma once

class Bitmap;

// Ends the program (text mode, one line on standard error, status 1) when `kuva`, loaded from
// `nimi`, holds fewer than `pikselit` pixels or is narrower than `w` or lower than `h`.
void NeedPicture(const Bitmap* kuva, const char* nimi, int w, int h, long pikselit);
