/// @file
/// The fixed-point 3D object engine: meshes of points and triangles (Object), their transform
/// through joints and the one global camera, lighting and shading set-up, and their drawing
/// through the rasterizer's fillers into a 320-wide byte buffer. This is the one header a
/// caller needs; it brings in the Bitmap type and the fillers the engine draws with (among
/// them DrawPoly, the flat triangle of raster/poly.h, which the plain and face-lit styles use).
///
/// Fixed point: 16384 (2^14) stands for 1.0 in rotations, normals and the light; every product
/// first shifts each factor right by 7 (or 8), so model coordinates are plain integers with a
/// resolution well above 128 units. All arithmetic is signed 32-bit and wraps as 32 bits do.
///
/// A caller's frame: _3DInit once; build objects (AddObject or new Object, AddPoint, AddPoly,
/// AddJoint, a ChooseFill*); every frame reset the depth buffer if one is used, move the camera
/// (TurnCamera..., then MakeCamera), set the joint angles, and DrawFrame.
#pragma once
#include <cstdint>

#include "bitmap/bitmap.h"
#include "raster/line.h"
#include "raster/lit.h"
#include "raster/poly.h"
#include "raster/polytext.h"
#include "raster/raster.h"
#include "raster/shaded.h"

/// A point, a normal, the light vector, a pivot or a position: three 32-bit integers, in model
/// units for points (a product keeps only the bits above the low 7) and with 16384 for 1.0 in
/// normals and the light.
struct Vector {
  std::int32_t x;  ///< to the right on the screen (after the camera)
  std::int32_t y;  ///< down on the screen (after the camera)
  std::int32_t z;  ///< toward the eye; view depths before the eye are negative
};

/// matrix[row][column], acting on column vectors: the upper-left 3 x 3 block a rotation with
/// 16384 for 1.0, column 3 of rows 0..2 a translation in model units, row 3 (0, 0, 0, 16384).
struct Matrix {
  std::int32_t matrix[4][4];  ///< [row][column]
};

/// One triangle: its corner point slots, its face normal in model space ([0], set by AddPoly)
/// and after the object's rotation ([1], set by CalcMatrix), and the texel column and row of
/// each corner (set by FixTexture).
struct Poly {
  int ends[3];        ///< the corners' point slots of the object
  Vector* normal[2];  ///< the face normal: [0] in model space, [1] after the object's rotation
  int tx[3];          ///< each corner's texel column
  int ty[3];          ///< each corner's texel row
};

/// Fill styles (Object::fillstyle).
enum : int {
  kFillPlain = 0,           ///< one flat colour
  kFillShadedGouraud = 1,   ///< colour ramp lit per vertex
  kFillTexture = 2,         ///< texture by a planar mapping
  kFillShadedTexture = 3,   ///< lit texture through the preenv table
  kFillShadedLambert = 4,   ///< colour ramp lit per face
  kFillMeshonly = 5,        ///< antialiased wireframe
};

/// The most points of an object.
constexpr int kMaxPoints = 400;
/// The most triangles of an object.
constexpr int kMaxPolys = 800;
/// Joint slots of an object: slot 0 is the object's own origin, joints 1..9.
constexpr int kMaxJoints = 10;

/// The width of the drawing's target: frame and depth buffers of 320 x 200 pixels at the
/// rasterizer's row stride (LEVX, 320). Every clip window is cut to it.
constexpr int kTargetWidth = 320;
/// The height of the drawing's target (see kTargetWidth).
constexpr int kTargetHeight = 200;

