// The double line tool: the user locates the points of the centre path one after another and the
// band follows the cursor, built with the current double line settings in a thin grey pen; a
// double click or the right button ends it, and the double line goes into the drawing with the
// current pen, fill and settings.
#include "dialogs/properties/dbllinedlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

enum DblLineToolStep : int {
    kDblStepStart = 0,
    kDblStepFirstPoint = 1,
    kDblStepNextPoint = 2,
};

// The working double line is drawn thin and grey whatever the current pen: it shows where the
// band will lie, not how it will look.
constexpr COLORREF kConstructionGrey = RGB(0x80, 0x80, 0x80);

CShapePen ConstructionPen()
{
    CShapePen pen;
    pen.SetPlainColour(kConstructionGrey);
    return pen;
}

CDblLineSettings ToolSettings(const CDrawVar& v)
{
    CDblLineSettings s;
    s.placement = v.m_dblPlacement;
    s.width = v.m_dblWidth;
    s.corner = v.m_dblCorner;
    s.startCap = v.m_dblStartCap;
    s.startCapWidth = v.m_dblStartCapWidth;
    s.startCapHeight = v.m_dblStartCapHeight;
    s.endCap = v.m_dblEndCap;
    s.endCapWidth = v.m_dblEndCapWidth;
    s.endCapHeight = v.m_dblEndCapHeight;
    return s;
}

// The working double line's rubber segment: the last piece of its centre path, from the last
// located point to the cursor.
BOOL AddRubberSegment(CDblLine& line, const CDPoint& from, int layer)
{
    const CShapePen pen = ConstructionPen();
    auto* segment = new CLine(from, from, &pen, nullptr, layer);
    if (!line.GetCentrePath()->AddSegment(segment)) {
        delete segment;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void COrlaDoc::OnDrawDoubleLine(BOOL closed)
{
    CPointTool(*this, {
                          StartStep(*this, kDblStepStart,
                                    {.dialog = 1,
                                     .reappliesHere = true,
                                     .show = [this] { NextStep(kPromptLocateStart, kRubberStartPoint); }}),
                          {kDblStepFirstPoint, false, false, [this](int) { DblLineFirstPoint(); }},
                          {kDblStepNextPoint, false, false, [this, closed](int) { DblLineNextPoint(closed); }},
                      })
        .Run();
}

void COrlaDoc::DblLineFirstPoint()
{
    switch (ToolEvent()) {
    case kEventLeftDown:
        break;
    case kEventCancel:
        m_step = kFinishedStep;
        return;
    default:
        return;
    }
    m_points[0] = m_eventPoint;
    ClearGhosts();
    const CShapePen pen = ConstructionPen();
    auto* line = new CDblLine(&pen, &m_noBrush, CurrentLayer());
    line->SetSettings(ToolSettings(m_drawVar));
    if (!line->MakeEmptyCentrePath() || !AddRubberSegment(*line, m_eventPoint, CurrentLayer())) {
        delete line;
        m_step = kDblStepStart;
        return;
    }
    line->Recalc();
    m_editState.ghosts[0] = line;
    m_editState.ghostCount = 1;
    m_editState.chosenGhost = 0;
    NextStepFrom(0, kPromptLocateNext, kRubberLine, FALSE);
}

void COrlaDoc::DblLineNextPoint(BOOL closed)
{
    auto* line = dynamic_cast<CDblLine*>(Ghost(0));
    if (!line || !line->GetCentrePath()) {
        m_step = kDblStepStart;
        return;
    }
    switch (ToolEvent()) {
    case kEventLeftDown: {
        CShape* rubber = line->GetCentrePath()->Segments().GetLastShape();
        CDPoint start;
        if (!rubber || !rubber->GetStartPoint(&start))
            return;
        // A second click on the last point would add a piece without length.
        if (start.Equals(m_eventPoint)) {
            if (CDocFrameLink* f = Frame())
                f->Beep();
            return;
        }
        rubber->SetEndPointRecalc(m_eventPoint);
        AddRubberSegment(*line, m_eventPoint, CurrentLayer());
        line->Recalc();
        m_points[0] = m_eventPoint;
        m_step = kDblStepFirstPoint;
        NextStepFrom(0, kPromptLocateNext, kRubberLine, FALSE);
        return;
    }
    case kEventDoubleClick:
    case kEventCancel:
        FinishDblLine(closed);
        return;
    default:
        return;
    }
}

void COrlaDoc::FinishDblLine(BOOL closed)
{
    auto* line = dynamic_cast<CDblLine*>(Ghost(0));
    m_step = kDblStepStart;
    if (!line)
        return;
    CPath* centre = line->GetCentrePath();
    // The rubber segment is not part of the path.
    centre->DeleteLastSegment();
    if (centre->IsEmpty()) {
        ClearGhosts();
        return;
    }
    if (closed) {
        CDPoint first, last;
        centre->GetStartPoint(&first);
        centre->GetEndPoint(&last);
        if (!first.Equals(last))
            centre->AddSegment(new CLine(last, first, &m_drawVar.m_pen, nullptr, CurrentLayer()));
    }
    // The ghost becomes the drawing's shape.
    m_editState.ghosts[0] = nullptr;
    ClearGhosts();
    line->SetPenAndBrush(m_drawVar.m_pen, m_drawVar.m_brush);
    line->SetSettings(ToolSettings(m_drawVar));
    line->Recalc();
    AddNewShape(line, 1);
}

void COrlaDoc::ExchangeDblLine(CDblLineDlg& dlg, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    if (apply) {
        const CDblLineSettings s = dlg.m_dblLine.GetSettings();
        v.m_dblPlacement = s.placement;
        v.m_dblWidth = s.width;
        v.m_dblCorner = s.corner;
        v.m_dblStartCap = s.startCap;
        v.m_dblStartCapWidth = s.startCapWidth;
        v.m_dblStartCapHeight = s.startCapHeight;
        v.m_dblEndCap = s.endCap;
        v.m_dblEndCapWidth = s.endCapWidth;
        v.m_dblEndCapHeight = s.endCapHeight;
        return;
    }
    dlg.m_dblLine.SetSettings(ToolSettings(v));
    // The tool's settings are the band's only: pen, fill and layer are the drawing's current ones.
    dlg.HideAttributeGroups();
    dlg.Units = &m_drawSet.m_units;
}
