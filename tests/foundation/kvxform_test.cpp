/*
 * Pins down the affine transform: how two are composed and inverted, how rotations, scales,
 * mirrors and slants are built about points and lines, its archived bytes and its tests for
 * special matrices. The geometric checks send a point through the finished transform and compare
 * where it lands, so they do not depend on how the coefficients are held. Several tests reuse one
 * object for builder after builder, which works because a builder replaces the old contents
 * instead of adding to them.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "foundation/lineequation.h"
#include "tests/support/archiveroundtrip.h"

namespace {

// Within the precision of the ten-digit pi.
constexpr double kPiPrecision = 1e-8;

void ExpectMaps(const CKVXForm& t, CDPoint from, CDPoint to)
{
    const CDPoint got = t.TransformPoint(from);
    EXPECT_NEAR(got.x, to.x, kPiPrecision) << "from " << from.x << "," << from.y;
    EXPECT_NEAR(got.y, to.y, kPiPrecision) << "from " << from.x << "," << from.y;
}

} // namespace

TEST(KVXForm, MultiplyAppliesTheFirstFirstAndMayOverwriteIt)
{
    const CKVXForm scale(2, 0, 0, 3, 0, 0);
    const CKVXForm move(1, 0, 0, 1, 5, -1);
    CKVXForm separate;
    CKVXForm::Multiply(separate, scale, move);
    // The first operand acts first: (1, 1) scales to (2, 3) and then moves to (7, 2). Moving first
    // would give (6, 0) and then (12, 0).
    ExpectMaps(separate, {1, 1}, {7, 2});
    CKVXForm inPlace = scale;
    // The result may be either operand, so Multiply must not overwrite a coefficient it still has
    // to read.
    CKVXForm::Multiply(inPlace, inPlace, move);
    EXPECT_TRUE(inPlace.Equals(separate));
    CKVXForm second = move;
    CKVXForm::Multiply(second, scale, second);
    EXPECT_TRUE(second.Equals(separate));
}

TEST(KVXForm, Inverse)
{
    CKVXForm t(2, 0, 0, 0.5, 4, 0);
    CKVXForm inv;
    ASSERT_TRUE(t.Invert(inv));
    // x' = 2x + 4 solves to x = 0.5x' - 2, so the inverse offset is -2 and not -4.
    EXPECT_TRUE(inv.Equals(CKVXForm(0.5, 0, 0, 2, -2, 0)));

    CKVXForm skew(1, 2, -3, 0.5, 7, -4);
    ASSERT_TRUE(skew.Invert(inv));
    CKVXForm both;
    CKVXForm::Multiply(both, skew, inv);
    EXPECT_TRUE(both.IsIdentity());

    CKVXForm flat(2, 0, 0, 0, 1, 1);
    // The nines show that a failed Invert still writes its output: the determinant is 2·0 - 0·0 =
    // 0, and the caller gets the identity, not the old values.
    inv = CKVXForm(9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(flat.Invert(inv));
    EXPECT_TRUE(inv.IsIdentity());
}

TEST(KVXForm, RotationsAboutPoints)
{
    CKVXForm t;
    t.RotateAbout({1, 1}, kHalfPi, FALSE);
    ExpectMaps(t, {2, 1}, {1, 2});
    t.RotateAbout({1, 1}, kHalfPi, TRUE);
    // Were the turns added up, the clockwise one would cancel the first and leave (2, 1) in place.
    ExpectMaps(t, {2, 1}, {1, 0});
    t.ScaleAbout({1, 1}, CDSize(2, -1));
    // The offset (1, 1) from the centre becomes (2, -1), which lands on (3, 0).
    ExpectMaps(t, {2, 2}, {3, 0});
}

TEST(KVXForm, LineTransforms)
{
    CLineEquation diagonal;   // y = x + 1
    diagonal.SetTwoPoints({0, 1}, {1, 2});
    CLineEquation xAxis;
    xAxis.SetTwoPoints({0, 0}, {1, 0});
    CLineEquation shallow;    // y = 0.5x + 2: mirrored about its crossing of the y axis
    shallow.SetTwoPoints({0, 2}, {2, 3});
    CLineEquation vertical;   // x = 3
    vertical.SetTwoPoints({3, 0}, {3, 5});

    // Mirroring and scaling across a line must not depend on the sense of rotation, so both flags
    // expect the same points.
    for (BOOL clockwise : {FALSE, TRUE}) {
        SCOPED_TRACE(clockwise);
        CKVXForm t;
        t.BuildMirrorInLine(diagonal, clockwise);
        ExpectMaps(t, {0, 0}, {-1, 1});
        ExpectMaps(t, {2, 3}, {2, 3});   // points of the line stay
        t.BuildMirrorInLine(shallow, clockwise);
        ExpectMaps(t, {0, 2}, {0, 2});
        ExpectMaps(t, {1, 0}, {-1, 4});
        t.BuildMirrorInLine(vertical, clockwise);
        ExpectMaps(t, {1, 7}, {5, 7});

        t.BuildScaleAcrossLine(xAxis, 2, clockwise);
        ExpectMaps(t, {3, 1}, {3, 2});
        t.BuildScaleAcrossLine(diagonal, -1, clockwise);
        ExpectMaps(t, {0, 0}, {-1, 1});
    }

    // Slant along the x axis: x' = x + y·tan(45°); clockwise slants the other way.
    CKVXForm slant;
    // The line's direction is in radians but the slant is in degrees.
    slant.BuildSlant(xAxis, 0.0, 45.0, FALSE);
    ExpectMaps(slant, {0, 2}, {2, 2});
    slant.BuildSlant(xAxis, 0.0, 45.0, TRUE);
    ExpectMaps(slant, {0, 2}, {-2, 2});
    // Along the vertical line x = 3 pointing up, points on the line stay.
    slant.BuildSlant(vertical, kHalfPi, 30.0, FALSE);
    ExpectMaps(slant, {3, 4}, {3, 4});
}

TEST(KVXForm, StoredFormAndFloats)
{
    CKVXForm t(1, 2, 3, 4, 5, 6);
    const Bytes bytes = Store([&](CArchive& ar) {
        int flag = 0;
        t.SerializeEx(ar, 0, &flag);
    });
    Bytes expected;
    Put(expected, 1);
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
        PutDouble(expected, v);
    EXPECT_EQ(bytes, expected);
    // Two bytes of schema and six doubles of eight bytes.
    ASSERT_EQ(bytes.size(), 50u);

    Bytes later = expected;
    later[0] = 5;   // any schema reads like schema 1
    CKVXForm back;
    Load(later, [&](CArchive& ar) {
        int flag = 0;
        back.SerializeEx(ar, 0, &flag);
    });
    EXPECT_TRUE(back.Equals(t));

    float f[6];
    // Both offsets exceed what a float can hold and are clamped to the largest float of their sign
    // instead of becoming infinite.
    CKVXForm(1, 0, 0, 1, 1e40, -1e300).ToFloats(f);
    EXPECT_EQ(f[4], FLT_MAX);
    EXPECT_EQ(f[5], -FLT_MAX);
}

TEST(KVXForm, SpecialForms)
{
    EXPECT_TRUE(CKVXForm().IsIdentity());
    EXPECT_TRUE(CKVXForm(1, 0, 0, 1, 5, 5).IsTranslationOnly());
    EXPECT_FALSE(CKVXForm(1, 0, 0, 1, 5, 5).IsIdentity());
    // Scales that differ by 5e-7 still count as equal.
    EXPECT_TRUE(CKVXForm(2, 0, 0, 2.0000005, 0, 0).IsUniformScale());
    EXPECT_FALSE(CKVXForm(0, 0, 0, 0, 0, 0).IsUniformScale());
    // The zero matrix has equal axes but no scale, so only this looser test accepts it.
    EXPECT_TRUE(CKVXForm(0, 0, 0, 0, 0, 0).IsAxisUniform());
    EXPECT_FALSE(CKVXForm(2, 0.1, 0, 2, 0, 0).IsAxisUniform());
}
