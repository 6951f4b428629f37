// Vertex export of laid-out texts: places, bounds and triangle bands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestUtil.h"

using qvtest::FontFrom;

namespace {

// A: minus (1,16)-(13,16); B: a point at (0,0); C: slanted (0,0)-(5,10);
// 0x2422 (bytes 82 A0): minus; space: nothing.
const qv::VelFontMap& Fixture() {
  static const qv::VelFontMap font =
      FontFrom("0020 !~\n0041 \x22\xB0\x4D\n0042 \x40\n0043 \x21\x65\xCA\n2422 \x22\xB0\x4D\n");
  return font;
}

std::vector<float> Lines(const qv::VelString& s) {
  std::vector<float> out;
  s.AppendLineVertices(out);
  return out;
}

TEST(LineVertices, PlacesGlyphsWhereDrawDoes) {
  // Two lines (height 68): the first at y 34, the second at y 0, both from x 2;
  // a tab moves 36, a double-byte character 34, a single-byte one 18.
  const qv::VelString s(
      "AB\n\x82\xA0"
      "A\t"
      "C",
      Fixture());
  EXPECT_EQ(Lines(s), (std::vector<float>{3,  50, 0, 15, 50, 0,     // A
                                          20, 34, 0, 20, 34, 0,     // B
                                          3,  16, 0, 15, 16, 0,     // 82 A0
                                          37, 16, 0, 49, 16, 0,     // A
                                          90, 0,  0, 95, 10, 0}));  // C after the tab
}

TEST(LineVertices, AppendsAndLeavesEmptyTextsAlone) {
  std::vector<float> out{7.0f};
  qv::VelString().AppendLineVertices(out);
  qv::VelString("  \n ", Fixture()).AppendLineVertices(out);
  EXPECT_EQ(out, std::vector<float>{7.0f});
  qv::VelString("A", Fixture()).AppendLineVertices(out);
  EXPECT_EQ(out, (std::vector<float>{7, 3, 16, 0, 15, 16, 0}));
}

TEST(LineVertices, MatrixIsAppliedToEveryVertex) {
  // Scale 2, rotate 90 degrees about Z, move by (10, 20, 30); then a
  // projective matrix whose w is 2 everywhere halves the positions.
  const qv::Mat4 affine{{0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1}};
  const qv::Mat4 halving{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}};
  const qv::VelString s("A\nC", Fixture());
  std::vector<float> out;
  s.AppendLineVertices(out, affine);
  // A: (3,50)-(15,50); C: (2,0)-(7,10). (x, y) -> (10 - 2y, 20 + 2x, 30).
  EXPECT_EQ(out, (std::vector<float>{-90, 26, 30, -90, 50, 30, 10, 24, 30, -10, 34, 30}));
  out.clear();
  s.AppendLineVertices(out, halving);
  EXPECT_EQ(out, (std::vector<float>{1.5f, 25, 0, 7.5f, 25, 0, 1, 0, 0, 3.5f, 5, 0}));
}

TEST(BoundVertices, CornersInLoopOrder) {
  const qv::VelString s("AB\nA", Fixture());  // 36 x 68
  std::vector<float> out;
  s.AppendBoundVertices(out);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 36, 0, 0, 36, 68, 0, 0, 68, 0}));
  out.clear();
  s.AppendBoundVertices(out, qv::Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -5, 1, 1}});
  EXPECT_EQ(out, (std::vector<float>{5, -5, 1, 41, -5, 1, 41, 63, 1, 5, 63, 1}));
}

struct Triangle {
  float ax, ay, bx, by, cx, cy;
  float Area() const { return ((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2.0f; }
};

std::vector<Triangle> Triangles(const std::vector<float>& v) {
  std::vector<Triangle> out;
  EXPECT_EQ(v.size() % 9, 0u);
  for (std::size_t i = 0; i + 9 <= v.size(); i += 9) {
    EXPECT_EQ(v[i + 2], 0.0f);
    EXPECT_EQ(v[i + 5], 0.0f);
    EXPECT_EQ(v[i + 8], 0.0f);
    out.push_back({v[i], v[i + 1], v[i + 3], v[i + 4], v[i + 6], v[i + 7]});
  }
  return out;
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float Distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0f;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(TriangleVertices, BandsCoverEachSegmentCounterClockwise) {
  const float pi = 3.14159265f;
  const float n = qv::VelString::kRoundCapTriangles;
  // The fan's area: a regular polygon of 2n sides inscribed in the disc.
  const float disc = n * std::sin(pi / n);
  struct Case {
    const char* text;
    float width;
    bool round;
    float length;  // of the one segment
    float sx, sy, ex, ey;
    float area;
  } cases[] = {
      {"A", 2, false, 12, 3, 16, 15, 16, 2 * (12 + 2)},
      {"A", 3, true, 12, 3, 16, 15, 16, 3 * 12 + disc * 1.5f * 1.5f},
      {"C", 1, false, std::sqrt(125.0f), 2, 0, 7, 10, std::sqrt(125.0f) + 1},
      {"C", 2, true, std::sqrt(125.0f), 2, 0, 7, 10, 2 * std::sqrt(125.0f) + disc},
      {"B", 2, false, 0, 2, 0, 2, 0, 4},    // a point: a square
      {"B", 2, true, 0, 2, 0, 2, 0, disc},  // a point: a dot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " width " << c.width << " round " << c.round);
    std::vector<float> out;
    qv::VelString(c.text, Fixture()).AppendTriangleVertices(out, c.width, c.round);
    const std::size_t vertices =
        c.round ? qv::VelString::kRoundCapVertices : qv::VelString::kSquareCapVertices;
    ASSERT_EQ(out.size(), 3 * vertices);
    float area = 0;
    for (const Triangle& t : Triangles(out)) {
      // A point's round band has no area; no triangle winds clockwise.
      if (c.length > 0 || !c.round) {
        EXPECT_GT(t.Area(), 0.0f);
      }
      EXPECT_GE(t.Area(), 0.0f);
      area += t.Area();
      for (const auto& [x, y] : {std::pair{t.ax, t.ay}, {t.bx, t.by}, {t.cx, t.cy}}) {
        const float d = Distance(x, y, c.sx, c.sy, c.ex, c.ey);
        // Round caps stay within width / 2 of the segment; square caps reach
        // the corners of the extended band.
        EXPECT_LE(d, (c.round ? 0.5f : std::sqrt(0.5f)) * c.width + 1e-4f);
      }
    }
    EXPECT_NEAR(area, c.area, 1e-3f);
  }
}

TEST(TriangleVertices, CountsPerSegmentAndNothingForBadWidths) {
  const qv::VelString s("AC\nB", Fixture());  // three segments
  for (const bool round : {false, true}) {
    std::vector<float> out{1.0f};
    s.AppendTriangleVertices(out, 1.5f, round);
    EXPECT_EQ(out.size(),
              1 + 3 * 3 *
                      static_cast<std::size_t>(round ? qv::VelString::kRoundCapVertices
                                                     : qv::VelString::kSquareCapVertices));
    EXPECT_EQ(out[0], 1.0f);
    for (const float bad : {0.0f, -1.0f, std::nanf("")}) {
      std::vector<float> none;
      s.AppendTriangleVertices(none, bad, round);
      EXPECT_TRUE(none.empty()) << bad;
    }
  }
}

}  // namespace
