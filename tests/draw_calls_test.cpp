// The exact GL call sequences of Draw and DrawBound, through the recording
// stand-ins of support/GlRecorder.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "support/GlRecorder.h"

namespace {

using namespace qvtest::gl;
using qv::Mat4;
using qv::Vec3;
using qv::VelString;
using qv::VelStrokeChar;
using qvtest::GlCall;
using qvtest::Point3;

// Records the GL calls made by Draw and DrawBound and compares them with lists built by hand from
// the same glyphs. Text lays out a string and Glyph creates a single character from the same
// shared font, so the expected vertices come from the glyph data and not from the drawing code.
// Where the placement matters more than the calls, the recorded list is replayed into primitives
// and their final vertices are compared. Further tests check that pushes and pops balance.
class DrawCallsTest : public testing::Test {
 protected:
  // Loads the font once for the whole suite; Text and Glyph both read it through font_, so it has
  // to exist before either is called.
  static void SetUpTestSuite() {
    font_ = new qv::VelFontMap;
    ASSERT_TRUE(font_->CreateFontMapInternal());
  }
  static void TearDownTestSuite() { delete font_; }

  static VelString Text(const std::string& bytes) { return VelString(bytes, *font_); }
  static VelStrokeChar Glyph(std::int32_t code, bool multibyte) {
    VelStrokeChar c;
    c.Create(code, multibyte, *font_);
    return c;
  }

