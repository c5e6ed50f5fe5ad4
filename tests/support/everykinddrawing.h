/*
 * Fills a document's drawing with a fixed set of small shapes whose sizes and positions are
 * constants, while layer and pen come from the document. Simple shapes go into the drawing
 * straight from their constructors; compound ones are assembled from the inside out, recalculated,
 * and then added. Dimensions are added first and recalculated in a last pass over the drawing's
 * list.
 */
#pragma once
// A drawing of one shape of every kind the program stores, with every kind of fill, texts in
// both font kinds, groups inside groups, a mask, a 3D shape, a double line, a pad, a picture and
// dimensions of every kind, all small: the drawing-file fuzz target mutates from it, and the
// mutation run of the open benchmark sets each of its fields in turn.
#include "board/pad.h"
#include "dimensions/dim.h"
#include "document/core/orladoc.h"
#include "fills/tilefillvar.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/text.h"

namespace testsupport {

// Appends to whatever the drawing already holds, so a second call adds a second set. Nothing made
// with new is deleted here: the shapes are handed to the drawing or to the shape that contains
// them.
inline void AddEveryKind(COrlaDoc& doc)
{
    const int layer = doc.CurrentLayer();
    const CShapePen& pen = doc.m_drawVar.m_pen;
    CShapeBrush hatch, graduated, pattern, texture, screen;
    hatch.SetHatch();
    graduated.SetGraduated();
    pattern.SetPattern();
    texture.SetTexture();
    screen.SetScreenHatch();
    // The cast relies on SetPattern above having given the brush a pattern fill. The reset
    // replaces that fill's pattern with a single line from (0, 0) to (2, 1).
    static_cast<CPatternFillVar*>(pattern.EditFill())->m_pattern.reset(
        new CLine(CDPoint(0, 0), CDPoint(2, 1), &pen, nullptr, layer));
    CDrawing& d = doc.m_drawing;
    d.AddShape(new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &pen, &hatch, layer));
    // The second and third points both lie 3 from the first, as an arc's ends must from its
    // centre. The chord here and the pie below close their arcs, which gives the fills an area.
    d.AddShape(new CArc(CDPoint(-5, 5), CDPoint(-2, 5), CDPoint(-5, 8), kArcClockwise, &pen, &graduated, kArcChord,
                        layer));
    d.AddShape(new CCircle(CDPoint(-4, -3), CDPoint(-1, -3), 0, &pen, &texture, layer));
    d.AddShape(new CArc(CDPoint(5, -5), CDPoint(8, -5), CDPoint(5, -2), kArcClockwise, &pen, &screen, kArcPie, layer));
    const CDPoint controls[4] = {CDPoint(1, 1), CDPoint(3, 9), CDPoint(8, -2), CDPoint(10, 4)};
    d.AddShape(CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), layer));
    auto* poly = new CPolyCurve(pen, pattern, layer);
    // Two control nodes and an end node make one cubic piece. It ends at (0, 0), where the outline
    // began, so the pattern fills a closed shape.
    for (const CDPointType& n : {CDPointType(0, 0, kNodeMoveTo), CDPointType(6, 0, kNodeLineTo),
                                 CDPointType(8, 4, kNodeCubicControl), CDPointType(4, 8, kNodeCubicControl),
                                 CDPointType(0, 0, kNodeCubicEnd)})
        poly->InsertNodes(n.GetPoint(), n.type);
    poly->Recalc();
    d.AddShape(poly);
    auto* path = new CPath(&pen, &hatch, layer, kPathDrawing);
    path->SetToRectangle(CDRect(0, 5, 10, 0));
    path->Recalc();
    // Each group is recalculated after its members are in, the inner one before it joins the
    // outer.
    auto* inner = new CGroup();
    inner->AddMember(path);
    inner->AddMember(new CSinglePoint(CDPoint(3, 4), pen, CShapeBrush(), layer, kPointGeometric));
    inner->Recalc();
    auto* outer = new CGroup();
    outer->AddMember(inner);
    for (int ownFont : {0, 1}) {
        auto* text = new CText();
        text->m_string = "Ab";
        // The insertion heights are 2 and 8, six apart for a text height of 5, so the two texts do
        // not sit on top of each other.
        text->m_insertion = CDPoint(2, 2 + 6 * ownFont);
        text->m_style.EditStyle().m_height = 5.0;
        text->m_style.EditStyle().m_ownFont = ownFont;
        text->SetLayer(layer, nullptr);
        text->Recalc();
        outer->AddMember(text);
    }
    outer->Recalc();
    d.AddShape(outer);
    auto* masked = new CGroup();
    masked->AddMember(new CCircle(CDPoint(10, 10), CDPoint(25, 10), 0, &pen, nullptr, layer));
    // The mask's square runs from 0 to 20 both ways, while the circle passes through (25, 10). The
    // mask therefore leaves part of its member out instead of enclosing it all.
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(0, 20, 20, 0));
    masked->SetMask(mask);
    masked->SetMaskSense(kMaskInside);
    masked->Recalc();
    d.AddShape(masked);
    CShapeListD sources;
    sources.AddShape(new CLine(CDPoint(0, 0), CDPoint(4, 0), &pen, nullptr, layer));
    const CDPoint depth[] = {CDPoint(0, 0), CDPoint(1, 2)};
    auto* solid = new CPersp(kPerspExtrude, depth, &sources, CPerspSettings{}, pen, layer);
    solid->Recalc();
    d.AddShape(solid);
    auto* dbl = new CDblLine(&pen, nullptr, layer);
    auto* centre = new CPath(layer, kPathDrawing);
    // The two segments meet at (8, 2) at a right angle, so the double line has a corner to join as
    // well as two ends to cap.
    centre->AddSegment(new CLine(CDPoint(1, 2), CDPoint(8, 2), &pen, nullptr, layer));
    centre->AddSegment(new CLine(CDPoint(8, 2), CDPoint(8, 7), &pen, nullptr, layer));
    dbl->SetCentrePath(centre);
    CDblLineSettings settings;
    settings.width = settings.startCapWidth = settings.endCapWidth = 2.0;
    dbl->SetSettings(settings);
    dbl->Recalc();
    d.AddShape(dbl);
    auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 2.0, 0.8);
    pad->SetLayer(layer, nullptr);
    pad->Recalc();
    d.AddShape(pad);
    auto* picture = new COSBitmap();
    // The six colours below are one for each pixel of 3 by 2; a change of size needs a matching
    // change in the list.
    picture->m_image.Create(3, 2, 24);
    picture->m_image.WritePixels({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0, RGB(9, 9, 9), RGB(255, 255, 255)});
    // Scales by two and shifts by one each way: the image corner (3, 2) lands on (7, 5).
    picture->m_xform = CKVXForm(2, 0, 0, 2, 1, 1);
    picture->SetLayer(layer, nullptr);
    picture->Refresh();
    picture->Recalc();
    d.AddShape(picture);
    // Dimensions of every kind: their records carry a point count and points the reader bounds.
    d.AddShape(new CDim(kDimParallel, CDPoint(0, 0), CDPoint(10, 5), CDPoint(2, 9), pen, CShapeBrush(), layer));
    d.AddShape(new CDim(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 3), CDPoint(5, 8), pen, CShapeBrush(), layer));
    d.AddShape(new CDim(kDimRadius1, CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), 0, &pen, nullptr, 0, layer),
                        CDPoint(9, 2), pen, CShapeBrush(), layer));
    // These lines only define the angle and are not added to the drawing. They cross at right
    // angles at (0, 0), the point passed as the dimension's first.
    const CLine a(CDPoint(-10, 0), CDPoint(10, 0), &pen, nullptr, layer);
    const CLine b(CDPoint(0, -10), CDPoint(0, 10), &pen, nullptr, layer);
    d.AddShape(new CDim(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(5, 5), pen, CShapeBrush(), layer));
    // GetNextShape moves pos on as it returns each shape, and the cast picks out the dimensions.
    // Only the drawing's own list is walked, not group members, which is enough because the
    // dimensions above were added directly. A dimension that was in the drawing before the call is
    // switched to automatic measuring too.
    for (POSITION pos = d.m_shapes.GetHeadPosition(); pos;)
        if (auto* dim = dynamic_cast<CDim*>(d.m_shapes.GetNextShape(pos))) {
            dim->m_autoMeasure = 1;
            // Follows the flag, so that the recalculation already sees automatic measuring turned
            // on.
            dim->Recalc();
        }
}

}  // namespace testsupport
