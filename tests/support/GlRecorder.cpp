/*
 * Logs GL calls and works out what a logged sequence would draw. The extern "C" functions at the
 * end append name and arguments to one process-wide log, which tests read as a whole and must
 * empty between cases, since nothing else clears it. The builders in gl make equal records by
 * hand, so an expected sequence can be compared with the recorded one call by call. Replay runs a
 * sequence through its own matrix stack, so that different call sequences can also be compared by
 * the vertices they produce.
 */
#include "support/GlRecorder.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <sstream>

namespace qvtest {
namespace {

// A function-local static is constructed on first use, so a GL call made during static
// initialization already finds a log.
std::vector<GlCall>& Log() {
  static std::vector<GlCall> log;
  return log;
}

void Record(const char* name, std::initializer_list<double> args) {
  Log().push_back(GlCall{name, std::vector<double>(args)});
}

// Column-major, as the GL stores matrices: m[4 * c + r].
using Matrix = std::array<double, 16>;

Matrix Identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

// Returns a * b, which applies b to a vertex first. With a = Translation(2, 0, 0) and b =
// Scaling(3, 3, 3), the vertex (1, 0, 0) goes to (3, 0, 0) and then to (5, 0, 0).
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[4 * k + r] * b[4 * c + k];
      out[4 * c + r] = sum;
    }
  return out;
}

