/*
 * Turns a path into other shapes: connected runs, board or drawing copies, a single simpler shape,
 * or loose pieces. The board conversions copy the path, change the copy's kind and layer, and may
 * then ask MakeReplacement for a simpler shape. Explode first tries SplitIntoRuns and goes on to
 * single segments only when that finds no runs. Results are new shapes appended to the caller's
 * list, and the source path keeps its own segments throughout. In the conversions and Explode, -1
 * means the path does not qualify, while 0 means nothing was produced.
 */
#include <memory>
#include <new>

#include "fills/fillvar.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/boardcopy.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

// ---- runs -----------------------------------------------------------------------------------------

int CPath::SegmentsInRuns(const CShapeList& runs)
{
    // List entries that are not paths add nothing to the total.
    int count = 0;
    for (POSITION pos = runs.GetHeadPosition(); pos;)
        if (const CPath* run = AsPath(runs.GetNextShape(pos)))
            count += run->Segments().CountShapes();
    return count;
}

// Returns how many shapes went to out. A path with no break and no poly-curve to open gives 0 and
// leaves out untouched, so callers read 0 as "already one run" and keep working with the path
// itself.
int CPath::SplitIntoRuns(CShapeList* out, BOOL explode, BOOL replace, CIntersectParams* params)
{
    if (!out)
        return 0;
    if (explode) {
        // Segments that are made of pieces (poly-curves) give their pieces; the others come as
        // they are.
        std::unique_ptr<CPath> working;
        for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
            CShape* segment = m_segments.GetNextShape(pos);
            if (!segment)
                continue;
            CShapeListD pieces;
            int abortFlag = 0;
            segment->AppendPathSegments(&pieces, params, 1, 0, 0, 0, &abortFlag);
            // A segment that answers with a copy of itself is no piece work.
            if (pieces.CountShapes() == 1 && pieces.GetFirstShape()->IsSameAs(segment, 0))
                pieces.DeleteAll();
            // The working copy is made only at the first segment that yields pieces, so the plain
            // segments before it are copied in now. With a line, a poly-curve of three pieces and
            // another line, the first line is skipped, then copied here, and the working path ends
            // with five segments.
            if (pieces.HasShapes() && !working) {
                working.reset(MakeEmptyLike(FALSE));
                if (!working)
                    return 0;
                for (POSITION before = m_segments.GetHeadPosition(); before;) {
                    CShape* earlier = m_segments.GetNextShape(before);
                    if (earlier == segment)
                        break;
                    if (auto* copy = earlier ? static_cast<CShape*>(earlier->Duplicate()) : nullptr)
                        if (!working->AddSegment(copy, FALSE))
                            delete copy;
                }
            }
            // Without a working copy there is nothing to add to; this segment is picked up by the
            // catch-up loop if a later one opens.
            if (!working)
                continue;
            if (pieces.HasShapes()) {
                while (CShape* piece = pieces.RemoveFirstShape())
                    if (!working->AddSegment(piece, FALSE))
                        delete piece;
            } else if (auto* copy = static_cast<CShape*>(segment->Duplicate())) {
                if (!working->AddSegment(copy, FALSE))
                    delete copy;
            }
        }
        if (working) {
            working->Recalc();
            // Explode is off this time, so the recursion goes one level deep and only looks for
            // breaks among the opened pieces.
            const int n = working->SplitIntoRuns(out, FALSE, FALSE, params);
            // Zero means the opened pieces form one unbroken run. The working path is then itself
            // the result and counts as 1.
            if (n == 0 && out->AddTailSafe(working.get())) {
                working.release();
                return 1;
            }
            return n;
        }
    }
    int count = 0;
    std::unique_ptr<CPath> run;
    const CShape* previous = nullptr;
    // Closes the current run and hands it to out, as its replacement when one is wanted and
    // exists. A run that is missing or has no segments is dropped without being counted, which is
    // what makes an unbroken path return 0.
    auto finishRun = [&]() {
        if (!run || !run->m_segments.HasShapes()) {
            run.reset();
            return;
        }
        run->Recalc();
        if (replace) {
            CTransformParams fresh;
            if (CShape* replacement = run->MakeReplacement(kLayerAny, &fresh)) {
                if (out->AddTailSafe(replacement))
                    ++count;
                else
                    delete replacement;
                run.reset();
                return;
            }
        }
        if (out->AddTailSafe(run.get())) {
            run.release();
            ++count;
        }
        run.reset();
    };
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        if (previous) {
            CDPoint end, start;
            previous->GetEndPoint(&end);
            segment->GetStartPoint(&start);
            // A closed segment breaks the run on both sides even where the points meet, so it ends
            // up in a run of its own.
            const bool brk = start.NotEquals(end) || previous->IsClosed() || segment->IsClosed();
            if (brk) {
                // Nothing is copied until a break is found. With segments 1 and 2 joined and 3
                // apart, the break at 3 copies 1 and 2 into the first run and finishes it; 3 then
                // starts the second, which the call after the loop finishes, giving 2.
                if (!run && count == 0) {
                    // The first break: everything before it is the first run.
                    run.reset(MakeEmptyLike(FALSE));
                    for (POSITION before = m_segments.GetHeadPosition(); run && before;) {
                        CShape* earlier = m_segments.GetNextShape(before);
                        if (earlier == segment)
                            break;
                        if (auto* copy = earlier ? static_cast<CShape*>(earlier->Duplicate()) : nullptr)
                            if (!run->AddSegment(copy, FALSE))
                                delete copy;
                    }
                }
                finishRun();
                run.reset(MakeEmptyLike(FALSE));
            }
        }
        if (run) {
            if (auto* copy = static_cast<CShape*>(segment->Duplicate()))
                if (!run->AddSegment(copy, FALSE))
                    delete copy;
        }
        previous = segment;
    }
    finishRun();
    return count;
}