/// A mesh of up to 400 points and 800 triangles with its position, its own rotation and up to
/// nine rotation joints. It owns its points, triangles, normals, matrices and shading tables and
/// borrows the picture and the colour tables; it is not copyable. All fields are public: the
/// caller sets the angles x, y, z, the position *center, visible, ambient and lightadd directly.
class Object {
 public:
  int fillstyle;                  ///< 0..5, see the kFill* names; 0 at construction
  const Bitmap* pic;              ///< texture picture, not owned
  std::uint8_t color;             ///< palette index of the plain and wireframe styles; 255
  std::int8_t gcolor[2];          ///< ramp ends: [0] unlit, [1] fully lit (signed 8-bit)
  int lastpoly;                   ///< one past the highest polygon slot in use
  int lastvector;                 ///< one past the highest point slot in use
  Poly* polys[kMaxPolys];         ///< polygon slots, null when empty
  Vector light;                   ///< toward the light, its length the light's intensity
  const std::uint8_t* antialia;   ///< 32768 palette indices by 15-bit colour, not owned
  const std::uint8_t* pal;        ///< 256 RGB triples, 6-bit channels, not owned
  std::uint8_t* preenv;           ///< 65536 entries: palette index of colour i at intensity j
  std::uint16_t* preantis;        ///< 65536 15-bit colours behind preenv (only with COLTABLE)
  int ambient;                    ///< lowest intensity of the lit texture
  int lightadd;                   ///< intensity added on the lit texture
  Vector* vector[2][kMaxPoints];  ///< [0] model-space points (null: empty slot), [1] transformed
  Vector* normals[2][kMaxPoints];  ///< vertex normals: [0] model space, [1] after the rotation
  int jointlevel[kMaxPoints];     ///< 0: follows the object only; L: moved by joints L..1 too
  int bigjoint;                   ///< highest joint number added
  std::uint8_t NormalsNeeded;     ///< vertex normals exist and lighting is in use
  Vector* center;                 ///< the object's origin in the world
  Vector* joint[kMaxJoints];      ///< rotation pivots in model space; [0] is (0, 0, 0)
  Matrix* apu;                    ///< work matrix of CalcMatrix (the position)
  Matrix* temp;                   ///< work matrix of CalcMatrix (position x rotation)
  Matrix* final;                  ///< after CalcMatrix: the transform from model to view space
  int x[kMaxJoints];              ///< turn about x of each joint ([0] the object's own), 512 a turn
  int y[kMaxJoints];              ///< turn about y of each joint, 512 a turn
  int z[kMaxJoints];              ///< turn about z of each joint, 512 a turn
  std::uint8_t visible;           ///< drawn only while non-zero; 1 at construction

  // ---- construction (object.cpp) ----

  /// An empty object whose origin lies at (x, y, z).
  Object(std::int32_t x, std::int32_t y, std::int32_t z);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The lowest empty point slot gets (x, y, z) with joint level jointlev; returns the slot,
  /// or -1 when all 400 are taken.
  int AddPoint(std::int32_t x, std::int32_t y, std::int32_t z, short jointlev);
  /// The lowest empty polygon slot gets the triangle of the points e1, e2, e3 and its face
  /// normal. Nothing happens when all 800 slots are taken or a corner names no point.
  void AddPoly(int e1, int e2, int e3);
  /// Joint jnum (1..9; other numbers are ignored) gets its pivot (x, y, z) and angles 0.
  void AddJoint(std::int32_t x, std::int32_t y, std::int32_t z, short jnum);
  /// Every model-space coordinate c becomes (c >> 7) * (a >> 7): a is 16384 for 1.0, and the
  /// low 7 bits of every coordinate are lost. Normals and pivots stay as they are.
  void Scale(std::int32_t a);
  /// As Scale(a), with a for x, b for y and c for z.
  void Scale(std::int32_t a, std::int32_t b, std::int32_t c);

  // ---- transform (transform.cpp) ----

  /// final = cam x T(center) x R(x[0], y[0], z[0]); before that the joints bigjoint..1 turn
  /// their points (CalcPoints of each level), and with NormalsNeeded the face and vertex
  /// normals follow the object's own rotation.
  void CalcMatrix(Matrix* cam);
  /// The points of joint level jl and above: transformed = final * (input - pivot jl) + pivot.
  void CalcPoints(int jl);

  // ---- surface set-up (surface.cpp) ----

  /// Style 0: every triangle in palette index color, drawn without the depth test.
  void ChooseFillPlain(std::uint8_t color);
  /// Style 2: the picture kuva mapped by FixTexture(kuva, rx, ry, rz) (angles 512 a turn);
  /// without a depth buffer its colour 0 is transparent. The picture is borrowed.
  void ChooseFillTexture(const Bitmap* kuva, int rx, int ry, int rz);
  /// Style 5: the antialiased edges of the front faces in the colour of palette index vari,
  /// mixed with the pixels under them through antikristus (32768 palette indices by 15-bit
  /// colour) and pale (768 bytes, 6-bit channels). Both tables are borrowed.
  void ChooseFillMeshonly(std::uint8_t vari, const std::uint8_t* antikristus,
                          const std::uint8_t* pale);
  /// Style 1: palette indices from g1 (unlit) to g2 (fully lit) by the light per vertex, from
  /// the direction (jeesusx, jeesusy, jeesusz) at full intensity. The ends are read as signed
  /// bytes, so a ramp runs as expected only with both below 128 (or both from 128 up).
  void ChooseFillShadedGouraud(std::uint8_t g1, std::uint8_t g2, int jeesusx, int jeesusy,
                               int jeesusz);
  /// Style 4: as style 1, with one colour per triangle from its face normal.
  void ChooseFillShadedLambert(std::uint8_t g1, std::uint8_t g2, int jeesusx, int jeesusy,
                               int jeesusz);
  /// Style 3: the picture kuva mapped as in style 2, every texel lit by the light per vertex
  /// through the preenv table (built here from pale and antikristus, as in style 5, the first
  /// time). ambient and lightadd raise the intensity 0..255.
  void ChooseFillShadedTexture(const Bitmap* kuva, int rx, int ry, int rz,
                               const std::uint8_t* antikristus, const std::uint8_t* pale,
                               int jeesusx, int jeesusy, int jeesusz);
  /// light = the direction scaled to the intensity; the vertex normals are made the first time.
  void LightSource(int jeesusx, int jeesusy, int jeesusz, int intensity);
  /// The model-space vertex normals from the face normals of the triangles at each point.
  void CalculateNormals();
  /// Builds preenv (and preantis while COLTABLE is set) from pal, antialia and g_lights.
  void CountPreenv();
  /// A planar mapping of kuva through the current camera with the object turned by
  /// (rx, ry, rz): sets pic and every corner's tx, ty.
  void FixTexture(const Bitmap* kuva, int rx, int ry, int rz);

