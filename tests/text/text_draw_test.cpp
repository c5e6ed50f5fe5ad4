// Texts on screen: device text for plain upright characters, outlines for the rest, and a
// sheet of linear, rotated, slanted and path texts against its reference picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/text.h"
#include "tests/support/referencepicture.h"

namespace {

constexpr double kPixelsPerMm = 4.0;

void Map(CDrawParams& ctx, CDC* dc, int w, int h)
{
    ctx.m_pDC = dc;
    ctx.m_map.worldToDeviceX = kPixelsPerMm;
    ctx.m_map.worldToDeviceY = -kPixelsPerMm;
    ctx.m_map.deviceToWorldX = 1.0 / kPixelsPerMm;
    ctx.m_map.deviceToWorldY = -1.0 / kPixelsPerMm;
    ctx.m_updateRect = CDRect(0, 0, w / kPixelsPerMm, -h / kPixelsPerMm);
    ctx.m_limitsRect = ctx.m_updateRect;
}

std::unique_ptr<CText> MakeText(const char* string, const CDPoint& at, double height)
{
    auto t = std::make_unique<CText>();
    t->m_string = string;
    t->m_insertion = at;
    t->m_style.m_height = height;
    return t;
}

void Colour(CText& t, COLORREF pen, COLORREF fill)
{
    CShapePen p;
    p.m_colour = pen;
    CShapeBrush b;
    b.SetSolidColour(fill);
    t.SetPen(p);
    t.SetBrush(b);
    t.m_style.SetPen(p);
    t.m_style.SetBrush(b);
    t.ApplyStyleToAllCharacters();
}

} // namespace

TEST(TextDraw, PlainCharactersGoAsDeviceTextOthersAsOutlines)
{
    struct Case {
        const char* name;
        void (*setup)(CText&);
        bool asText;
    };
    const Case cases[] = {
        {"plain", [](CText&) {}, true},
        {"rotated", [](CText& t) { t.m_style.m_angle = 30.0; }, true},
        {"slanted", [](CText& t) { t.m_style.m_slant = 15.0; }, false},
        {"flipped", [](CText& t) { t.m_style.m_flipped = 1; }, false},
        {"pen of another colour", [](CText& t) { Colour(t, RGB(255, 0, 0), RGB(0, 0, 0)); }, false},
        {"shadowed", [](CText& t) { t.m_style.m_shadow = 1; }, false},
    };
    for (const Case& c : cases) {
        auto text = MakeText("H", CDPoint(10, -30), 10.0);
        c.setup(*text);
        text->ApplyStyleToAllCharacters();
        text->Recalc();
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        CDrawParams ctx;
        Map(ctx, dc.get(), 200, 200);
        text->Draw(&ctx);
        std::string calls;
        for (const std::string& line : log)
            calls += line + "\n";
        EXPECT_EQ(calls.find("TextOut") != std::string::npos, c.asText) << c.name << "\n" << calls;
        EXPECT_EQ(calls.find("PolyPolygon") != std::string::npos, !c.asText) << c.name << "\n" << calls;
    }
}

TEST(TextDraw, SheetOfLinearRotatedSlantedAndPathTexts)
{
    QImage image(400, 240, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 400, 240);

    auto linear = MakeText("Linear Text", CDPoint(4, -12), 8.0);
    auto rotated = MakeText("Rotated", CDPoint(58, -52), 6.0);
    rotated->m_orientation = 25.0;
    rotated->m_style.m_angle = 25.0;
    auto slanted = MakeText("Slanted", CDPoint(4, -30), 8.0);
    slanted->m_style.m_slant = 20.0;
    Colour(*slanted, RGB(0, 0, 160), RGB(120, 160, 255));
    auto twoLines = MakeText("Two lines,\r\ncentred", CDPoint(78, -8), 5.0);
    twoLines->m_alignment = kAlignCentred;
    twoLines->m_anchored = 1;
    twoLines->m_style.m_logFont.SetFaceName("DejaVu Serif");
    auto onPath = MakeText("Along a path", CDPoint(0, 0), 6.0);
    onPath->m_kind = kTextOnPath;
    onPath->SetPath(new CLine(CDPoint(4, -56), CDPoint(48, -38), nullptr, nullptr, 1));
    onPath->GetPath()->Recalc();
    onPath->m_pathType = kPlacementHorizontalSlant;
    Colour(*onPath, RGB(160, 0, 0), RGB(255, 200, 0));
    for (CText* t : {linear.get(), rotated.get(), slanted.get(), twoLines.get(), onPath.get()}) {
        t->ApplyStyleToAllCharacters();
        t->Recalc();
        ctx.m_continuation = 0;
        t->Draw(&ctx);
    }
    // Device text depends on the machine's rasteriser; outlines do not.
    ExpectMatchesReference(image, "text", "text_sheet", PictureTolerance{48, 0.02});
}
