// The reel's three filmed parts and its cards; reel::main runs them in order.
#pragma once

class Bitmap;

// A card held for `ruutuja` frames, filmed like the show's opening pictures.
void Kortti(const char* nimi, const Bitmap* kortti, int ruutuja);
// Kortti's two halves for a stepped run: the card put up, and its drawing for Osa.
void KorttiAlku(const Bitmap* kortti);
void KorttiPiirra(int n);

// Each filmed part runs its frames through Osa (reel/stage.h): XxxEfu builds its objects
// (XxxAlku), films them with the motion XxxLiike on every frame and the drawing XxxPiirra on
// the drawn ones, and releases them (XxxLoppu). The pieces are public for the tests, which
// step a part's motion frame by frame and look at what it draws.
constexpr int kLamppuRuutuja = 240;
constexpr int kPyramidiRuutuja = 288;
constexpr int kTanssijaRuutuja = 288;

// The angle-poise lamp in the workshop `paja`.
void LamppuEfu(const Bitmap* paja);
void LamppuAlku(const Bitmap* paja);
void LamppuLiike(int n);
void LamppuPiirra(int n);
void LamppuLoppu();

// The cow's pyramid grows into a mesh beside the sauna; `kapy` is its last texture.
void PyramidiEfu(const Bitmap* sauna, const Bitmap* kapy);
void PyramidiAlku(const Bitmap* sauna, const Bitmap* kapy);
void PyramidiLiike(int n);  // run for every frame from 0 in order: it changes the fills
void PyramidiPiirra(int n);
void PyramidiLoppu();

// Father dances the humppa in the pavilion `lava`, his coat of `kangas`.
void TanssijaEfu(const Bitmap* lava, const Bitmap* kangas);
void TanssijaAlku(const Bitmap* lava, const Bitmap* kangas);
void TanssijaLiike(int n);
void TanssijaPiirra(int n);
void TanssijaLoppu();