// ---- board conversions ----------------------------------------------------------------------------

int CPath::ConvertToPath(CShapeList* out, CIntersectParams*, CLayerRules* layers)
{
    if (!CanConvertToPath())
        return -1;
    // CreateCopy is asked for the same variant as in ConvertToPad; the kind is set before the
    // recalculation so that it works on the final kind.
    auto* copy = static_cast<CPath*>(CreateCopy(TRUE));
    if (!copy)
        return 0;
    copy->m_kind = kPathTrackArea;
    copy->SetLayer(m_layer, layers);
    copy->Recalc();
    if (!out || !out->AddTailSafe(copy)) {
        delete copy;
        return 0;
    }
    return 1;
}

namespace {

// A board path copied back as a drawing path on the layer, replaced by a simpler shape when it
// has one.
int AppendDrawingCopy(CPath& source, BOOL keepFill, CShapeList* out, CLayerRules* layers, int layerId)
{
    // CreateCopy's argument has the opposite sense to keepFill, hence the negation.
    auto* copy = static_cast<CPath*>(source.CreateCopy(!keepFill));
    if (!copy)
        return 0;
    // The kind has to change first: ApplyLayerStyle chooses colours by kind, and MakeReplacement
    // answers only for drawing paths.
    copy->SetKind(kPathDrawing);
    // Leaving the copper for the chosen layer is the point of the conversion, so the copy moves
    // across layer kinds, which a plain change of layer refuses.
    copy->SetLayer(layerId, nullptr);
    // The style is looked up through the copy's own layer, so this must follow the change of
    // layer.
    copy->ApplyLayerStyle(layers);
    copy->Recalc();
    CShape* result = copy;
    // The replacement is a separate shape, so the copy is deleted and only one of the two reaches
    // the list.
    if (CShape* replacement = copy->MakeReplacement(kLayerAny, nullptr)) {
        delete copy;
        result = replacement;
    }
    if (!out || !out->AddTailSafe(result)) {
        delete result;
        return 0;
    }
    return 1;
}

} // namespace

int CPath::ConvertToPad(CShapeList* out, CDrawSet*, CLayerRules* layers, int layerId)
{
    if (!CanConvertToPad())
        return -1;
    return AppendDrawingCopy(*this, FALSE, out, layers, layerId);
}

int CPath::ConvertFromBoard(CShapeList* out, CDrawSet*, CLayerRules* layers, int layerId)
{
    if (!CanConvertFromBoard())
        return -1;
    return AppendDrawingCopy(*this, TRUE, out, layers, layerId);
}

