// The corner tools: Fillet rounds the corner of two lines with an arc of the set radius,
// Chamfer cuts it with a line at the two set distances, and Divide Angle draws lines from the
// corner that split the angle between two lines into equal parts. Fillet and chamfer put
// trimmed copies in place of the picked lines as one undoable step; divide angle only adds,
// and its lines go again with one undo too.
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "dialogs/tools/cornerdlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/tools/cornerids.h"
#include "document/tools/cornertrim.h"
#include "document/tools/lineids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/pointtool.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/layer.h"
#include "shapes/lines/line.h"

namespace {

// The arc that shows the angle being divided has this radius about the corner.
constexpr double kDivideAngleArcRadius = 100.0;
// Two ends for each line of the most divisions the settings allow.
constexpr size_t kMaxDividerPoints = 2 * kMaxDivisions;

bool IsLine(const CShape& shape) { return shape.IsKindOf(RUNTIME_CLASS(CLine)) != FALSE; }

CShape* Picked(const COrlaDoc& doc, int index) { return doc.m_redrawShapes[static_cast<size_t>(index)]; }

void Beep(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->Beep();
}

// The holders in drawing order: the one that comes first is trimmed first, so that the new
// shapes take the old ones' places in the same order.
void RemoveHoldersInDrawingOrder(COrlaDoc& doc, CShape* first, CShape* second)
{
    doc.m_removed.AddShape(first);
    if (second != first) {
        doc.m_removed.AddShape(second);
        doc.m_removed.ReorderByList(&doc.m_drawing.m_shapes);
    }
}

// Each holder, in the order of m_removed, with the part it stands for: 2 when one holder has
// both picks, else 0 for the first picked and 1 for the second. Its replacements go to
// m_added; the answer is how many each holder got.
template <class Trim>
std::vector<int> TrimHolders(COrlaDoc& doc, CShape* first, Trim trim)
{
    std::vector<int> counts;
    const bool single = doc.m_removed.GetCount() == 1;
    for (POSITION pos = doc.m_removed.GetHeadPosition(); pos;) {
        CShape* holder = doc.m_removed.GetNextShape(pos);
        const int part = single ? kCornerBoth : (holder == first ? kCornerFirst : kCornerSecond);
        const int before = static_cast<int>(doc.m_added.GetCount());
        trim(*holder, part);
        counts.push_back(static_cast<int>(doc.m_added.GetCount()) - before);
    }
    return counts;
}

// A refused trim leaves the drawing as it was: the record forgets the holders and drops the
// new shapes.
void DropCornerRecord(COrlaDoc& doc)
{
    doc.m_removed.RemoveAll();
    doc.m_added.DeleteAll();
}

// The trimmed holders go in place of the old ones and the corner shape joins the drawing,
// all recorded for one undo.
void CommitCorner(COrlaDoc& doc, const std::vector<int>& counts, CShape* corner, int absorbed)
{
    // Each holder's slot is kept empty for undo, its replacements right after it.
    POSITION added = doc.m_added.GetHeadPosition();
    size_t index = 0;
    for (POSITION pos = doc.m_removed.GetHeadPosition(); pos && index < counts.size(); ++index) {
        CShape* holder = doc.m_removed.GetNextShape(pos);
        CShapeList pieces;
        for (int i = 0; i < counts[index] && added; ++i)
            pieces.AddShape(doc.m_added.GetNextShape(added));
        doc.m_drawing.ReplaceShapeByList(holder, &pieces);
        pieces.RemoveAll();
    }
    doc.ResetViewsRubberBand();
    doc.m_editState.rubberKind = kRubberNone;
    doc.FlushRedrawList();
    if (!absorbed && corner) {
        doc.m_drawing.AddShape(corner);
        doc.m_added.AddShape(corner);
    }
    doc.RedrawSelection(&doc.m_removed, 1);
    doc.RedrawSelection(&doc.m_added, 1);
    doc.SetUndoAvailable(TRUE);
    CDPoint reference;
    if (corner && corner->GetReferencePoint(&reference)) {
        doc.m_lastPoint = reference;
        doc.m_refPoint = reference;
    }
}

// A corner that cannot be made: the message, and the tool back at its start with the drawing
// as it was.
void AbandonCorner(COrlaDoc& doc, int message)
{
    doc.ErrorBox(message);
    DropCornerRecord(doc);
    doc.ClearGhosts();
    doc.FlushRedrawList();
    doc.m_step = 0;
}

// Cuts the holders of the two picked shapes back to the corner (trim(holder, part, error,
// absorbed) for each piece) and puts the corner into the drawing. FALSE, with the corner
// abandoned, when a cut failed.
template <class Trim>
bool CutToCorner(COrlaDoc& doc, CShape* first, CShape* second, CShape* corner, int* absorbed, Trim trim)
{
    int error = 0;
    RemoveHoldersInDrawingOrder(doc, first, second);
    const std::vector<int> counts =
        TrimHolders(doc, first, [&](CShape& holder, int part) { trim(holder, part, &error, absorbed); });
    if (error) {
        AbandonCorner(doc, error);
        return false;
    }
    CommitCorner(doc, counts, corner, *absorbed);
    return true;
}

CToolStep FirstPickStep(COrlaDoc& doc, int prompt, const std::function<bool(const CShape&)>& accepts)
{
    return {1, false, false, [&doc, prompt, accepts](int event) {
                switch (event) {
                case kEventLeftDown:
                    if (!doc.PickObject(doc.m_eventPoint, accepts))
                        return;
                    doc.m_points[0] = doc.m_eventPoint;
                    doc.NextStepFrom(0, prompt, kRubberStartPoint, FALSE);
                    break;
                case kEventCancel: doc.m_step = kFinishedStep; break;
                default: break;
                }
            }};
}

// The second pick; a dialog applied afterwards builds again from the same two picks.
CToolStep SecondPickStep(COrlaDoc& doc, const std::function<bool(const CShape&)>& accepts,
                         const std::function<bool()>& check, const std::function<void()>& build,
                         const std::function<bool()>& canRebuild = nullptr)
{
    return {2, false, false, [&doc, accepts, check, build, canRebuild](int event) {
                switch (event) {
                case kEventLeftDown:
                    if (!doc.PickObject(doc.m_eventPoint, accepts))
                        return;
                    doc.m_points[1] = doc.m_eventPoint;
                    if (check && !check())
                        return;
                    doc.m_savedStep = doc.m_step;
                    doc.m_restoreStep = 1;
                    build();
                    break;
                case kEventReapply:
                    if (canRebuild && canRebuild())
                        build();
                    break;
                case kEventCancel: doc.m_step = 0; break;
                default: break;
                }
            }};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Fillet

void COrlaDoc::OnDrawFillet()
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .reset = [this] { FlushRedrawList(); },
                              .show = [this] { NextStep(kPromptLocateFirstContactPoint, kRubberStartPoint); }}),
                   FirstPickStep(*this, kPromptLocateSecondContactPoint, IsLine),
                   SecondPickStep(*this, IsLine, nullptr, [this] { BuildFillet(); }),
               })
        .Run();
}

