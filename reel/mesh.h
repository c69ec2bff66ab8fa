// Building the reel's meshes: points in screen-sized units, triangles turned outward, boxes
// and bodies of revolution. Called once per object by the reel's parts, before they run.
#pragma once
#include <cstdint>

class Object;

// Model units per pixel at the reel's viewing distance: a point 1 unit of these off the view
// axis at world depth 0 lands about one pixel off it on the screen.
constexpr std::int32_t kYksikko = 12288;

struct Kohta {
  float x, y, z;
};

// The point (x, y, z) in pixels, at joint level `taso`; its slot, or -1 when the object is full.
int Piste(Object* o, Kohta p, int taso);

// The triangle a, b, c, its corners put in the order that makes it face away from `sisalla`,
// a point inside the solid it bounds: the engine draws it only while that side faces the eye.
void Kolmio(Object* o, int a, int b, int c, Kohta sisalla);

// Joint `j` of the object pivots about the point p (in pixels).
void Nivel(Object* o, Kohta p, int j);

// A flat disc facing away from `sisalla`: a centre point and `lohkot` points around it.
// Its plane is given by the centre and two directions u, v (in pixels, of length 1).
void Kiekko(Object* o, Kohta keski, Kohta u, Kohta v, float sade, int lohkot, Kohta sisalla, int taso);

// A box of half-sizes (hx, hy, hz) around `keski`: 8 points and 12 triangles.
void Laatikko(Object* o, Kohta keski, float hx, float hy, float hz, int taso);

// A closed body of revolution about an axis through `pohja` along x (akseli 0) or y (akseli
// 1): ring k of `renkaat` lies `matka[k]` along the axis with radius `sade[k]` (0 makes a
// tip), each ring cut into `lohkot` segments. The ends are closed with a fan.
void Sorvi(Object* o, Kohta pohja, int akseli, const float* matka, const float* sade, int renkaat,
           int lohkot, int taso);
