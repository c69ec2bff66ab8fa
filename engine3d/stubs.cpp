// Placeholder bodies of the engine's interface, so callers build while the engine is written.
#include "engine3d/engine3d.h"

// Defines the engine's globals and gives each function an empty body or a fixed, neutral result.
// Calls therefore link and return, but no geometry is stored, no pixel is written and the globals
// keep their zero start values. engine3d/transform.cpp defines the same globals and some of the
// same functions, so a program can link only one of the two.
std::int32_t f3dsin[2048];
Matrix* camera = nullptr;
int cx = 0, cy = 0, cz = 0;
std::int32_t camx = 0, camy = 0, camz = 0;
std::int32_t Drawn = 0;
int COLTABLE = 0;

// The position is dropped: an object made at (0, 0, -64000) equals one made at the origin. center
// and the matrix pointers stay null, so they must not be dereferenced.
Object::Object(std::int32_t, std::int32_t, std::int32_t)
    : fillstyle(0), pic(nullptr), color(255), gcolor{0, 0}, lastpoly(0), lastvector(0),
      polys{}, light{}, antialia(nullptr), pal(nullptr), preenv(nullptr), preantis(nullptr),
      ambient(0), lightadd(0), vector{}, normals{}, jointlevel{}, bigjoint(0),
      NormalsNeeded(0), center(nullptr), joint{}, apu(nullptr), temp(nullptr), final(nullptr),
      x{}, y{}, z{}, visible(1) {}
// Nothing to free, since the constructor allocates nothing.
Object::~Object() {}
// No point is stored, so -1 is returned, which cannot be taken for an index counted from 0.
int Object::AddPoint(std::int32_t, std::int32_t, std::int32_t, short) { return -1; }
void Object::AddPoly(int, int, int) {}
void Object::AddJoint(std::int32_t, std::int32_t, std::int32_t, short) {}
void Object::Scale(std::int32_t) {}
void Object::Scale(std::int32_t, std::int32_t, std::int32_t) {}
void Object::CalcMatrix(Matrix*) {}
void Object::CalcPoints(int) {}
void Object::ChooseFillPlain(std::uint8_t) {}
void Object::ChooseFillTexture(const Bitmap*, int, int, int) {}
void Object::ChooseFillMeshonly(std::uint8_t, const std::uint8_t*, const std::uint8_t*) {}
void Object::ChooseFillShadedGouraud(std::uint8_t, std::uint8_t, int, int, int) {}
void Object::ChooseFillShadedLambert(std::uint8_t, std::uint8_t, int, int, int) {}
void Object::ChooseFillShadedTexture(const Bitmap*, int, int, int, const std::uint8_t*,
                                     const std::uint8_t*, int, int, int) {}
void Object::LightSource(int, int, int, int) {}
void Object::CalculateNormals() {}
void Object::CountPreenv() {}
void Object::FixTexture(const Bitmap*, int, int, int) {}
void Object::Ruudulle(std::uint8_t*, std::int32_t*, int, int, int, int, int, int, int) {}

void _3DInit() {}
void TurnCamera(int, int, int) {}
void TurnCameraAbs(int, int, int) {}
void PlaceCamera(std::int32_t, std::int32_t, std::int32_t) {}
void MoveCamera(std::int32_t, std::int32_t, std::int32_t) {}
void MakeCamera() {}
char visable(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t) {
  return 0;
}
void DrawFrame(Object**, int, std::uint8_t*, std::int32_t*, Matrix*, int, int, int, int, int,
               int, int) {}
// The object comes from new, so the caller must delete it.
Object* AddObject(std::int32_t x, std::int32_t y, std::int32_t z) { return new Object(x, y, z); }
// Stays 0 after DrawFrame too, which leaves Drawn alone.
std::int32_t HowManyFaces() { return Drawn; }

namespace engine3d {
int TableAngle(int a) { return a; }
// The target matrix is left as it was, so a caller must not read an uninitialised one afterwards.
void Rotation(Matrix*, int, int, int) {}
void Product(Matrix*, const Matrix*, const Matrix*) {}
Vector Times(const Matrix*, const Vector&) { return {}; }
std::int32_t Dot(const Vector&, const Vector&) { return 0; }
// The signed ramp end turns back into its unsigned colour: -56 gives 200.
std::uint8_t Ramp(std::int8_t g0, std::int8_t, std::int32_t) { return g0; }
std::uint8_t Intensity(std::int32_t, int, int) { return 0; }
// Neither output is written, so callers must set both beforehand.
void Project(const Vector&, std::int32_t, int, int, std::int32_t*, std::int32_t*) {}
}  // namespace engine3d