int CPath::MakeBoardCopy(CShapeList* out, CLayerRules* layers, int)
{
    // Only tracks and track areas have a board copy; other kinds give 0, not the -1 of the
    // conversions above.
    if (m_kind != kPathTrack && m_kind != kPathTrackArea)
        return 0;
    auto* copy = static_cast<CPath*>(Duplicate());
    if (!copy)
        return 0;
    copy->m_kind = kPathDrawing;
    return HandOverBoardCopy(*this, copy, out, layers);
}

// Returns FALSE and changes nothing when there are no rules, the layer does not use its colour or
// the layer is not found. Pen and brush are edited as local copies and set together at the end.
BOOL CPath::ApplyLayerStyle(CLayerRules* layers)
{
    if (!layers || !layers->UsesColour(m_layer))
        return FALSE;
    const CLayer* layer = layers->FindById(m_layer);
    if (!layer)
        return FALSE;
    CShapePen pen(m_pen);
    CShapeBrush brush;
    brush.CopyFrom(m_brush);
    if (IsOnCopperLayer()) {
        // On copper a track takes its colour from the pen alone and loses any brush, while other
        // kinds become a solid area with pen and brush in the layer's colour.
        if (m_kind == kPathTrack) {
            pen.m_colour = layer->m_colour;
            brush.SetNone();
        } else {
            pen.SetPlainColour(layer->m_colour);
            brush.SetSolidColour(layer->m_colour);
        }
    } else {
        // Off copper only what is already drawn is recoloured, so a path without a pen or fill
        // does not gain one.
        if (!pen.IsNone())
            pen.m_colour = layer->m_colour;
        if (!brush.IsEmpty())
            brush.SetFillColour(layer->m_colour);
    }
    SetPenAndBrushRecalc(pen, brush);
    return TRUE;
}

// Returns a new shape that belongs to the caller, or null when the path has to stay a path. The
// path is not changed, and the first argument is not used.
CShape* CPath::MakeReplacement(int, CTransformParams* params)
{
    if (m_kind != kPathDrawing || m_clipTarget || !m_segments.HasShapes())
        return nullptr;
    // One unfilled segment is the shape itself.
    if (m_segments.CountShapes() == 1 && !HasFill()) {
        const CShape* only = m_segments.GetFirstShape();
        if (only && !only->HasFill())
            return static_cast<CShape*>(only->Duplicate());
    }
    // Unfilled lines and curves drawn with one pen are one poly-curve, which carries the path's
    // fill; a poly-curve of one piece is that piece.
    const CShape* first = m_segments.GetFirstShape();
    if (!first)
        return nullptr;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        const bool joinable = segment && (IsShapeOfClass(segment, kClassLine) || IsShapeOfClass(segment, kCurveClassName) ||
                                          IsShapeOfClass(segment, kClassPolyCurve));
        // One segment with its own fill, a different pen or another class rules out the whole
        // replacement, because a poly-curve has a single pen for all its pieces.
        if (!joinable || segment->HasFill() || segment->GetPen().Differs(first->GetPen()))
            return nullptr;
    }
    // It starts with an empty brush; the path's brush is copied in after the nodes exist and the
    // shape has been recalculated.
    std::unique_ptr<CPolyCurve> poly(new (std::nothrow) CPolyCurve(first->GetPen(), CShapeBrush(), m_layer));
    if (!poly)
        return nullptr;
    poly->SetFillGeometryFlag(GetFillGeometryFlag());
    try {
        for (POSITION pos = m_segments.GetHeadPosition(); pos;)
            poly->AppendShapeOutline(m_segments.GetNextShape(pos));
    } catch (const std::bad_alloc&) {
        return nullptr;   // the path, whole, stays what it is
    }
    if (!poly->HasNodes())
        return nullptr;
    poly->SetLayer(m_layer, nullptr);
    poly->Recalc();
    poly->CopyBrushFrom(m_brush, params);
    if (GetFillGeometry()) {
        std::unique_ptr<CShapeListD> geometry(new (std::nothrow) CShapeListD(kPathFillGeometryBlock));
        if (!geometry)
            return nullptr;
        int failed = 0;
        geometry->CopyFrom(GetFillGeometry(), FALSE, params, &failed);
        // Any geometry the poly-curve already holds goes before the path's copy is set. If the
        // copy was incomplete, the early return lets the smart pointer free the poly-curve.
        poly->DeleteFillGeometry();
        poly->SetFillGeometry(geometry.release());
        if (failed)
            return nullptr;
    }
    // When the poly-curve has a simpler form, that is returned and the poly-curve itself is freed
    // on leaving.
    if (CShape* piece = poly->MakeReplacement(kLayerAny, params))
        return piece;
    return poly.release();
}