  static qv::VelFontMap* font_;
};
qv::VelFontMap* DrawCallsTest::font_ = nullptr;

// Clears the record before drawing, so the result holds the calls of this draw alone and Recorded
// can be used several times in one test.
std::vector<GlCall> Recorded(const std::function<void()>& draw) {
  qvtest::ResetRecordedCalls();
  draw();
  return qvtest::RecordedCalls();
}

void Append(std::vector<GlCall>& to, const std::vector<GlCall>& calls) {
  to.insert(to.end(), calls.begin(), calls.end());
}

// begin lines, two integer vertices per segment, end.
std::vector<GlCall> GlyphCalls(const VelStrokeChar& c) {
  // A glyph without segments still gives a begin and end pair with nothing between, which is what
  // a space is expected to produce.
  std::vector<GlCall> calls{Begin(GL_LINES)};
  for (const qv::Segment2i& s : qvtest::Segments(c)) {
    calls.push_back(Vertex3i(s.x1, s.y1, 0));
    calls.push_back(Vertex3i(s.x2, s.y2, 0));
  }
  calls.push_back(End());
  return calls;
}

// GL applies the last transform to the vertices first: they are scaled, turned about x, then y,
// then z, and moved last. Changing the order of this list would describe a different placement.
std::vector<GlCall> TransformCalls(Vec3 p, Vec3 a, float scale) {
  return {Translatef(p.x, p.y, p.z), Rotatef(a.z, 0, 0, 1), Rotatef(a.y, 0, 1, 0),
          Rotatef(a.x, 1, 0, 0), Scalef(scale, scale, scale)};
}

// The glyph's segment ends moved by (dx, dy), as the GL lines must carry them.
std::vector<Point3> GlyphAt(const VelStrokeChar& c, double dx, double dy) {
  std::vector<Point3> points;
  for (const qv::Segment2i& s : qvtest::Segments(c)) {
    points.push_back({s.x1 + dx, s.y1 + dy, 0});
    points.push_back({s.x2 + dx, s.y2 + dy, 0});
  }
  return points;
}

TEST_F(DrawCallsTest, SingleGlyphCallForCall) {
  const VelString text = Text("A");
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  // The text starts 2 units in from the left, with its first line at height - 34, here 34 - 34 =
  // 0. The outer push protects the caller's matrix and this inner one remembers the start of the
  // line.
  Append(expected, {Translatef(2, 0, 0), PushMatrix()});
  Append(expected, GlyphCalls(Glyph(0x41, false)));
  // The advance follows the last glyph too; the inner pop then discards it.
  Append(expected, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
  ASSERT_GT(Glyph(0x41, false).GetNumSegments(), 0u);
  EXPECT_EQ(Recorded([&] { text.Draw(); }), expected);
}

TEST_F(DrawCallsTest, LineBreakReturnsToTheLineStartOneLineLower) {
  const VelString text = Text("AB\r\nC");  // 36 x 68
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  // With two lines the height is 68, so the first line lies at 68 - 34 = 34 and the last one at 0.
  Append(expected, {Translatef(2, 34, 0), PushMatrix()});
  Append(expected, GlyphCalls(Glyph(0x41, false)));
  expected.push_back(Translated(18, 0, 0));
  Append(expected, GlyphCalls(Glyph(0x42, false)));
  // The pop undoes the 36 units that A and B advanced, so the move to the next line is purely
  // vertical. The new push then saves that lower line start.
  Append(expected, {Translated(18, 0, 0), PopMatrix(), Translated(0, -34, 0), PushMatrix()});
  Append(expected, GlyphCalls(Glyph(0x43, false)));
  Append(expected, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
  const std::vector<GlCall> calls = Recorded([&] { text.Draw(); });
  EXPECT_EQ(calls, expected) << qvtest::Listing(calls);

  // The second line starts at the first line's left edge, 34 units lower.
  const std::vector<qvtest::Primitive> lines = qvtest::Replay(calls);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].vertices, GlyphAt(Glyph(0x41, false), 2, 34));
  // B starts at 2 + 18 = 20.
  EXPECT_EQ(lines[1].vertices, GlyphAt(Glyph(0x42, false), 20, 34));
  EXPECT_EQ(lines[2].vertices, GlyphAt(Glyph(0x43, false), 2, 0));
}

TEST_F(DrawCallsTest, TabIsTwoEmptySpacesAndMoves36) {
  const VelString text = Text("\tA");
  // The expected list below has empty begin and end pairs for the spaces, which holds only if the
  // font's space has no segments.
  ASSERT_EQ(Glyph(0x20, false).GetNumSegments(), 0u);
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  Append(expected, {Translatef(2, 0, 0), PushMatrix(), Begin(GL_LINES), End(), Translated(18, 0, 0),
                    Begin(GL_LINES), End(), Translated(18, 0, 0)});
  Append(expected, GlyphCalls(Glyph(0x41, false)));
  Append(expected, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
  const std::vector<GlCall> calls = Recorded([&] { text.Draw(); });
  EXPECT_EQ(calls, expected) << qvtest::Listing(calls);
  EXPECT_EQ(qvtest::Replay(calls).back().vertices, GlyphAt(Glyph(0x41, false), 2 + 36, 0));
}

TEST_F(DrawCallsTest, DoubleByteCharacterAdvances34) {
  const VelString text = Text(
      "\x82\xA0"
      "A");
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  Append(expected, {Translatef(2, 0, 0), PushMatrix()});
  // The bytes 82 A0 are Shift_JIS, but the glyph is looked up under the character's JIS code,
  // 0x2422.
  Append(expected, GlyphCalls(Glyph(0x2422, true)));
  expected.push_back(Translated(34, 0, 0));
  Append(expected, GlyphCalls(Glyph(0x41, false)));
  Append(expected, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
  const std::vector<GlCall> calls = Recorded([&] { text.Draw(); });
  EXPECT_EQ(calls, expected) << qvtest::Listing(calls);
  EXPECT_EQ(qvtest::Replay(calls).back().vertices, GlyphAt(Glyph(0x41, false), 2 + 34, 0));
}

TEST_F(DrawCallsTest, DrawBoundIsOneLoopOverTheExtents) {
  const VelString text = Text("A\nBC");  // 36 x 68
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  // The loop starts at the origin without the 2 unit margin of the glyphs, and its width is that
  // of the wider line: BC, 2 x 18 = 36.
  Append(expected, {Begin(GL_LINE_LOOP), Vertex3f(0, 0, 0), Vertex3f(36, 0, 0), Vertex3f(36, 68, 0),
                    Vertex3f(0, 68, 0), End(), PopMatrix()});
  EXPECT_EQ(Recorded([&] { text.DrawBound(); }), expected);
}

// Each form makes every transform call, with the defaults for what it omits.
TEST_F(DrawCallsTest, EveryFormAppliesItsTransformFirst) {
  const VelString text = Text("A");
  const Vec3 p{1.5f, -2.0f, 3.0f};
  const Vec3 a{10.0f, 20.0f, 30.0f};
  const Vec3 zero{0, 0, 0};
  // Pairs the Draw and DrawBound calls that take the same arguments with the one transform both
  // must make.
  struct Form {
    const char* name;
    std::function<void()> draw;
    std::function<void()> drawBound;
    std::vector<GlCall> transform;
  };
  // The lambdas hold text, p and a by reference, so these have to outlive the list.
  const std::vector<Form> forms{
      {"()", [&] { text.Draw(); }, [&] { text.DrawBound(); }, TransformCalls(zero, zero, 1)},
      {"(p)", [&] { text.Draw(p); }, [&] { text.DrawBound(p); }, TransformCalls(p, zero, 1)},
      {"(p, a)", [&] { text.Draw(p, a); }, [&] { text.DrawBound(p, a); }, TransformCalls(p, a, 1)},
      {"(p, a, s)", [&] { text.Draw(p, a, 0.25f); }, [&] { text.DrawBound(p, a, 0.25f); },
       TransformCalls(p, a, 0.25f)},
  };
  // What follows the transform is the same for each form: a scale of 0.25 shows up in glScalef
  // alone and leaves the vertices and advances in font units.
  const std::vector<GlCall> body = [&] {
    std::vector<GlCall> calls{Translatef(2, 0, 0), PushMatrix()};
    Append(calls, GlyphCalls(Glyph(0x41, false)));
    Append(calls, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
    return calls;
  }();
  const std::vector<GlCall> bound{Begin(GL_LINE_LOOP), Vertex3f(0, 0, 0),  Vertex3f(18, 0, 0),
                                  Vertex3f(18, 34, 0), Vertex3f(0, 34, 0), End(),
                                  PopMatrix()};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    std::vector<GlCall> expected{PushMatrix()};
    Append(expected, form.transform);
    Append(expected, body);
    EXPECT_EQ(Recorded(form.draw), expected);
    expected = {PushMatrix()};
    Append(expected, form.transform);
    Append(expected, bound);
    EXPECT_EQ(Recorded(form.drawBound), expected);
  }
}

TEST_F(DrawCallsTest, MatrixFormMultipliesByTheMatrixUnchanged) {
  const VelString text = Text("A\nB");
  Mat4 m{};
  // Gives sixteen different values, -3 to 4.5 in steps of 0.5 and exact in float, so a transposed
  // or swapped element cannot go unnoticed.
  for (int i = 0; i < 16; ++i) m.m[i] = 0.5f * static_cast<float>(i) - 3.0f;
  const std::vector<GlCall> calls = Recorded([&] { text.Draw(m); });
  std::vector<GlCall> expected{
      PushMatrix(),
      MultMatrixf({m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8], m.m[9],
                   m.m[10], m.m[11], m.m[12], m.m[13], m.m[14], m.m[15]}),
      Translatef(2, 34, 0), PushMatrix()};
  Append(expected, GlyphCalls(Glyph(0x41, false)));
  Append(expected, {Translated(18, 0, 0), PopMatrix(), Translated(0, -34, 0), PushMatrix()});
  Append(expected, GlyphCalls(Glyph(0x42, false)));
  Append(expected, {Translated(18, 0, 0), PopMatrix(), PopMatrix()});
  EXPECT_EQ(calls, expected) << qvtest::Listing(calls);

  const std::vector<GlCall> bound = Recorded([&] { text.DrawBound(m); });
  // Push, matrix, begin, four corners, end and pop make nine. The assertion also guards the
  // indexing below.
  ASSERT_EQ(bound.size(), 9u);
  EXPECT_EQ(bound[1], expected[1]);
  EXPECT_EQ(bound[2], Begin(GL_LINE_LOOP));
}

TEST_F(DrawCallsTest, IdentityMatrixPlacesLikeDraw) {
  const VelString text = Text("AB\n\x82\xA0\tC");
  const Mat4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  // The two forms make different calls, one matrix against five transforms, so the replayed
  // vertices are compared and not the lists.
  const auto viaMatrix = qvtest::Replay(Recorded([&] { text.Draw(identity); }));
  const auto viaDraw = qvtest::Replay(Recorded([&] { text.Draw(); }));
  ASSERT_EQ(viaMatrix.size(), viaDraw.size());
  for (std::size_t i = 0; i < viaDraw.size(); ++i)
    EXPECT_EQ(viaMatrix[i].vertices, viaDraw[i].vertices) << "primitive " << i;
}

TEST_F(DrawCallsTest, QuarterTurnAboutZTurnsTheBaselineToPlusY) {
  const VelString text = Text("AB");
  const auto turned = qvtest::Replay(Recorded([&] { text.Draw({0, 0, 0}, {0, 0, 90}, 1.0f); }));
  ASSERT_EQ(turned.size(), 2u);
  // (x, y) in the text's frame lands at (-y, x).
  std::vector<Point3> expected;
  // 20 is where B starts on the unturned baseline: the margin of 2 plus the 18 of A.
  for (const Point3& p : GlyphAt(Glyph(0x42, false), 20, 0)) expected.push_back({-p.y, p.x, 0});
  EXPECT_EQ(turned[1].vertices, expected);
}

TEST_F(DrawCallsTest, AddedStrokesFollowTheStoredHeight) {
  VelString text = Text("A");
  VelStrokeChar newline;
  newline.CreateNewline();
  VelStrokeChar b = Glyph(0x42, false);
  text.AddStroke(newline);
  text.AddStroke(b);
  // AddStroke appends without measuring again, so the extents are still those of "A" although a
  // second line now follows.
  ASSERT_EQ(text.GetWidth(), 18.0f);
  ASSERT_EQ(text.GetHeight(), 34.0f);
  const std::vector<GlCall> calls = Recorded([&] { text.Draw(); });
  // Call 6 comes after the push and the five transforms. The first line is placed from the stored
  // height, 34 - 34 = 0, which puts the added line at -34.
  EXPECT_EQ(calls[6], Translatef(2, 0, 0));
  const auto lines = qvtest::Replay(calls);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].vertices, GlyphAt(Glyph(0x41, false), 2, 0));
  EXPECT_EQ(lines[1].vertices, GlyphAt(b, 2, -34));  // below the bounding rectangle
}

