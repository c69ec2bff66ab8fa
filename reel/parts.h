// The reel's three filmed parts and its cards: the pieces of each part, which the reel's table
// of parts (reel/reel.cpp) runs in order through FilmPart (reel/stage.h).
#pragma once

class Bitmap;

// A card held still while the film runs over it, like the show's opening pictures: the card
// put up, and its drawing for FilmPart.
void CardStart(const Bitmap* card);
void CardDraw(int n);

// Each filmed part builds its objects (XxxStart), is filmed by FilmPart with the motion XxxMove
// on every frame and the drawing XxxDraw on the drawn ones, and releases them (XxxEnd). The
// pieces are public for the tests, which step a part's motion frame by frame and look at what
// it draws.
constexpr int kLampFrames = 240;
constexpr int kPyramidFrames = 288;
constexpr int kDancerFrames = 288;

// The angle-poise lamp on the bench of the backdrop `workshop`.
void LampStart(const Bitmap* workshop);
void LampMove(int n);
void LampDraw(int n);
void LampEnd();

// The cow's pyramid grows into a mesh beside the sauna; `pinecone` is its last texture.
void PyramidStart(const Bitmap* sauna, const Bitmap* pinecone);
void PyramidMove(int n);  // run for every frame from 0 in order: it changes the fills
void PyramidDraw(int n);
void PyramidEnd();

// Father dances the humppa on the backdrop `pavilion`, his coat of `cloth`.
void DancerStart(const Bitmap* pavilion, const Bitmap* cloth);
void DancerMove(int n);
void DancerDraw(int n);
void DancerEnd();
