// The exported vertices are the ones Draw and DrawBound send to the GL: the
// recorded calls are replayed on a CPU matrix stack and compared.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "support/GlRecorder.h"

namespace {

const qv::VelFontMap& Builtin() {
  static const qv::VelFontMap font = [] {
    qv::VelFontMap f;
    f.CreateFontMapInternal();
    return f;
  }();
  return font;
}

std::string ShiftJis(const char* utf8) {
  std::string out;
  EXPECT_EQ(qv::ConvertUtf8ToShiftJis(utf8, out).replaced, 0u) << utf8;
  return out;
}

// The drawn vertices of every primitive of mode, in order, as floats.
std::vector<double> Drawn(const std::function<void()>& draw, unsigned mode) {
  qvtest::ResetRecordedCalls();
  draw();
  std::vector<double> out;
  for (const qvtest::Primitive& p : qvtest::Replay(qvtest::RecordedCalls())) {
    EXPECT_EQ(p.mode, mode);
    for (const qvtest::Point3& v : p.vertices) out.insert(out.end(), {v.x, v.y, v.z});
  }
  return out;
}

void ExpectClose(const std::vector<float>& exported, const std::vector<double>& drawn) {
  ASSERT_EQ(exported.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Floats against the replay's doubles: a few ulps of the magnitude.
    EXPECT_NEAR(exported[i], drawn[i], 1e-5 * (1.0 + std::fabs(drawn[i]))) << "float " << i;
  }
}

std::vector<qv::VelString> Texts() {
  std::vector<qv::VelString> texts;
  for (const char* utf8 : {"A", "Hello,\nworld!", "\t\u65E5\u672C\u8A9E\r\nkana \uFF76\uFF85",
                           "x\n\n\u3042\u3044\n", ""}) {
    texts.emplace_back(ShiftJis(utf8), Builtin());
  }
  // Drawing follows the stored height: a line added after layout goes below.
  qv::VelString added("A", Builtin());
  qv::VelStrokeChar newline;
  newline.CreateNewline();
  added.AddStroke(newline);
  added.AddStroke(added.GetStroke(0));
  texts.push_back(added);
  return texts;
}

// Scale, rotation about a slanted axis, translation, and one with a w row.
const qv::Mat4 kMatrices[] = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{0.36f, 0.48f, -0.8f, 0, -0.8f, 0.6f, 0, 0, 0.48f, 0.64f, 0.6f, 0, 12.5f, -7, 3, 1}},
    {{0.02f, 0, 0, 0, 0, 0.03f, 0, 0, 0, 0, 0.01f, 0, -1, 1, 0.5f, 1}},
    {{1, 0, 0, 0.001f, 0, 1, 0, 0.002f, 0, 0, 1, 0, 0, 0, 0, 2}},
};

TEST(VertexExport, LinesEqualWhatDrawSends) {
  for (const qv::VelString& text : Texts()) {
    std::vector<float> exported;
    text.AppendLineVertices(exported);
    EXPECT_EQ(exported.size() % 6, 0u);
    ExpectClose(exported, Drawn([&] { text.Draw(); }, GL_LINES));
    for (const qv::Mat4& m : kMatrices) {
      exported.clear();
      text.AppendLineVertices(exported, m);
      ExpectClose(exported, Drawn([&] { text.Draw(m); }, GL_LINES));
    }
  }
}

TEST(VertexExport, BoundEqualsWhatDrawBoundSends) {
  for (const qv::VelString& text : Texts()) {
    std::vector<float> exported;
    text.AppendBoundVertices(exported);
    ExpectClose(exported, Drawn([&] { text.DrawBound(); }, GL_LINE_LOOP));
    for (const qv::Mat4& m : kMatrices) {
      exported.clear();
      text.AppendBoundVertices(exported, m);
      ExpectClose(exported, Drawn([&] { text.DrawBound(m); }, GL_LINE_LOOP));
    }
  }
}

// The triangle bands follow the same segments: each square-capped band's
// centre line is the drawn segment.
TEST(VertexExport, TriangleBandsFollowTheDrawnSegments) {
  const qv::VelString text(ShiftJis("Ab\n\u6F22"), Builtin());
  std::vector<float> lines;
  text.AppendLineVertices(lines);
  std::vector<float> bands;
  text.AppendTriangleVertices(bands, 2.0f);
  ASSERT_EQ(bands.size(), lines.size() / 6 * 3 * qv::VelString::kSquareCapVertices);
  for (std::size_t s = 0; s < lines.size() / 6; ++s) {
    const float* band = &bands[s * 18];
    // Vertices 0 and 5 straddle the start, 1 and 2 the end.
    const float midStartX = (band[0] + band[15]) / 2, midStartY = (band[1] + band[16]) / 2;
    const float midEndX = (band[3] + band[6]) / 2, midEndY = (band[4] + band[7]) / 2;
    // The caps extend by 1 along the segment.
    const float dx = lines[s * 6 + 3] - lines[s * 6], dy = lines[s * 6 + 4] - lines[s * 6 + 1];
    const float len = std::hypot(dx, dy);
    const float ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
    EXPECT_NEAR(midStartX, lines[s * 6] - ux, 1e-4f) << s;
    EXPECT_NEAR(midStartY, lines[s * 6 + 1] - uy, 1e-4f) << s;
    EXPECT_NEAR(midEndX, lines[s * 6 + 3] + ux, 1e-4f) << s;
    EXPECT_NEAR(midEndY, lines[s * 6 + 4] + uy, 1e-4f) << s;
  }
}

}  // namespace