TEST_F(DrawCallsTest, EmptyTextStillPushesAndPops) {
  const VelString text;
  std::vector<GlCall> expected{PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  // An empty text has height 0, so the line start falls at 0 - 34 = -34; nothing is drawn there.
  Append(expected, {Translatef(2, -34, 0), PushMatrix(), PopMatrix(), PopMatrix()});
  EXPECT_EQ(Recorded([&] { text.Draw(); }), expected);

  expected = {PushMatrix()};
  Append(expected, TransformCalls({0, 0, 0}, {0, 0, 0}, 1));
  // With no width or height the four corners coincide, but the loop is still issued.
  Append(expected, {Begin(GL_LINE_LOOP), Vertex3f(0, 0, 0), Vertex3f(0, 0, 0), Vertex3f(0, 0, 0),
                    Vertex3f(0, 0, 0), End(), PopMatrix()});
  EXPECT_EQ(Recorded([&] { text.DrawBound(); }), expected);
}

TEST_F(DrawCallsTest, EveryPushHasItsPopWithinTwoLevels) {
  const Mat4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  const Vec3 p{1, 2, 3};
  // Covers no strokes at all, no break, a lone break, empty lines between others, and nothing but
  // empty lines, since each break pops and pushes again.
  for (const std::string& bytes : {std::string(), std::string("A"), std::string("\n"),
                                   std::string("A\n\nB\r\n\x82\xA0\t"), std::string("\n\n\n")}) {
    const VelString text = Text(bytes);
    const std::vector<std::function<void()>> draws{[&] { text.Draw(); },
                                                   [&] { text.Draw(p); },
                                                   [&] { text.Draw(p, p); },
                                                   [&] { text.Draw(p, p, 2.0f); },
                                                   [&] { text.Draw(identity); },
                                                   [&] { text.DrawBound(); },
                                                   [&] { text.DrawBound(p); },
                                                   [&] { text.DrawBound(p, p); },
                                                   [&] { text.DrawBound(p, p, 2.0f); },
                                                   [&] { text.DrawBound(identity); }};
    for (std::size_t i = 0; i < draws.size(); ++i) {
      const qvtest::StackUse use = qvtest::MatrixStackUse(Recorded(draws[i]));
      SCOPED_TRACE("text of " + std::to_string(bytes.size()) + " bytes, form " + std::to_string(i));
      EXPECT_EQ(use.finalDepth, 0);
      // A depth below zero would mean that a pop had taken the caller's own matrix, even if the
      // final depth came out right.
      EXPECT_EQ(use.minDepth, 0);
      // Draw nests two levels, the text and the line; DrawBound needs just one, hence the range
      // from 1 to 2.
      EXPECT_LE(use.maxDepth, 2);
      EXPECT_GE(use.maxDepth, 1);
    }
  }
}

}  // namespace
