// Masked objects: drawn through the mask (both senses, nested, and through GDI+) against
// reference pictures, the containment test, and the three ways a mask goes: tidied away,
// trimmed and flattened.
#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

namespace {

using drawtest::kPixelsPerMm;
using drawtest::Map;

const CShapePen kBlue(kPenStylePlain, 0.6, 10.0, RGB(0, 0, 200), 0);
const CShapePen kMaskRed(kPenStylePlain, 0.4, 10.0, RGB(200, 0, 0), 0);

CLine* MaskLine(double x1, double y1, double x2, double y2, const CShapePen& pen = kBlue)
{
    auto* line = new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
    line->Recalc();
    return line;
}

// A diamond around the centre.
CPath* Diamond(const CDPoint& c, double r)
{
    auto* path = new CPath(kLayerAny, kPathDrawing);
    const CDPoint p[4] = {CDPoint(c.x + r, c.y), CDPoint(c.x, c.y + r), CDPoint(c.x - r, c.y), CDPoint(c.x, c.y - r)};
    for (int i = 0; i < 4; ++i)
        path->AddSegment(MaskLine(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y));
    path->Recalc();
    return path;
}

// A filled yellow disc crossed by a ladder of blue lines, all inside the square of side 24
// whose upper left corner is at the origin.
void AddPattern(CGroup& group, const CDPoint& origin)
{
    CShapeBrush yellow;
    yellow.SetSolidColour(RGB(250, 210, 60));
    auto* disc = new CCircle(CDPoint(origin.x + 12, origin.y - 12), CDPoint(origin.x + 21, origin.y - 12), 0, &kMaskRed,
                             &yellow, 1);
    disc->Recalc();
    group.AddMember(disc);
    for (int i = 0; i <= 6; ++i) {
        const double y = origin.y - 1 - 3.6 * i;
        group.AddMember(MaskLine(origin.x + 1, y, origin.x + 23, y));
    }
    group.AddMember(MaskLine(origin.x + 1, origin.y - 1, origin.x + 23, origin.y - 23, kMaskRed));
}

std::unique_ptr<CGroup> MaskedPattern(const CDPoint& origin, int sense)
{
    auto group = std::make_unique<CGroup>();
    AddPattern(*group, origin);
    group->SetMask(Diamond(CDPoint(origin.x + 12, origin.y - 12), 9));
    group->SetMaskSense(sense);
    group->Recalc();
    return group;
}

QRgb At(const QImage& image, const CDPoint& world)
{
    return image.pixel(static_cast<int>(world.x * kPixelsPerMm), static_cast<int>(-world.y * kPixelsPerMm)) & 0xFFFFFF;
}

// pieces: the context's default, drawing a masked object's visible pieces; otherwise its
// members, each through the mask's region.
QImage DrawSheet(BOOL gdiPlus, bool pieces, std::initializer_list<CGroup*> groups)
{
    QImage image(104 * static_cast<int>(kPixelsPerMm), 28 * static_cast<int>(kPixelsPerMm), QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), image.width(), image.height());
    ctx.SetGdiPlus(gdiPlus, FALSE);
    ctx.m_options[2] = pieces ? 1 : 0;
    for (CGroup* group : groups)
        group->Draw(&ctx);
    ctx.DeleteGdiPlusObjects();
    return image;
}

} // namespace

TEST(MaskDraw, BothSensesAndANestedMaskAgainstTheirPictures)
{
    RegisterShapeKinds();
    const auto inside = MaskedPattern(CDPoint(2, -2), kMaskOutside);
    const auto outside = MaskedPattern(CDPoint(28, -2), kMaskInside);
    // Nested: the "Mask inside" pattern, itself shown only inside a rectangle over its left half,
    // together with a line that the outer mask cuts as well.
    auto nested = std::make_unique<CGroup>();
    nested->AddMember(MaskedPattern(CDPoint(54, -2), kMaskInside).release());
    nested->AddMember(MaskLine(54, -26, 78, -2, kMaskRed));
    auto* outer = new CPath(kLayerAny, kPathDrawing);
    outer->SetToRectangle(CDRect(54, -2, 66, -26));
    nested->SetMask(outer);
    nested->Recalc();
    const auto plain = std::make_unique<CGroup>();
    AddPattern(*plain, CDPoint(80, -2));
    plain->Recalc();

    struct Way {
        BOOL gdiPlus;
        bool pieces;
        const char* picture;
    };
    // Cut pieces fill as polygons, so their edges differ by a few pixels from the members' own.
    for (const Way& way : {Way{FALSE, true, "group_masks_pieces"}, Way{FALSE, false, "group_masks"},
                           Way{TRUE, false, "group_masks_gdiplus"}}) {
        const BOOL gdiPlus = way.gdiPlus;
        const QImage image = DrawSheet(gdiPlus, way.pieces, {inside.get(), outside.get(), nested.get(), plain.get()});
        ExpectMatchesReference(image, "shapes/compound", way.picture, PictureTolerance{8, 0.01});
        const QRgb white = 0xFFFFFF, yellow = 0xFAD23C;
        // "Mask outside": the disc shows at the centre, nothing at the square's corner.
        EXPECT_EQ(At(image, CDPoint(14.5, -12)), yellow) << gdiPlus;
        EXPECT_EQ(At(image, CDPoint(4, -3.6)), white) << gdiPlus;
        // "Mask inside": the reverse.
        EXPECT_EQ(At(image, CDPoint(40.5, -12)), white) << gdiPlus;
        EXPECT_EQ(At(image, CDPoint(34, -9)), yellow) << gdiPlus;
        // Nested: left of the outer rectangle's edge as the inner object shows it, nothing right.
        EXPECT_EQ(At(image, CDPoint(60, -9)), yellow) << gdiPlus;
        EXPECT_EQ(At(image, CDPoint(66.5, -12)), white) << gdiPlus;
        EXPECT_EQ(At(image, CDPoint(70, -8.5)), white) << gdiPlus;
        // A plain group after them draws whole: no clip is left behind.
        EXPECT_EQ(At(image, CDPoint(92.5, -12)), yellow) << gdiPlus;
        EXPECT_EQ(At(image, CDPoint(86, -9)), yellow) << gdiPlus;
    }
}