// ---- explode --------------------------------------------------------------------------------------

int CPath::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out)
        return -1;
    CExplodeSettings defaults;
    CExplodeSettings& use = settings ? *settings : defaults;
    const bool fully = use.kind == kExplodeFully;
    if (m_kind == kPathTrackArea)
        return -1;
    const bool makesGeometry = m_brush.CanFillShape(this);
    // A fill that cannot be turned into geometry blocks the explode unless the settings let it be
    // removed or separated.
    if (HasFill() && !makesGeometry && !use.removeFills && !use.separateFills)
        return -1;
    // Unless exploding fully, a clip path only loses its clip target and comes out as one drawing
    // path.
    if (m_kind == kPathClip && !fully) {
        auto* copy = static_cast<CPath*>(CreateCopy(FALSE));
        if (!copy)
            return 0;
        copy->m_kind = kPathDrawing;
        copy->m_clipTarget = nullptr;
        copy->Recalc();
        if (!out->AddTailSafe(copy)) {
            delete copy;
            return 0;
        }
        return 1;
    }
    if (!HasFill() || use.separateFills) {
        CShapeListD runs;
        // With explode on, poly-curves are opened first, so even an unbroken path that holds one
        // gives a result here. An unbroken path of plain segments gives 0 and goes on to the steps
        // below.
        const int n = SplitIntoRuns(&runs, TRUE, FALSE, nullptr);
        if (n > 0) {
            int count = 0;
            if (fully) {
                count = runs.Explode(out, &use, params, 1);
                runs.DeleteAll();
                return count;
            }
            while (CShape* run = runs.RemoveFirstShape()) {
                if (out->AddTailSafe(run))
                    ++count;
                else
                    delete run;
            }
            return n;
        }
    }
    if (HasFill() && !makesGeometry && !use.removeFills)
        return -1;
    if (HasFill() && makesGeometry && m_brush.IsComplexFill()) {
        CExplodeSettings geometry = use;
        if (!fully)
            geometry.lineStyles = FALSE;
        return ExplodeFill(out, fully ? 1 : 0, &geometry, nullptr);
    }
    if (!HasPen() && HasFill())
        return 0;
    // All the pieces or none: a piece that cannot be made or listed takes back those before it.
    const POSITION before = out->GetTailPosition();
    // Removes and deletes from the tail back to where the list ended on entry, so shapes the
    // caller already had there stay. An empty list has a null tail, and the loop then stops when
    // the list is empty again.
    auto giveBack = [&]() {
        while (out->GetTailPosition() != before)
            delete static_cast<CShape*>(out->RemoveTail());
        return 0;
    };
    int count = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        auto* piece = static_cast<CShape*>(segment->Duplicate());
        if (!piece)
            return giveBack();
        if (m_kind == kPathTrack) {
            // A track comes apart into one-segment tracks.
            auto* track = new (std::nothrow) CPath(&m_pen, &m_brush, m_layer, kPathTrack);
            if (!track || !track->AddSegment(piece, TRUE)) {
                delete track;
                delete piece;
                return giveBack();
            }
            track->Recalc();
            piece = track;
        } else {
            piece->SetLayer(m_layer, nullptr);
        }
        if (fully && m_kind != kPathTrack) {
            CShapeListD further;
            const int n = piece->Explode(&further, &use, params);
            // A negative answer means the piece cannot be broken down further, so it is listed as
            // it is. Otherwise its parts take its place, even when there are none.
            if (n >= 0) {
                while (CShape* part = further.RemoveFirstShape()) {
                    if (!out->AddTailSafe(part)) {
                        delete part;
                        delete piece;
                        return giveBack();
                    }
                    ++count;
                }
                delete piece;
                continue;
            }
        }
        if (!out->AddTailSafe(piece)) {
            delete piece;
            return giveBack();
        }
        ++count;
    }
    return count;
}