Matrix Translation(double x, double y, double z) {
  Matrix m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// The rotation glRotate builds: angle in degrees about the axis (x, y, z).
Matrix Rotation(double angle, double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  // An axis of length zero has no direction; returning here avoids dividing by zero and leaves the
  // vertices where they are.
  if (len == 0.0) return Identity();
  x /= len;
  y /= len;
  z /= len;
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  const double t = 1.0 - c;
  Matrix m = Identity();
  // For 90 degrees about z, c is 0 and s is 1 up to rounding, so m[1] = 1 and m[4] = -1, and (1,
  // 0, 0) turns to (0, 1, 0).
  m[0] = x * x * t + c;
  m[1] = y * x * t + z * s;
  m[2] = x * z * t - y * s;
  m[4] = x * y * t - z * s;
  m[5] = y * y * t + c;
  m[6] = y * z * t + x * s;
  m[8] = x * z * t + y * s;
  m[9] = y * z * t - x * s;
  m[10] = z * z * t + c;
  return m;
}

Matrix Scaling(double x, double y, double z) {
  Matrix m = Identity();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

Point3 Apply(const Matrix& m, double x, double y, double z) {
  const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
  Point3 p{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
           m[2] * x + m[6] * y + m[10] * z + m[14]};
  // Translations, rotations and scalings keep w at 1; only a matrix given to glMultMatrixf can
  // change it. At w = 0 the coordinates stay undivided instead of becoming infinite.
  if (w != 0.0 && w != 1.0) {
    p.x /= w;
    p.y /= w;
    p.z /= w;
  }
  return p;
}

std::string Number(double v) {
  std::ostringstream os;
  // Nine significant digits tell any two floats apart. Doubles can differ further down and still
  // print alike.
  os.precision(9);
  os << v;
  return os.str();
}

}  // namespace

std::string GlCall::ToString() const {
  std::string out = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + Number(args[i]);
  return out + ")";
}

// Compares exactly, without the tolerance that Point3 has.
bool operator==(const GlCall& a, const GlCall& b) { return a.name == b.name && a.args == b.args; }

std::ostream& operator<<(std::ostream& os, const GlCall& call) { return os << call.ToString(); }

// This is the live log, not a snapshot: copy it to keep a sequence beyond the next GL call or
// reset.
const std::vector<GlCall>& RecordedCalls() { return Log(); }
void ResetRecordedCalls() { Log().clear(); }

namespace gl {
GlCall PushMatrix() { return {"glPushMatrix", {}}; }
GlCall PopMatrix() { return {"glPopMatrix", {}}; }
// The float parameters round a literal such as 0.1 just as the real signature does, so the widened
// value equals the recorded one.
GlCall Translatef(float x, float y, float z) { return {"glTranslatef", {x, y, z}}; }
GlCall Translated(double x, double y, double z) { return {"glTranslated", {x, y, z}}; }
GlCall Rotatef(float angle, float x, float y, float z) { return {"glRotatef", {angle, x, y, z}}; }
GlCall Scalef(float x, float y, float z) { return {"glScalef", {x, y, z}}; }
GlCall MultMatrixf(std::initializer_list<float> m) {
  return {"glMultMatrixf", std::vector<double>(m.begin(), m.end())};
}
GlCall Begin(unsigned mode) { return {"glBegin", {static_cast<double>(mode)}}; }
GlCall End() { return {"glEnd", {}}; }
// Braces reject a narrowing int to double conversion, hence the explicit casts.
GlCall Vertex3i(int x, int y, int z) { return {"glVertex3i", {double(x), double(y), double(z)}}; }
GlCall Vertex3f(float x, float y, float z) { return {"glVertex3f", {x, y, z}}; }
}  // namespace gl

std::string Listing(const std::vector<GlCall>& calls) {
  std::string out;
  for (const GlCall& call : calls) out += call.ToString() + "\n";
  return out;
}

StackUse MatrixStackUse(const std::vector<GlCall>& calls) {
  StackUse use;
  // finalDepth serves as the running depth. A pop followed by a push ends at 0 but leaves minDepth
  // at -1, so a final 0 alone does not prove that the calls are paired.
  for (const GlCall& call : calls) {
    if (call.name == "glPushMatrix") ++use.finalDepth;
    if (call.name == "glPopMatrix") --use.finalDepth;
    if (use.finalDepth > use.maxDepth) use.maxDepth = use.finalDepth;
    if (use.finalDepth < use.minDepth) use.minDepth = use.finalDepth;
  }
  return use;
}

bool operator==(const Point3& a, const Point3& b) {
  // Rotations by whole quarter turns leave sin/cos rounding behind.
  const double eps = 1e-9;
  // The tolerance is absolute and tighter than float rounding: 0.1f is about 1.5e-9 away from 0.1,
  // so expected points need the float's value.
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

std::ostream& operator<<(std::ostream& os, const Point3& p) {
  return os << "(" << Number(p.x) << ", " << Number(p.y) << ", " << Number(p.z) << ")";
}

std::vector<Primitive> Replay(const std::vector<GlCall>& calls) {
  std::vector<Primitive> out;
  std::vector<Matrix> stack{Identity()};
  bool inside = false;
  for (const GlCall& call : calls) {
    const std::vector<double>& a = call.args;
    // Fetched anew for each call, because a push or pop below invalidates the reference.
    Matrix& top = stack.back();
    if (call.name == "glPushMatrix") {
      stack.push_back(top);
    } else if (call.name == "glPopMatrix") {
      // The bottom matrix stays, so an unmatched pop cannot empty the stack that top refers to.
      if (stack.size() > 1) stack.pop_back();
    } else if (call.name == "glTranslatef" || call.name == "glTranslated") {
      top = Multiply(top, Translation(a[0], a[1], a[2]));
    } else if (call.name == "glRotatef") {
      top = Multiply(top, Rotation(a[0], a[1], a[2], a[3]));
    } else if (call.name == "glScalef") {
      top = Multiply(top, Scaling(a[0], a[1], a[2]));
    } else if (call.name == "glMultMatrixf") {
      Matrix m{};
      for (int i = 0; i < 16; ++i) m[i] = a[i];
      top = Multiply(top, m);
    } else if (call.name == "glBegin") {
      out.push_back(Primitive{static_cast<unsigned>(a[0]), {}});
      inside = true;
    } else if (call.name == "glEnd") {
      inside = false;
    } else if (call.name == "glVertex3i" || call.name == "glVertex3f") {
      // Transformed with the matrix current at this vertex; later matrix calls do not move it. The
      // inside test also guarantees that out has a last element.
      if (inside) out.back().vertices.push_back(Apply(top, a[0], a[1], a[2]));
    }
  }
  return out;
}

}  // namespace qvtest

// The stand-ins. The prototypes come from GL/gl.h, so a signature that drifts
// from the real one fails to compile.
extern "C" {

void GLAPIENTRY glPushMatrix(void) { qvtest::Record("glPushMatrix", {}); }
void GLAPIENTRY glPopMatrix(void) { qvtest::Record("glPopMatrix", {}); }
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  qvtest::Record("glTranslatef", {x, y, z});
}
void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  qvtest::Record("glTranslated", {x, y, z});
}
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  qvtest::Record("glRotatef", {angle, x, y, z});
}
void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) { qvtest::Record("glScalef", {x, y, z}); }
void GLAPIENTRY glMultMatrixf(const GLfloat* m) {
  // Copies the 16 values now, so the caller may reuse its array afterwards.
  qvtest::GlCall call{"glMultMatrixf", std::vector<double>(m, m + 16)};
  qvtest::Log().push_back(call);
}
void GLAPIENTRY glBegin(GLenum mode) { qvtest::Record("glBegin", {static_cast<double>(mode)}); }
void GLAPIENTRY glEnd(void) { qvtest::Record("glEnd", {}); }
void GLAPIENTRY glVertex3i(GLint x, GLint y, GLint z) {
  qvtest::Record("glVertex3i", {double(x), double(y), double(z)});
}
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  qvtest::Record("glVertex3f", {x, y, z});
}

}  // extern "C"
