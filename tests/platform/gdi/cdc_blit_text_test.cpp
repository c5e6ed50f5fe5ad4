/*
 * Checks bitmap copying and text drawing on a device context by reading pixels back from small
 * white in-memory images. The blit tests copy from a second context that has a two-coloured bitmap
 * selected, and compare single destination pixels with values worked out by hand. Some text tests
 * hold the inked area or filled cell against known bounds; others draw the same characters along
 * two routes and require identical images.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cfont.h"

namespace {
// A 4x2 memory bitmap: left half red, right half blue.
struct Source {
    Source(CDC* ref)
    {
        // The bitmap has to exist and be selected before the fills, since they draw into whatever
        // bitmap the context holds.
        bitmap.CreateCompatibleBitmap(ref, 4, 2);
        dc.CreateCompatibleDC(ref);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 0));
        dc.FillSolidRect(2, 0, 2, 2, RGB(0, 0, 255));
    }
    // Declared before the context, so it is destroyed after it and the context never outlives its
    // selected bitmap.
    CBitmap bitmap;
    CDC dc;
};
}  // namespace

TEST(CdcBlit, MemoryBitmapsCopyAndCombine)
{
    Canvas c(8, 4);
    Source src(c.dc.get());
    EXPECT_EQ(src.bitmap.GetPixel(0, 0), RGB(255, 0, 0));
    // The copy covers (1,1) to (4,2): pixel (4,2) is the source's (3,1), blue, and (5,2) lies just
    // past the right edge.
    EXPECT_TRUE(c.dc->BitBlt(1, 1, 4, 2, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.dc->GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.dc->GetPixel(4, 2), RGB(0, 0, 255));
    EXPECT_EQ(c.dc->GetPixel(5, 2), RGB(255, 255, 255));

    // AND with green-ish keeps the common bits; OR adds them.
    c.dc->FillSolidRect(0, 0, 8, 4, RGB(0x0F, 0xFF, 0xF0));
    c.dc->BitBlt(0, 0, 4, 2, &src.dc, 0, 0, SRCAND);
    EXPECT_EQ(c.dc->GetPixel(0, 0), RGB(0x0F, 0, 0));
    EXPECT_EQ(c.dc->GetPixel(3, 0), RGB(0, 0, 0xF0));
    // Goes to rows 2 and 3, which the AND left alone: red over the fill gives 0x0F|0xFF, 0xFF|0
    // and 0xF0|0.
    c.dc->BitBlt(0, 2, 4, 2, &src.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(c.dc->GetPixel(0, 2), RGB(0xFF, 0xFF, 0xF0));
}

TEST(CdcBlit, StretchTransparentAndAlpha)
{
    Canvas c(8, 4);
    Source src(c.dc.get());
    // Each source pixel becomes a 2x2 block, so the red and blue halves meet between columns 3 and
    // 4.
    c.dc->StretchBlt(0, 0, 8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(c.dc->GetPixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.dc->GetPixel(4, 0), RGB(0, 0, 255));
    // A negative width mirrors.
    c.dc->StretchBlt(7, 0, -8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(c.dc->GetPixel(0, 0), RGB(0, 0, 255));

    Canvas t(4, 2);
    // The last argument is the colour to leave out: blue source pixels are skipped and the white
    // beneath them stays.
    t.dc->TransparentBlt(0, 0, 4, 2, &src.dc, 0, 0, 4, 2, RGB(0, 0, 255));
    EXPECT_EQ(t.dc->GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(t.dc->GetPixel(3, 0), RGB(255, 255, 255));

    Canvas a(4, 2);
    // A constant alpha of 128 with no per-pixel alpha: green mixes 0 from the source with 255 *
    // 127 / 255 = 127 from the white, while red is 255 on both sides. The checks leave room for
    // rounding.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    a.dc->AlphaBlend(0, 0, 4, 2, &src.dc, 0, 0, 4, 2, half);
    const COLORREF mixed = a.dc->GetPixel(0, 0);
    EXPECT_NEAR(GetRValue(mixed), 255, 1);
    EXPECT_NEAR(GetGValue(mixed), 127, 2);
}

TEST(CdcText, TextIsDrawnInTheTextColourWithinItsExtent)
{
    Canvas c(120, 40);
    CFont font;
    LOGFONT lf;
    // A negative height asks for the character height without internal leading, so the measured
    // cell may be taller than 20 but not shorter.
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    font.CreateFontIndirect(&lf);
    c.dc->SelectObject(&font);
    c.dc->SetTextColor(RGB(0, 0, 0));
    c.dc->SetBkMode(TRANSPARENT);
    const CSize extent = c.dc->GetTextExtent("Wide text");
    EXPECT_GT(extent.cx, c.dc->GetTextExtent("Wide").cx);
    EXPECT_GE(extent.cy, 20);
    c.dc->TextOut(5, 5, "Wide text");
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if ((c.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GE(minX, 5);
    EXPECT_LE(maxX, 5 + extent.cx);
    EXPECT_GE(minY, 5);
    EXPECT_LE(maxY, 5 + extent.cy);

    TEXTMETRIC tm;
    ASSERT_TRUE(c.dc->GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

    // DT_CALCRECT only measures and extends the rectangle. With top at 0, the new bottom equals
    // the returned height of the two lines.
    RECT r{0, 0, 1000, 0};
    const int h = c.dc->DrawText("one\ntwo", -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.bottom, h);
    EXPECT_GE(h, 2 * tm.tmAscent);
}

TEST(CdcText, OpaqueBackgroundFillsTheTextCell)
{
    Canvas c(60, 30);
    c.dc->SetBkColor(RGB(255, 0, 0));
    // The reference point becomes the cell's bottom right corner, so (49,24) is inside the cell
    // while x = 51 and y = 26 are beyond it. The background mode is left at its default, opaque.
    c.dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    c.dc->TextOut(50, 25, "ab");
    EXPECT_EQ(c.dc->GetPixel(49, 24), RGB(255, 0, 0));
    EXPECT_EQ(c.dc->GetPixel(51, 24), RGB(255, 255, 255));
    EXPECT_EQ(c.dc->GetPixel(49, 26), RGB(255, 255, 255));
}

TEST(CdcText, CharactersDrawnOneByOneMatchTheShapedText)
{
    // A single character goes to the image as its glyph; a character given its advance goes
    // through the text shaper. Both must leave the same pixels, for every character of the
    // 8-bit code page (the invisible soft hyphen among them) and in plain, slanted, bold and
    // unsmoothed faces.
    struct Face {
        const char* name;
        int height;
        int weight;
        BYTE italic;
        BYTE quality;
    };
    const Face faces[] = {
        {"Liberation Sans", -20, FW_NORMAL, 0, 0},
        {"Liberation Serif", -9, FW_NORMAL, 1, 0},
        {"Liberation Mono", -13, FW_BOLD, 0, 0},
        {"Liberation Sans", -15, FW_NORMAL, 0, NONANTIALIASED_QUALITY},
    };
    // These three lie above U+00FF, out of reach of the loop below, which adds the rest and skips
    // the control codes.
    std::vector<std::string> characters = {"\xE2\x82\xAC", "\xE2\x84\xA2", "\xC5\x93"};   // euro, trade mark, oe
    for (char32_t code = 0x21; code <= 0xFF; ++code) {
        if (code >= 0x7F && code < 0xA0)
            continue;
        std::string utf8;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else {
            // Two-byte UTF-8: for 0xE9 the lead byte is 0xC0 | 3 = 0xC3 and the second is 0x80 |
            // 0x29 = 0xA9.
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
        characters.push_back(utf8);
    }
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        Canvas glyphs(400, 400), shaped(400, 400);
        CFont font;
        LOGFONT lf;
        lf.lfHeight = face.height;
        lf.lfWeight = face.weight;
        lf.lfItalic = face.italic;
        lf.lfQuality = face.quality;
        std::strcpy(lf.lfFaceName, face.name);
        font.CreateFontIndirect(&lf);
        for (Canvas* c : {&glyphs, &shaped}) {
            c->dc->SelectObject(&font);
            c->dc->SetTextColor(RGB(20, 40, 160));
            c->dc->SetBkMode(TRANSPARENT);
        }
        // One advance is enough because each call draws one character, even when its UTF-8 form
        // takes several bytes.
        const int advance[1] = {20};
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // Sixteen cells to a row, 24 pixels apart: index 17 goes to (27,27). The 193
            // characters need 13 rows, the last at y = 291, inside the 400-pixel image.
            const int x = 3 + static_cast<int>(i % 16) * 24;
            const int y = 3 + static_cast<int>(i / 16) * 24;
            const std::string& s = characters[i];
            glyphs.dc->TextOut(x, y, s.c_str(), static_cast<int>(s.size()));
            shaped.dc->ExtTextOut(x, y, 0, nullptr, s.c_str(), static_cast<int>(s.size()), advance);
        }
        // Two blank images would also be equal, so this makes sure that something was drawn.
        EXPECT_GT(glyphs.CountNonWhite(), 1000);
        EXPECT_TRUE(glyphs.image == shaped.image);
    }
}

TEST(CdcText, CharactersAfterAFontChangeTakeTheNewFont)
{
    // The same characters drawn one by one in one font, then another on the same device, match
    // the second font drawn on a fresh device: nothing of the first font's glyphs is kept.
    auto font = [](int height, const char* face) {
        // Held by pointer so that the font's address stays the same after it is returned and
        // selected into a context.
        auto f = std::make_unique<CFont>();
        LOGFONT lf;
        lf.lfHeight = height;
        std::strcpy(lf.lfFaceName, face);
        f->CreateFontIndirect(&lf);
        return f;
    };
    // The fonts are declared before the canvases and so outlive the contexts they are selected
    // into.
    const auto small = font(-10, "Liberation Sans"), large = font(-30, "Liberation Serif");
    Canvas reused(200, 60), fresh(200, 60);
    reused.dc->SetBkMode(TRANSPARENT);
    fresh.dc->SetBkMode(TRANSPARENT);
    reused.dc->SelectObject(small.get());
    for (const char* c : {"A", "g", "W"}) reused.dc->TextOut(0, 0, c, 1);
    // Wipes the pixels directly in the image, so the context itself goes on with whatever it holds
    // from the first font.
    reused.image.fill(0xFFFFFFFFu);
    reused.dc->SelectObject(large.get());
    fresh.dc->SelectObject(large.get());
    int x = 5;
    for (const char* c : {"A", "g", "W"}) {
        reused.dc->TextOut(x, 10, c, 1);
        fresh.dc->TextOut(x, 10, c, 1);
        x += 40;
    }
    EXPECT_GT(fresh.CountNonWhite(), 100);
    EXPECT_TRUE(reused.image == fresh.image);
}
