// Fill swatches of the buttons and the band round the page.
#include <gtest/gtest.h>

#include "fills/hatchvar.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/drawing/swatch.h"
#include "shapes/lines/line.h"
#include "swatchgolden.h"

namespace {

// A line type list that deletes its types when it goes, as a drawing's does.
struct OwnedLineTypes : CLineTypeList {
    ~OwnedLineTypes() override { DeleteAll(); }
};

constexpr QRgb kSwatchGrey = 0xC0C0C0;
constexpr QRgb kWhitePixel = 0xFFFFFF;
constexpr QRgb kBlackPixel = 0x000000;

bool HasDarkPixel(const SwatchPicture& p, const RECT& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (qGray(p.image.pixel(x, y)) < 128)
                return true;
    return false;
}

CShapeBrush HatchBrush(double angle, int cross)
{
    CShapeBrush brush(kFillHatch);
    auto* hatch = dynamic_cast<CHatchVar*>(brush.EditFill());
    hatch->m_angle = angle;
    hatch->m_crossHatch = cross;
    hatch->m_pen = CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 255), 0);
    return brush;
}

}  // namespace

// The pattern length of a generic hatch swatch's pen: (width + 5) periods per shortest gap, at
// most four fifths of the swatch; a line type with no positive gap, or none, gives the period.
TEST(SwatchHatchPitch, FromTheShortestGap)
{
    auto lineType = [](std::initializer_list<int> lengths) {
        CLineType t;
        t.m_count = static_cast<int>(lengths.size());
        int i = 0;
        for (int l : lengths)
            t.m_lengths[i++] = l;
        return t;
    };
    const CLineType plain = lineType({128});
    const CLineType dashed = lineType({96, 32});
    const CLineType fine = lineType({120, 8});
    const CLineType zeroGap = lineType({128, 0});
    const CLineType negativeGap = lineType({130, -2});
    struct Case {
        const char* what;
        double penWidth;
        const CLineType* type;
        double swatchWidth;
        double pitch;
    };
    const Case cases[] = {
        {"plain, no gap shorter than the period", 0.0, &plain, 200.0, 5.0},
        {"dashed", 3.0, &dashed, 200.0, 32.0},
        {"fine gaps capped by the swatch", 3.0, &fine, 100.0, 80.0},
        {"zero gap", 0.0, &zeroGap, 200.0, 128.0},
        {"negative gap", 3.0, &negativeGap, 200.0, 128.0},
        {"no line type", 3.0, nullptr, 200.0, 128.0},
        {"zero gap in a narrow swatch", 0.0, &zeroGap, 50.0, 40.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SwatchHatchPitch(c.penWidth, c.type, c.swatchWidth), c.pitch) << c.what;
}

// "No fill" on white inside a black frame; without the frame the swatch reaches one pixel
// further and has no black edge.
TEST(Swatch, NoFillShowsItsTextOnWhite)
{
    SwatchPicture framed(90, 26);
    CHorizRect swatch;
    swatch.DrawSample(framed.dc.get(), RECT{2, 2, 88, 24}, CShapeBrush(), nullptr, TRUE, FALSE, TRUE, FALSE);
    EXPECT_EQ(framed.At(2, 12), kBlackPixel);
    EXPECT_EQ(framed.At(87, 12), kBlackPixel);
    EXPECT_EQ(framed.At(40, 2), kBlackPixel);
    EXPECT_EQ(framed.At(40, 23), kBlackPixel);
    EXPECT_EQ(framed.At(1, 12), kSwatchGrey);
    EXPECT_EQ(framed.At(3, 4), kWhitePixel);
    EXPECT_EQ(framed.At(86, 21), kWhitePixel);
    EXPECT_TRUE(HasDarkPixel(framed, RECT{6, 5, 80, 22}));
    EXPECT_FALSE(swatch.IsOutlineBuilt());
    ExpectSwatchGolden(framed.image, "swatch_no_fill_framed");

    SwatchPicture bare(90, 26);
    CHorizRect(/*fresh*/).DrawSample(bare.dc.get(), RECT{2, 2, 88, 24}, CShapeBrush(), nullptr, TRUE, FALSE, FALSE,
                                     FALSE);
    EXPECT_EQ(bare.At(1, 12), kWhitePixel);
    EXPECT_EQ(bare.At(2, 12), kWhitePixel);
    EXPECT_EQ(bare.At(0, 12), kSwatchGrey);
    ExpectSwatchGolden(bare.image, "swatch_no_fill");
}

// Solid fills: the colour inside the frame, or the generic text on white.
TEST(Swatch, SolidShowsItsColourOrTheGenericText)
{
    SwatchPicture coloured(40, 20);
    CHorizRect().DrawSample(coloured.dc.get(), RECT{0, 0, 40, 20}, CShapeBrush(kFillSolid, RGB(0, 160, 0)), nullptr,
                            TRUE, FALSE, TRUE, FALSE);
    EXPECT_EQ(coloured.At(0, 10), kBlackPixel);
    EXPECT_EQ(coloured.At(1, 10), 0x00A000u);
    EXPECT_EQ(coloured.At(38, 18), 0x00A000u);
    EXPECT_EQ(coloured.At(39, 19), kBlackPixel);

    SwatchPicture generic(90, 26);
    CHorizRect().DrawSample(generic.dc.get(), RECT{2, 2, 88, 24}, CShapeBrush(kFillSolid, RGB(0, 160, 0)), nullptr,
                            TRUE, TRUE, TRUE, FALSE);
    EXPECT_EQ(generic.At(3, 4), kWhitePixel);
    EXPECT_TRUE(HasDarkPixel(generic, RECT{6, 5, 80, 22}));
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_NE(generic.At(x, y), 0x00A000u) << "the generic swatch shows no colour";
}

// A screen hatch swatch is only its white background; no fill at all leaves the background
// as it was unless white is asked for.
TEST(Swatch, ScreenHatchAndNoFillFlag)
{
    SwatchPicture screen(30, 20);
    CHorizRect().DrawSample(screen.dc.get(), RECT{0, 0, 30, 20}, CShapeBrush(kFillScreenHatch), nullptr, TRUE, FALSE,
                            TRUE, FALSE);
    EXPECT_EQ(screen.At(15, 10), kWhitePixel);
    EXPECT_EQ(screen.At(0, 10), kBlackPixel);

    SwatchPicture unfilled(30, 20);
    CHorizRect().DrawSample(unfilled.dc.get(), RECT{0, 0, 30, 20}, CShapeBrush(kFillSolid, 0), nullptr, FALSE, FALSE,
                            TRUE, FALSE);
    EXPECT_EQ(unfilled.At(15, 10), kSwatchGrey);
    EXPECT_EQ(unfilled.At(0, 10), kBlackPixel);
}

// A hatch swatch draws hatch lines inside its frame and builds its outline once.
TEST(Swatch, HatchDrawsLinesAndReusesItsOutline)
{
    OwnedLineTypes lineTypes;
    lineTypes.ResetToDefaults();
    SwatchPicture p(60, 30);
    CHorizRect swatch;
    const RECT r{0, 0, 60, 30};
    swatch.DrawSample(p.dc.get(), r, HatchBrush(45.0, 1), &lineTypes, TRUE, TRUE, TRUE, FALSE);
    ASSERT_TRUE(swatch.IsOutlineBuilt());
    const CShapeListD* lines = swatch.Outline().GetFillGeometry();
    ASSERT_NE(lines, nullptr);
    EXPECT_GT(lines->GetCount(), 2);
    EXPECT_NE(dynamic_cast<CLine*>(lines->GetFirstShape()), nullptr);
    EXPECT_TRUE(HasDarkPixel(p, RECT{2, 2, 58, 28}));
    EXPECT_EQ(p.At(0, 15), kBlackPixel);
    EXPECT_EQ(p.At(59, 15), kBlackPixel);
    ExpectSwatchGolden(p.image, "swatch_hatch_generic");

    SwatchPicture again(60, 30);
    swatch.DrawSample(again.dc.get(), r, HatchBrush(0.0, 0), &lineTypes, TRUE, TRUE, TRUE, FALSE);
    EXPECT_EQ(swatch.Outline().GetFillGeometry(), lines);
    EXPECT_EQ(again.image, p.image);
}

// The band between two rectangles takes the brush; the inner rectangle (clipped to the outer)
// is left alone.
TEST(Swatch, FillBandLeavesTheInnerRectangle)
{
    SwatchPicture p(100, 60);
    CHorizRect band;
    band.FillBand(p.dc.get(), RECT{0, 0, 100, 60}, RECT{20, 10, 130, 50}, nullptr, nullptr,
                  CShapeBrush(kFillSolid, RGB(0, 0, 200)), 1);
    EXPECT_EQ(p.At(10, 30), 0x0000C8u);
    EXPECT_EQ(p.At(50, 5), 0x0000C8u);
    EXPECT_EQ(p.At(50, 55), 0x0000C8u);
    EXPECT_EQ(p.At(50, 30), kSwatchGrey);
    EXPECT_EQ(p.At(98, 30), kSwatchGrey);
}

// A gradient band runs its colours across the whole outer rectangle.
TEST(Swatch, FillBandPaintsAGradientAcrossTheOuterRectangle)
{
    SwatchPicture p(100, 60);
    CShapeBrush desk;
    desk.SetGraduatedPreset();
    CHorizRect().FillBand(p.dc.get(), RECT{0, 0, 100, 60}, RECT{20, 10, 80, 50}, nullptr, nullptr, desk, 1);
    const QColor top(p.At(5, 2)), bottom(p.At(5, 57));
    EXPECT_NE(top, bottom);
    EXPECT_GT(top.blue(), top.red()) << top.name().toStdString();
    EXPECT_GT(bottom.green(), bottom.red()) << bottom.name().toStdString();
    EXPECT_EQ(p.At(50, 30), kSwatchGrey);
}

// A row of swatches as the fill buttons show them, and a band round a page, as a picture.
TEST(Swatch, Kinds)
{
    OwnedLineTypes lineTypes;
    lineTypes.ResetToDefaults();
    SwatchPicture p(300, 80);
    const CShapeBrush brushes[] = {
        CShapeBrush(),
        CShapeBrush(kFillSolid, RGB(220, 120, 0)),
        HatchBrush(30.0, 0),
        HatchBrush(0.0, 1),
        CShapeBrush(kFillScreenHatch),
        CShapeBrush(kFillGraduated),
    };
    int x = 4;
    for (const CShapeBrush& brush : brushes) {
        CHorizRect().DrawSample(p.dc.get(), RECT{x, 4, x + 44, 28}, brush, &lineTypes, TRUE, FALSE, TRUE, FALSE);
        CHorizRect().DrawSample(p.dc.get(), RECT{x, 34, x + 44, 58}, brush, &lineTypes, TRUE, TRUE, TRUE, FALSE);
        x += 49;
    }
    CHorizRect().FillBand(p.dc.get(), RECT{0, 62, 300, 80}, RECT{10, 66, 290, 76}, &lineTypes, nullptr,
                          HatchBrush(45.0, 0), 1);
    ExpectSwatchGolden(p.image, "swatch_kinds");
}
