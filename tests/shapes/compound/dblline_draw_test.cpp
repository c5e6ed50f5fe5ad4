// Thick plain pens on every kind drawn as the filled band of a double line, against a reference
// picture; without the wide-pen option the device pen draws them as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "kinds/registerkinds.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawtestsupport.h"
#include "tests/support/referencepicture.h"

namespace {

using drawtest::Map;

// Both tests draw with this one pen, 3 wide: the first compares the pixels it leaves, the second
// the calls that reach the device.
const CShapePen kThick(kPenStylePlain, 3.0, 10.0, RGB(200, 40, 40), 0);

// Gives one shape of each kind: line, half circle, circle, cubic curve, polycurve and path. Every
// raw pointer ends up in a unique_ptr of the vector, and all are recalculated before the return,
// so a caller can draw them at once.
std::vector<std::unique_ptr<CShape>> ThickShapes()
{
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.emplace_back(new CLine(CDPoint(5, -5), CDPoint(35, -15), &kThick, nullptr, 1));
    shapes.emplace_back(new CArc(CDPoint(55, -15), CDPoint(65, -15), CDPoint(45, -15), kArcAnticlockwise, &kThick,
                                 nullptr, kArcOpen, 1));
    shapes.emplace_back(new CCircle(CDPoint(90, -15), CDPoint(98, -15), 0, &kThick, nullptr, 1));
    const CDPoint p[4] = {CDPoint(5, -30), CDPoint(10, -50), CDPoint(30, -20), CDPoint(35, -45)};
    shapes.emplace_back(CCurve::Make(kCurveCubic, p, kThick, CShapeBrush(), 1));
    auto* poly = new CPolyCurve(kThick, CShapeBrush(), 1);
    for (const CDPointType& n : {CDPointType{45, -30, kNodeMoveTo}, CDPointType{60, -45, kNodeLineTo},
                                 CDPointType{70, -30, kNodeLineTo}})
        poly->InsertNodes(n.GetPoint(), n.type);
    poly->Recalc();
    shapes.emplace_back(poly);
    auto* path = new CPath(&kThick, nullptr, 1, kPathDrawing);
    // The segments run end to start: (82,-45) to (82,-30), on to (100,-30), then a half circle of
    // radius 7.5 about (100,-37.5) to (100,-45). The path stays open, so its band has two ends as
    // well as the joins between segments.
    path->AddSegment(new CLine(CDPoint(82, -45), CDPoint(82, -30), &kThick, nullptr, 1));
    path->AddSegment(new CLine(CDPoint(82, -30), CDPoint(100, -30), &kThick, nullptr, 1));
    path->AddSegment(new CArc(CDPoint(100, -37.5), CDPoint(100, -30), CDPoint(100, -45), kArcClockwise, &kThick,
                              nullptr, kArcOpen, 1));
    path->Recalc();
    shapes.emplace_back(path);
    for (auto& s : shapes)
        s->Recalc();
    return shapes;
}

} // namespace

TEST(DblLineDraw, ThickPensOfEveryKindAreFilledBands)
{
    RegisterShapeKinds();
    QImage image(440, 220, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    Map(ctx, dc.get(), 440, 220);
    // The option travels in the draw parameters, so it has to be set before the loop draws.
    ctx.m_widePen = 1;
    for (auto& s : ThickShapes())
        s->Draw(&ctx);
    ExpectMatchesReference(image, "shapes/compound", "dblline_thick_pens", {24, 0.01});
}

TEST(DblLineDraw, WithoutTheOptionTheDevicePenDraws)
{
    RegisterShapeKinds();
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    Map(ctx, dc.get(), 440, 220);
    // The same line and the same context serve both draws, so a difference between the logs comes
    // from m_widePen. The first draw uses the value CDrawParams starts with.
    std::unique_ptr<CLine> line(new CLine(CDPoint(5, -5), CDPoint(35, -15), &kThick, nullptr, 1));
    line->Recalc();
    line->Draw(&ctx);
    // A copy, because the log itself is cleared and filled again by the second draw.
    const std::vector<std::string> off = log;
    log.clear();
    ctx.m_widePen = 1;
    line->Draw(&ctx);
    // The band is a closed outline filled in the pen colour, not one stroke of the wide pen.
    EXPECT_NE(log, off);
    EXPECT_GT(log.size(), off.size());
}
