// The matrix helpers: where each takes known points, and the order in which
// products apply.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "qv/Types.h"

namespace {

using qv::Mat4;
using qv::Vec3;

// m * (p, 1), all four coordinates.
std::array<float, 4> Apply(const Mat4& m, const Vec3& p) {
  std::array<float, 4> out{};
  for (int r = 0; r < 4; ++r)
    out[r] = m.m[r] * p.x + m.m[4 + r] * p.y + m.m[8 + r] * p.z + m.m[12 + r];
  return out;
}

TEST(Mat4Helpers, TakeKnownPointsWhereTheGlCallsDo) {
  const struct {
    const char* name;
    Mat4 m;
    Vec3 in;
    std::array<float, 4> out;
  } cases[] = {
      {"identity", qv::Identity(), {1, 2, 3}, {1, 2, 3, 1}},
      {"translate", qv::Translate(1, 2, 3), {1, 1, 1}, {2, 3, 4, 1}},
      {"scale", qv::Scale(2, 3, 4), {1, -1, 2}, {2, -3, 8, 1}},
      {"uniform scale", qv::Scale(5), {1, 2, 3}, {5, 10, 15, 1}},
      {"rotate x: y to z", qv::RotateX(90), {0, 1, 0}, {0, 0, 1, 1}},
      {"rotate x: z to -y", qv::RotateX(90), {0, 0, 1}, {0, -1, 0, 1}},
      {"rotate y: z to x", qv::RotateY(90), {0, 0, 1}, {1, 0, 0, 1}},
      {"rotate y: x to -z", qv::RotateY(90), {1, 0, 0}, {0, 0, -1, 1}},
      {"rotate z: x to y", qv::RotateZ(90), {1, 0, 0}, {0, 1, 0, 1}},
      {"rotate z: y to -x", qv::RotateZ(90), {0, 1, 0}, {-1, 0, 0, 1}},
      {"rotate z 30", qv::RotateZ(30), {2, 0, 0}, {std::sqrt(3.0f), 1, 0, 1}},
      {"ortho: lower left near", qv::Ortho(0, 256, 0, 128, 1, 10), {0, 0, -1}, {-1, -1, -1, 1}},
      {"ortho: upper right far", qv::Ortho(0, 256, 0, 128, 1, 10), {256, 128, -10}, {1, 1, 1, 1}},
      {"ortho: centre", qv::Ortho(-2, 6, -1, 3, -1, 1), {2, 1, 0}, {0, 0, 0, 1}},
      // 90 degrees: the edges of the view lie at 45 degrees, x halved by
      // the aspect; near and far end at depth -1 and 1.
      {"perspective: near", qv::Perspective(90, 2, 1, 10), {0, 1, -1}, {0, 1, -1, 1}},
      {"perspective: far", qv::Perspective(90, 2, 1, 10), {10, 0, -10}, {5, 0, 10, 10}},
      {"look at: the eye", qv::LookAt({1, 2, 3}, {1, 2, 0}, {0, 1, 0}), {1, 2, 3}, {0, 0, 0, 1}},
      {"look at: the centre",
       qv::LookAt({1, 2, 3}, {1, 2, 0}, {0, 1, 0}),
       {1, 2, 0},
       {0, 0, -3, 1}},
      // Looking along +x with z up: -y is to the right, z up.
      {"look at: right", qv::LookAt({0, 0, 0}, {5, 0, 0}, {0, 0, 1}), {0, -1, 0}, {1, 0, 0, 1}},
      {"look at: up", qv::LookAt({0, 0, 0}, {5, 0, 0}, {0, 0, 7}), {0, 0, 2}, {0, 2, 0, 1}},
      {"look at: ahead", qv::LookAt({0, 0, 0}, {5, 0, 0}, {0, 0, 1}), {3, 0, 0}, {0, 0, -3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<float, 4> out = Apply(c.m, c.in);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-5f) << "coordinate " << i;
  }
}

TEST(Mat4Helpers, ProductAppliesTheRightFactorFirst) {
  // Turn then move, and move then turn.
  const Mat4 turnThenMove = qv::Translate(1, 0, 0) * qv::RotateZ(90);
  const Mat4 moveThenTurn = qv::RotateZ(90) * qv::Translate(1, 0, 0);
  const std::array<float, 4> a = Apply(turnThenMove, {1, 0, 0});
  const std::array<float, 4> b = Apply(moveThenTurn, {1, 0, 0});
  EXPECT_NEAR(a[0], 1, 1e-6f);
  EXPECT_NEAR(a[1], 1, 1e-6f);
  EXPECT_NEAR(b[0], 0, 1e-6f);
  EXPECT_NEAR(b[1], 2, 1e-6f);

  // Every element of a product of two full matrices, against the sum
  // written out.
  Mat4 p{};
  Mat4 q{};
  for (int i = 0; i < 16; ++i) {
    p.m[i] = static_cast<float>(i + 1);
    q.m[i] = static_cast<float>(i * i % 7) - 3;
  }
  const Mat4 pq = p * q;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += p.m[4 * k + r] * q.m[4 * c + k];
      EXPECT_EQ(pq.m[4 * c + r], sum) << "row " << r << ", column " << c;
    }
}

TEST(Mat4Helpers, ModelViewProjectionOfAScene) {
  // A camera 10 units up +z looking at the origin: the origin lands in the
  // centre of the view, a point 1 unit right of it right of the centre, in
  // front of the far plane.
  const Mat4 viewProjection =
      qv::Perspective(60, 1, 1, 100) * qv::LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  const std::array<float, 4> centre = Apply(viewProjection, {0, 0, 0});
  const std::array<float, 4> right = Apply(viewProjection * qv::Translate(1, 0, 0), {0, 0, 0});
  EXPECT_NEAR(centre[0] / centre[3], 0, 1e-6f);
  EXPECT_NEAR(centre[3], 10, 1e-5f);
  EXPECT_NEAR(right[0] / right[3], 1 / (10 * std::tan(30 * 3.14159265f / 180)), 1e-5f);
  EXPECT_LT(right[2] / right[3], 1);
}

}  // namespace