void COrlaDoc::BuildFillet()
{
    ClearGhosts();
    CShape* first = Picked(*this, 0);
    CShape* second = Picked(*this, 1);
    CShape* holder1 = first;
    CShape* holder2 = second;
    // The radius travels on a circle of the current layer; the arc has no fill.
    CCircle carrier(CurrentLayer());
    carrier.SetCentreAndRadius(CDPoint(0.0, 0.0), m_drawVar.m_filletRadius);
    std::array<CShape*, kMaxGhosts> made{};
    int count = 0;
    int message = 0;
    carrier.MakeFilletArcs(first, second, m_points[0], m_points[1], 1, m_drawVar.m_pen, m_noBrush, made.data(), &count,
                           &message);
    for (int i = 1; i < count && i < kMaxGhosts; ++i)
        delete made[static_cast<size_t>(i)];
    auto* arc = count > 0 ? dynamic_cast<CArc*>(made[0]) : nullptr;
    if (!arc) {
        if (count > 0)
            delete made[0];
        FinishWithGhosts(0, 0, message ? message : static_cast<int>(IDS_NOT_POSSIBLE), 0);
        return;
    }
    m_editState.ghosts[0] = arc;
    m_editState.ghostCount = 1;
    arc->SetLayer(CurrentLayer(), nullptr);
    m_editState.chosenGhost = 0;
    ClearUndo();
    int absorbed = 0;
    if (!CutToCorner(*this, holder1, holder2, arc, &absorbed, [&](CShape& holder, int part, int* error, int* gone) {
            TrimToFillet(holder, first, second, part, *arc, m_added, error, gone);
        }))
        return;
    if (!absorbed) {
        // The arc is the drawing's now.
        m_editState.ghosts[0] = nullptr;
        m_editState.ghostCount = 0;
    }
    ClearGhosts();
    MarkModified(TRUE);
    m_step = 0;
}