TEST(MaskContainment, APointCountsWhereTheMemberShows)
{
    RegisterShapeKinds();
    CShapeBrush fill;
    fill.SetSolidColour(RGB(0, 200, 0));
    for (int sense : {kMaskOutside, kMaskInside}) {
        CGroup group;
        auto* disc = new CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, &kBlue, &fill, 1);
        disc->Recalc();
        group.AddMember(disc);
        group.SetMask(Diamond(CDPoint(0, 0), 4));
        group.SetMaskSense(sense);
        group.Recalc();
        CIntersectParams filter;
        // Inside the disc: inside the mask at the centre, outside it near the rim.
        EXPECT_EQ(group.ContainsPoint(CDPoint(0, 0), &filter), sense == kMaskOutside ? 1 : 0) << sense;
        EXPECT_EQ(group.ContainsPoint(CDPoint(7, 0), &filter), sense == kMaskInside ? 1 : 0) << sense;
        // Outside every member nothing is contained, whatever the mask says.
        EXPECT_EQ(group.ContainsPoint(CDPoint(30, 30), &filter), 0) << sense;
    }
}

TEST(MaskOperations, TidyTrimAndFlatten)
{
    RegisterShapeKinds();
    // A mask with nothing left turns the object into a plain group.
    CGroup emptied;
    emptied.AddMember(MaskLine(0, 0, 1, 1));
    emptied.SetMask(new CPath(kLayerAny, kPathDrawing));
    EXPECT_TRUE(emptied.TidyMask());
    EXPECT_FALSE(emptied.IsMasked());
    EXPECT_FALSE(emptied.TidyMask());
    // The same happens at a recalculation, which then gives the members' extents.
    CGroup collapsed;
    collapsed.AddMember(MaskLine(0, 0, 6, 3));
    collapsed.SetMask(new CPath(kLayerAny, kPathDrawing));
    collapsed.Recalc();
    EXPECT_FALSE(collapsed.IsMasked());
    EXPECT_TRUE(collapsed.StoredExtent().Equals(CDRect(0, 3, 6, 0)));

    // Trimming keeps exactly what showed: the line inside the mask, not the one beside it.
    CTransformParams params(FALSE);
    for (bool flatten : {false, true}) {
        CGroup group;
        group.AddMember(MaskLine(-1, 0, 1, 0));
        group.AddMember(MaskLine(20, 20, 30, 30));
        group.SetMask(Diamond(CDPoint(0, 0), 4));
        group.Recalc();
        if (flatten)
            group.FlattenMask(&params);
        else
            EXPECT_TRUE(group.TrimToMask(&params));
        EXPECT_FALSE(group.IsMasked()) << flatten;
        EXPECT_EQ(group.GetMaskPieces(), nullptr) << flatten;
        ASSERT_EQ(group.GetMembers().CountShapes(), 1) << flatten;
        CDPoint start;
        ASSERT_TRUE(group.GetStartPoint(&start));
        EXPECT_NEAR(start.x, -1.0, 1e-9);
        EXPECT_TRUE(group.StoredExtent().Equals(CDRect(-1, 0, 1, 0))) << flatten;
    }
}

TEST(MaskDraw, AnObjectWhosePiecesAreNotCutYetStillShowsOnlyThroughItsMask)
{
    RegisterShapeKinds();
    CGroup group;
    AddPattern(group, CDPoint(2, -2));
    group.SetMask(Diamond(CDPoint(14, -14), 9));
    CTransformParams keepPieces(FALSE);
    keepPieces.m_options[kRebuildPiecesOption] = 0;
    group.ApplyTransformParams(&keepPieces);
    ASSERT_EQ(group.GetMaskPieces(), nullptr);
    const QImage image = DrawSheet(FALSE, true, {&group});
    EXPECT_EQ(At(image, CDPoint(14.5, -12)), 0xFAD23Cu);
    EXPECT_EQ(At(image, CDPoint(4, -3.6)), 0xFFFFFFu);
}