  // ---- drawing (render.cpp) ----

  /// Draws the transformed object into the 320 x 200 frame pusk (depth buffer zbuff, of as many
  /// entries, or null): the view axis lands at (origx, origy), the depth divisor is
  /// z / (scale >> 7). The window is the inclusive (Xb1, Yb1)..(Xb2, Yb2) cut to the frame,
  /// and is left set, cut, as the rasterizer's clip window; a window reversed or wholly
  /// outside the frame draws nothing. Any window is accepted: nothing is ever written outside
  /// the frame and the depth buffer. A triangle is left out whole when a corner is at or
  /// behind the eye or beyond 16 bits on the screen, when it faces away, and when no corner
  /// column or no corner row lies in the window.
  void Ruudulle(std::uint8_t* pusk, std::int32_t* zbuff, int origx, int origy, int scale,
                int Xb1, int Yb1, int Xb2, int Yb2);
};

// ---- trigonometry and the camera (transform.cpp) ----

/// sin(i * 3.141592653 / 256) * 16384, truncated, for four turns of 512 units: the sine of
/// angle a is f3dsin[a], its cosine f3dsin[a + 128]. Peaks are 16383.
extern std::int32_t f3dsin[2048];

/// The one camera's matrix, made by _3DInit and rebuilt only by MakeCamera.
extern Matrix* camera;
/// The camera's turn about x, 0..1023 (TurnCamera, TurnCameraAbs); read by MakeCamera.
extern int cx;
/// The camera's turn about y, 0..1023.
extern int cy;
/// The camera's turn about z, 0..1023.
extern int cz;
/// The camera's offset along x in model units (PlaceCamera, MoveCamera); MakeCamera keeps
/// camx >> 7, multiples of 128.
extern std::int32_t camx;
/// The camera's offset along y (see camx).
extern std::int32_t camy;
/// The camera's offset along z (see camx).
extern std::int32_t camz;
/// The engine's face counter: _3DInit sets it to 0, every triangle handed to a filler adds 1.
extern std::int32_t Drawn;
/// Non-zero: CountPreenv builds preantis too. 0, and nothing here changes it.
extern int COLTABLE;

/// Fills f3dsin, resets the camera and the face counter, makes the camera matrix. Once, first.
void _3DInit();
/// cx = (cx + x + 1024) & 1023, the same for cy, cz; the sums wrap as 32 bits do, so any
/// angle is accepted. The matrix follows at the next MakeCamera.
void TurnCamera(int x, int y, int z);
/// cx = (x + 1024) & 1023, the same for cy, cz, wrapping as TurnCamera does.
void TurnCameraAbs(int x, int y, int z);
/// The camera's offsets become (x, y, z); the matrix follows at the next MakeCamera.
void PlaceCamera(std::int32_t x, std::int32_t y, std::int32_t z);
/// (x, y, z) is added to the camera's offsets, wrapping as 32 bits do.
void MoveCamera(std::int32_t x, std::int32_t y, std::int32_t z);
/// camera = A x R(cx, cy, cz), A negating x and y and adding the offsets.
void MakeCamera();

// ---- drawing (render.cpp) ----

/// 1 when the screen corners run clockwise (y down): (x2-x1)(y3-y1) - (y2-y1)(x3-x1) > 0.
char visable(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
             std::int32_t x3, std::int32_t y3);