// ---------------------------------------------------------------------------------------------
// Chamfer

void COrlaDoc::OnDrawChamfer()
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .reset = [this] { FlushRedrawList(); },
                              .show = [this] { NextStep(kPromptFirstLineContact, kRubberStartPoint); }}),
                   FirstPickStep(*this, kPromptSecondLineContact, IsLine),
                   SecondPickStep(*this, IsLine, nullptr, [this] { BuildChamfer(); }),
               })
        .Run();
}

void COrlaDoc::BuildChamfer()
{
    ClearGhosts();
    CShape* first = Picked(*this, 0);
    CShape* second = Picked(*this, 1);
    CEditState& e = m_editState;
    int message = 0;
    auto* copy1 = static_cast<CShape*>(first->Duplicate());
    if (copy1) {
        e.ghosts[0] = copy1;
        e.ghostCount = 1;
    }
    auto* copy2 = copy1 ? static_cast<CShape*>(second->Duplicate()) : nullptr;
    if (copy2) {
        e.ghosts[1] = copy2;
        e.ghostCount = 2;
    }
    if (!copy1 || !copy2) {
        message = IDS_NEW_OBJECT_FAILED;
    } else {
        auto* line1 = dynamic_cast<CLine*>(copy1);
        CLine* chamfer = line1 ? line1->ChamferCorner(copy2, m_points[0], m_points[1], m_drawVar.m_chamfer1,
                                                      m_drawVar.m_chamfer2, m_drawVar.m_pen, m_drawVar.m_brush, FALSE,
                                                      &message)
                               : nullptr;
        if (chamfer) {
            e.ghosts[2] = chamfer;
            e.ghostCount = 3;
        } else if (!message) {
            message = kMsgCannotChamferLines;
        }
    }
    ClearUndo();
    if (message) {
        AbandonCorner(*this, message);
        return;
    }
    // A working copy cut down to nothing is not kept.
    for (int i = 0; i < 2; ++i) {
        CShape*& copy = e.ghosts[static_cast<size_t>(i)];
        if (copy && copy->IsDegenerate()) {
            delete copy;
            copy = nullptr;
        }
    }
    e.chosenGhost = 2;
    CShape* chamfer = e.ghosts[2];
    chamfer->SetLayer(CurrentLayer(), nullptr);
    int absorbed = 0;
    if (!CutToCorner(*this, first, second, chamfer, &absorbed, [&](CShape& holder, int part, int* error, int* gone) {
            TrimToChamfer(holder, first, second, part, e.ghosts.data(), m_added, error, gone);
        }))
        return;
    // The chamfer line is the drawing's now: only the working copies go with the ghosts.
    if (!absorbed)
        e.ghosts[2] = nullptr;
    e.ghostCount = 2;
    ClearGhosts();
    MarkModified(TRUE);
    m_step = 0;
}

// ---------------------------------------------------------------------------------------------
// Divide Angle

void COrlaDoc::OnDrawDivideAngle()
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .reset = [this] { FlushRedrawList(); },
                              .show = [this] { NextStep(kPromptLocateFirstLine, kRubberStartPoint); }}),
                   FirstPickStep(*this, kPromptLocateSecondLine, IsLine),
                   SecondPickStep(
                       *this, IsLine, [this] { return MeasureAngleToDivide(); }, [this] { BuildAngleDivider(); },
                       [] { return true; }),
                   {3, false, false, [this](int event) { PlaceAngleDividers(event); }},
               })
        .Run();
}

