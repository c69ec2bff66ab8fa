// The reel's three filmed parts and its cards; reel::main runs them in order.
#pragma once

class Bitmap;

// A card held for `ruutuja` frames, filmed like the show's opening pictures.
void Kortti(const char* nimi, const Bitmap* kortti, int ruutuja);
// The angle-poise lamp in the workshop: 240 frames.
void LamppuEfu(const Bitmap* paja);
// The cow's pyramid grows into a mesh beside the sauna: 288 frames.
void PyramidiEfu(const Bitmap* sauna, const Bitmap* kapy);
// Father dances the humppa in the pavilion: 288 frames.
void TanssijaEfu(const Bitmap* lava, const Bitmap* kangas);

// The motions, as functions of the part's frame number, for the tests and the benches.
// Joint and object angles in engine units (512 per turn), kept in 0..511.
int Kulma(double yksikot);
