// Building the reel's meshes: points in screen-sized units, triangles turned outward, boxes
// and bodies of revolution. Called once per object by the reel's parts, before they run.
#pragma once
#include <cstdint>

class Object;

// Model units per pixel at the reel's viewing distance: a point 1 unit of these off the view
// axis at world depth 0 lands about one pixel off it on the screen.
constexpr std::int32_t kUnitsPerPixel = 12288;

struct Vec3 {
  float x, y, z;
};

// The point (x, y, z) in pixels, at joint level `level`; its slot, or -1 when the object is full.
int AddPixelPoint(Object* o, Vec3 p, int level);

// The triangle a, b, c, its corners put in the order that makes it face away from `inside`,
// a point inside the solid it bounds: the engine draws it only while that side faces the eye.
void AddOutwardTriangle(Object* o, int a, int b, int c, Vec3 inside);

// Joint `j` of the object pivots about the point p (in pixels).
void AddPixelJoint(Object* o, Vec3 p, int j);

// A flat disc facing away from `inside`: a centre point and `segments` points around it.
// Its plane is given by the centre and two directions u, v (in pixels, of length 1).
void AddDisc(Object* o, Vec3 centre, Vec3 u, Vec3 v, float radius, int segments, Vec3 inside, int level);

// A box of half-sizes (hx, hy, hz) around `centre`: 8 points and 12 triangles.
void AddBox(Object* o, Vec3 centre, float hx, float hy, float hz, int level);

// A closed body of revolution about an axis through `base` along x (axis 0) or y (axis
// 1): ring k of `rings` lies `along[k]` along the axis with radius `radius[k]` (0 makes a
// tip), each ring cut into `segments` segments. The ends are closed with a fan.
void AddLathe(Object* o, Vec3 base, int axis, const float* along, const float* radius, int rings, int segments,
              int level);