bool COrlaDoc::MeasureAngleToDivide()
{
    auto* first = dynamic_cast<CLine*>(Picked(*this, 0));
    double a1 = 0.0, a2 = 0.0;
    if (first && first->BisectorWith(Picked(*this, 1), m_points[0], m_points[1], &a1, &a2, &m_points[2])) {
        m_divideAngles = {a1, a2};
        return true;
    }
    ErrorBox(IDS_NOT_POSSIBLE);
    m_step = 0;
    FlushRedrawList();
    return false;
}

void COrlaDoc::BuildAngleDivider()
{
    ClearGhosts();
    // The arc turns from the first line to the second the short way round: the angle between
    // two lines is the one they enclose, never its reflex partner.
    const auto [from, to] = m_divideAngles;
    double sweep = to - from;
    while (sweep < 0.0)
        sweep += 2.0 * kAnglePi;
    while (sweep >= 2.0 * kAnglePi)
        sweep -= 2.0 * kAnglePi;
    int direction = kArcAnticlockwise;
    if (sweep > kAnglePi) {
        sweep = 2.0 * kAnglePi - sweep;
        direction = kArcClockwise;
    }
    const double toDegrees = 180.0 / kAnglePi;
    auto* arc = new (std::nothrow)
        CArc(m_points[2], TRUE, kDivideAngleArcRadius, from * toDegrees, sweep * toDegrees, direction,
             &m_drawVar.m_pen, &m_drawVar.m_brush, m_drawVar.m_arcKind, CurrentLayer());
    if (!arc) {
        ErrorBox(IDS_NEW_OBJECT_FAILED);
        m_step = 0;
        return;
    }
    m_editState.ghosts[0] = arc;
    m_editState.ghostCount = 1;
    m_editState.chosenGhost = 0;
    const bool lengthGiven = !m_lineDividerDlgState.m_lengthFree;
    if (lengthGiven)
        m_editState.d1 = m_drawVar.m_dividerLength;
    FlushRedrawList();
    NextStepMarked(2, kPromptLocateLineAsRequired, lengthGiven ? kRubberDividersFixed : kRubberDividersToCursor);
}

void COrlaDoc::PlaceAngleDividers(int event)
{
    if (event == kEventCancel) {
        m_step = 0;
        return;
    }
    if (event != kEventLeftDown)
        return;
    std::vector<CDPoint> ends;
    ArcDivisionPoints(m_eventPoint, ends, kMaxDividerPoints);
    if (!m_editState.mayChooseGhost || m_editState.ghostCount == 0) {
        Beep(*this);
        return;
    }
    ResetViewsRubberBand();
    m_editState.rubberKind = kRubberNone;
    CShape* last = nullptr;
    // The dividing lines are one step of undo, like every other drawing tool's result.
    ClearUndo();
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        auto* line = new (std::nothrow) CLine(ends[i], ends[i + 1], &m_drawVar.m_pen, &m_noBrush, CurrentLayer());
        if (!line)
            break;
        DrawShapeInViews(line, 1);
        m_drawing.AddShape(line);
        m_added.AddShape(line);
        last = line;
    }
    if (last)
        SetUndoAvailable(TRUE);
    ClearGhosts();
    CDPoint reference;
    if (last && last->GetReferencePoint(&reference)) {
        m_lastPoint = reference;
        m_refPoint = reference;
    }
    if (last)
        MarkModified(TRUE);
    m_step = 0;
}

// ---------------------------------------------------------------------------------------------
// The option dialogs

void COrlaDoc::ExchangeChamfer(CChamferDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_chamfer1 = dlg.m_first;
        m_drawVar.m_chamfer2 = dlg.m_second;
        return;
    }
    dlg.m_first = m_drawVar.m_chamfer1;
    dlg.m_second = m_drawVar.m_chamfer2;
    dlg.Units = &m_drawSet.m_units;
    dlg.Position = &m_chamferDlgPlace;
}

void COrlaDoc::ExchangeFillet(CFilletDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_filletRadius = dlg.m_radius;
        return;
    }
    dlg.m_radius = m_drawVar.m_filletRadius;
    dlg.Units = &m_drawSet.m_units;
    dlg.Position = &m_filletDlgPlace;
}
