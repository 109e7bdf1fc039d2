/*
 * Checks rounding, rotations, the projection matrix and the near-zero rules of the math types.
 * Exact comparisons are used where the result is fixed, and tolerances where float error builds
 * up.
 */
#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using namespace platform;

TEST(Math, RoundHalfEven) {
    const std::pair<float, float> cases[] = {{0.5f, 0.0f}, {1.5f, 2.0f}, {2.5f, 2.0f}, {-1.5f, -2.0f}, {-0.5f, -0.0f},
                                             {0.49f, 0.0f}, {0.51f, 1.0f}, {-2.5f, -2.0f}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(RoundHalfEven(in), out) << in;
    }
    // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign of the zero needs a check of its own.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5f)));
    // A value beyond the int range is held at the largest int.
    EXPECT_EQ(RoundHalfEvenToInt(1e20f), 2147483647);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, 0, 0}, {0, 350, 0}, {45, 200, 300}, {0, 0, -90}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // One rotation can be written as several angle triples, so the test turns a vector by both
        // quaternions and compares the results, not the angles.
        const Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        const Vector3 v{0.3f, -0.7f, 0.2f};
        const Vector3 a = q1 * v, b = q2 * v;
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
    EXPECT_NEAR(Quaternion::Euler({-10, 0, 0}).EulerAngles().x, 350.0f, 1e-3f);
}

TEST(Math, PerspectiveMatchesTheUsualRightHandedMatrix) {
    const Matrix4x4 m = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(m[0], 0.9742786f, 1e-6f);
    // This is 1 / tan(30 degrees), from half the 60 degree field of view. Element 0 is the same
    // value divided by the aspect: 1.732051 / (16 / 9) = 0.9742786.
    EXPECT_NEAR(m[5], 1.732051f, 1e-6f);
    EXPECT_NEAR(m[10], -1.0006f, 1e-6f);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_NEAR(m[14], -0.60018f, 1e-6f);
    EXPECT_EQ(m[15], 0.0f);
    const Matrix4x4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 identity.
        EXPECT_NEAR(id[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-4f) << i;
    }
}

TEST(Math, NormalisationAndApproximateZero) {
    // A vector this short gives the zero vector, not a blown-up direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3());
    EXPECT_EQ(Vector3(0, 3, 4).Normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_TRUE(Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}