/// Transforms (CalcMatrix(cam), CalcPoints(0)) and draws (Ruudulle) the numobj objects of obj,
/// in order, skipping null entries; an invisible object is transformed and not drawn. A null
/// cam is the global camera. puskuri is a 320 x 200 frame and zbuff null or its depth buffer
/// (see Ruudulle for the window, which is cut to the frame). Objects are not sorted: without
/// a depth buffer the later one is drawn over the earlier.
void DrawFrame(Object** obj, int numobj, std::uint8_t* puskuri, std::int32_t* zbuff,
               Matrix* cam, int origx, int origy, int scale, int Xb1, int Yb1, int Xb2, int Yb2);
/// new Object(x, y, z); the caller owns it.
Object* AddObject(std::int32_t x, std::int32_t y, std::int32_t z);
/// Drawn: the triangles handed to a filler since _3DInit.
std::int32_t HowManyFaces();

/// The fixed-point pieces of the engine and the stages of Ruudulle, for the engine's own units
/// and its tests; a program needs none of them to draw.
namespace engine3d {

/// An angle as the table reads it: a in 0..1919 as it is, any other reduced modulo 512.
int TableAngle(int a);
/// m = R(ax, ay, az) = Rz(az) x Ry(ay) x Rx(ax) in the engine's fixed point.
void Rotation(Matrix* m, int ax, int ay, int az);
/// c = a x b, each factor shifted right by 7. c may not be a or b.
void Product(Matrix* c, const Matrix* a, const Matrix* b);
/// m * v: the 3 x 3 block times v (factors shifted right by 7) plus column 3.
Vector Times(const Matrix* m, const Vector& v);
/// (l.x >> 7)(n.x >> 7) + (l.y >> 7)(n.y >> 7) + (l.z >> 7)(n.z >> 7).
std::int32_t Dot(const Vector& l, const Vector& n);
/// The ramp g0 + (((g1 - g0) * dot) >> 14), g0 when dot < 0; its low 8 bits are the colour.
std::uint8_t Ramp(std::int8_t g0, std::int8_t g1, std::int32_t dot);
/// (dot >> 6) + lightadd, raised to ambient, then lowered to 255.
std::uint8_t Intensity(std::int32_t dot, int lightadd, int ambient);
/// A view-space point on the screen: d = z / s (0 becomes 1), (x / d + origx, y / d + origy).
void Project(const Vector& p, std::int32_t s, int origx, int origy, std::int32_t* X,
             std::int32_t* Y);


/// What Ruudulle works out once per point of an object rather than once per corner: the
/// screen position and view depth, the tests a triangle's corners are rejected by (in front of
/// the eye, column and row inside the window, within the fillers' 16 bits), and for the
/// vertex-lit styles the corner shade (style 1 colour, style 3 intensity). Entries of empty
/// slots are not set.
struct PointView {
  /// The bits of flags.
  enum : std::uint8_t {
    kFront = 1,  ///< the view depth is negative: before the eye
    kInX = 2,    ///< the screen column lies in the window
    kInY = 4,    ///< the screen row lies in the window
    kFits = 8,   ///< column and row lie within -32768..32767
  };
  std::int32_t X[kMaxPoints];      ///< screen column of each point
  std::int32_t Y[kMaxPoints];      ///< screen row of each point
  std::int32_t Z[kMaxPoints];      ///< view depth of each point
  std::uint8_t flags[kMaxPoints];  ///< the k* bits of each point
  std::uint8_t shade[kMaxPoints];  ///< the corner shade of the vertex-lit styles
};
/// Fills v for the points of o with s = the depth divisor (scale >> 7, at least 1) and the
/// window (Xb1, Yb1)..(Xb2, Yb2).
void ViewPoints(const Object& o, std::int32_t s, int origx, int origy, int Xb1, int Yb1,
                int Xb2, int Yb2, PointView* v);

/// One triangle of Ruudulle between its set-up and its filler: the screen corners, the view
/// depths, the corner shades (style 4 has its one colour in shade[0]) and the triangle itself.
struct Face {
  std::int32_t X[3];      ///< the corners' screen columns
  std::int32_t Y[3];      ///< the corners' screen rows
  std::int32_t Z[3];      ///< the corners' view depths
  std::uint8_t shade[3];  ///< the corners' shades (style 4: its colour in [0])
  const Poly* poly;       ///< the triangle
};
/// Rejects the triangle p of o (a corner at or behind the eye, facing away, no corner column
/// or no corner row in the window, a corner past 16 bits) and sets it up from the points' view
/// v; false when it is not to be drawn.
bool SetUpFace(const Object& o, const Poly& p, const PointView& v, Face* f);
/// Hands a set-up triangle to the filler of o's style (the clip window as Ruudulle set it).
void FillFace(const Object& o, const Face& f, std::uint8_t* pusk, std::int32_t* zbuff);

}  // namespace engine3d
