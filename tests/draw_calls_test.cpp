// The exact GL call sequences of Draw and DrawBound, through the recording
// stand-ins of support/GlRecorder.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>

#include "TestUtil.h"
#include "support/GlRecorder.h"

namespace {

using namespace qvtest::gl;
using qvtest::GlCall;

std::vector<GlCall> Recorded(const std::function<void()>& draw) {
  qvtest::ResetRecordedCalls();
  draw();
  return qvtest::RecordedCalls();
}

TEST(DrawCalls, SingleGlyphCallForCall) {
  qv::VelFontMap font;
  font.CreateFontMapInternal();
  const qv::VelString text("A", font);
  const qv::VelStrokeChar& a = text.GetStroke(0);
  std::vector<GlCall> expected = {PushMatrix(),        Translatef(0, 0, 0), Rotatef(0, 0, 0, 1),
                                  Rotatef(0, 0, 1, 0), Rotatef(0, 1, 0, 0), Scalef(1, 1, 1),
                                  Translatef(2, 0, 0), PushMatrix(),        Begin(GL_LINES)};
  for (const qv::Segment2i& s : qvtest::Segments(a)) {
    expected.push_back(Vertex3i(s.x1, s.y1, 0));
    expected.push_back(Vertex3i(s.x2, s.y2, 0));
  }
  for (const GlCall& c : {End(), Translated(18, 0, 0), PopMatrix(), PopMatrix()})
    expected.push_back(c);
  EXPECT_EQ(Recorded([&] { text.Draw(); }), expected);
}

}  // namespace
