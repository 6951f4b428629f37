#pragma once
// A recording stand-in for the GL 1.x entry points the library calls.
//
// Linking GlRecorder.cpp into a test executable (built with ENABLE_EXPORTS,
// see qvstroke_recording_test in tests/CMakeLists.txt) defines glPushMatrix,
// glPopMatrix, glTranslatef, glTranslated, glRotatef, glScalef,
// glMultMatrixf, glBegin, glEnd, glVertex3i and glVertex3f in the
// executable itself. They win over the system libGL both when qvstroke is a
// shared library (the executable comes first at dynamic symbol lookup) and
// when it is static (the definitions are linked directly). No GL context is
// needed; nothing is drawn. Every call is appended, with its arguments, to
// one process-wide log.
//
// Not for executables that also draw for real: the stand-ins replace the
// real entry points for the whole process.
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace qvtest {

// One recorded GL call: the entry point's name and its arguments in order
// (enums and integers as their values, floats widened exactly to double).
struct GlCall {
  std::string name;
  std::vector<double> args;

  // "glTranslatef(2, 0, 0)".
  std::string ToString() const;
};

bool operator==(const GlCall& a, const GlCall& b);
inline bool operator!=(const GlCall& a, const GlCall& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const GlCall& call);

// The log: starts empty; ResetRecordedCalls() empties it again.
const std::vector<GlCall>& RecordedCalls();
void ResetRecordedCalls();

// Builders for expected sequences, named after the entry points.
namespace gl {
GlCall PushMatrix();
GlCall PopMatrix();
GlCall Translatef(float x, float y, float z);
GlCall Translated(double x, double y, double z);
GlCall Rotatef(float angle, float x, float y, float z);
GlCall Scalef(float x, float y, float z);
GlCall MultMatrixf(std::initializer_list<float> m);
GlCall Begin(unsigned mode);
GlCall End();
GlCall Vertex3i(int x, int y, int z);
GlCall Vertex3f(float x, float y, float z);
}  // namespace gl

// The calls one line per call, for readable failure messages and diffs.
std::string Listing(const std::vector<GlCall>& calls);

// Matrix-stack bookkeeping of a call sequence, relative to where it started.
struct StackUse {
  int finalDepth = 0;  // pushes minus pops at the end
  int maxDepth = 0;    // deepest level reached
  int minDepth = 0;    // below 0 when a pop came before its push
};
StackUse MatrixStackUse(const std::vector<GlCall>& calls);

// A vertex after the recorded matrix operations, as the GL would compute it
// when the sequence starts from the identity matrix.
struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;
};
bool operator==(const Point3& a, const Point3& b);
std::ostream& operator<<(std::ostream& os, const Point3& p);

// One glBegin/glEnd pair with its vertices transformed.
struct Primitive {
  unsigned mode = 0;
  std::vector<Point3> vertices;
};

// Replays the matrix operations of calls (starting from the identity) and
// returns every primitive with its vertices in that starting frame. Vertices
// outside glBegin/glEnd are ignored, as the GL would.
std::vector<Primitive> Replay(const std::vector<GlCall>& calls);

}  // namespace qvtest
