// The pens a walk keeps from shape to shape: whatever route a pen is asked for by, the device
// context ends up holding the pen the shape's values describe.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fills/makelogpen.h"
#include "fills/shapepen.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/core/keptselection.h"

namespace {

struct PenRequest {
    const char* what;
    int style;
    double width;
    COLORREF colour;
    double scale;
    int colourMode;
    COLORREF colourInForce;
};

LOGPEN Described(const PenRequest& r)
{
    LOGPEN log;
    MakeLogPen(CShapePen(r.style, r.width, kDefaultPenPitch, r.colour, 0), r.scale, r.colourMode, r.colourInForce,
               &log);
    return log;
}

}  // namespace

TEST(KeptSelection, ShapePensSelectWhatTheirValuesDescribe)
{
    constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGrey = RGB(90, 90, 90);
    // In order: more distinct pens than are kept, so early ones are made again; values that
    // differ only in what the context brings (scale, colour mode) must not be taken for others.
    const std::vector<PenRequest> requests = {
        {"hairline red", kPenStylePlain, 0.0, kRed, 1.0, kColourOwn, 0},
        {"hairline blue", kPenStylePlain, 0.0, kBlue, 1.0, kColourOwn, 0},
        {"red again", kPenStylePlain, 0.0, kRed, 1.0, kColourOwn, 0},
        {"red, one colour in force", kPenStylePlain, 0.0, kRed, 1.0, kColourSingle, kGrey},
        {"red, forced", kPenStylePlain, 0.0, kRed, 1.0, kColourForced, kBlue},
        {"wide red", kPenStylePlain, 0.5, kRed, 8.0, kColourOwn, 0},
        {"wide red at another zoom", kPenStylePlain, 0.5, kRed, 2.0, kColourOwn, 0},
        {"hairline red after eviction", kPenStylePlain, 0.0, kRed, 1.0, kColourOwn, 0},
        {"no pen", kPenStyleNone, 0.3, kRed, 1.0, kColourOwn, 0},
        {"no pen of other values", kPenStyleNone, 0.0, kBlue, 4.0, kColourOwn, 0},
        {"hairline blue after eviction", kPenStylePlain, 0.0, kBlue, 1.0, kColourOwn, 0},
    };
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CPen* original = dc->GetCurrentPen();
    {
        CKeptSelection kept(dc.get());
        for (const PenRequest& r : requests) {
            SCOPED_TRACE(r.what);
            const LONG width = kept.ShapePen(CShapePen(r.style, r.width, kDefaultPenPitch, r.colour, 0), r.scale,
                                             r.colourMode, r.colourInForce);
            ASSERT_NE(dc->GetCurrentPen(), nullptr);
            EXPECT_EQ(dc->GetCurrentPen()->Log(), Described(r));
            EXPECT_EQ(width, Described(r).lopnWidth.x);
        }
    }
    EXPECT_EQ(dc->GetCurrentPen(), original);
}

TEST(KeptSelection, APenMadeFromItsDescriptionIsNotMistakenForAShapePenItReplaced)
{
    constexpr COLORREF kColours[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CKeptSelection kept(dc.get());
    for (COLORREF c : kColours)
        kept.ShapePen(CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, c, 0), 1.0, kColourOwn, 0);
    // A shape drawn by the general route makes a fifth pen in the place of the first.
    const LOGPEN other{PS_SOLID, POINT{3, 0}, RGB(9, 9, 9)};
    kept.Pen(other);
    EXPECT_EQ(dc->GetCurrentPen()->Log(), other);
    const CShapePen first(kPenStylePlain, 0.0, kDefaultPenPitch, kColours[0], 0);
    kept.ShapePen(first, 1.0, kColourOwn, 0);
    LOGPEN wanted;
    MakeLogPen(first, 1.0, kColourOwn, 0, &wanted);
    EXPECT_EQ(dc->GetCurrentPen()->Log(), wanted);
    // Asking again for the pen in place selects nothing anew.
    const size_t logged = log.size();
    kept.ShapePen(first, 1.0, kColourOwn, 0);
    EXPECT_EQ(log.size(), logged);
}
