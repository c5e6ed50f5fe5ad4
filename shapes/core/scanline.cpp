/*
 * Turns the raw hits of a line on an outline into ordered entry and exit places and draws or
 * answers from them. ClassifyCrossings is the core: it sorts the hits along the line, merges those
 * that share a place and replaces the hit kinds by labels. MakeHatchSegments, LocatePoint and
 * FindSpanAt run it on the caller's own list, which must therefore hold fresh hits for each call.
 * Positions are compared by one coordinate, x or y, chosen from the line's angle.
 */
#include "shapes/core/scanline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"

namespace {

// Lines from 45 up to 135 degrees go by y, the others by x: on a vertical line x is the same
// everywhere and could not order the hits.
bool SortsAlongX(const CLineEquation& line)
{
    const double angle = line.GetAngle();
    return angle < kQuarterPi || angle >= kThreeQuarterPi;
}

// Takes every node out of the list; they are deleted with the vector unless taken from it.
std::vector<std::unique_ptr<CDPointType>> TakeNodes(CDPointTypeListD& list)
{
    std::vector<std::unique_ptr<CDPointType>> nodes;
    nodes.reserve(static_cast<std::size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        nodes.emplace_back(list.GetNextNode(pos));
    list.RemoveAll();
    return nodes;
}

bool IsTouchA(int kind) { return kind == kHitTouchStartA || kind == kHitTouchStartB; }
bool IsTouchB(int kind) { return kind == kHitTouchEndA || kind == kHitTouchEndB; }

// The flags gathered over the hits of one place.
struct PlaceFlags {
    bool a = false;
    bool b = false;
    bool along = false;
    // Flips with each full crossing, so two crossings at one place cancel out.
    bool crossParity = false;
};

}  // namespace

double CoordinateAlong(const CLineEquation& line, const CDPoint& point)
{
    return SortsAlongX(line) ? point.x : point.y;
}

void SortAlongLine(CDPointTypeListD& list, const CLineEquation& line)
{
    // The nodes are reordered in place: the list keeps owning them and needs no new entries.
    std::vector<CDPointType*> nodes;
    nodes.reserve(static_cast<std::size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        nodes.push_back(list.GetNextNode(pos));
    const bool alongX = SortsAlongX(line);
    std::stable_sort(nodes.begin(), nodes.end(), [alongX](const CDPointType* p, const CDPointType* q) {
        return alongX ? p->x < q->x : p->y < q->y;
    });
    POSITION pos = list.GetHeadPosition();
    for (CDPointType* node : nodes) {
        list.SetAt(pos, node);
        list.GetNext(pos);
    }
}

BOOL ClassifyCrossings(CDPointTypeListD& list, const CLineEquation& line)
{
    if (list.IsEmpty())
        return FALSE;
    SortAlongLine(list, line);
    std::vector<std::unique_ptr<CDPointType>> raw = TakeNodes(list);

    int label = kScanEntry;
    PlaceFlags cur;
    // A run along the line remembers the state in force where it began.
    bool inRun = false;
    int savedLabel = kScanEntry;
    PlaceFlags saved;
    bool started = false;
    CDPoint first;
    CDPoint latest;

    // Writes the place with the label in force before it, then works out the label for the next
    // one. Hits at 0 and 10 that both cross give entry at 0, a switch, and exit at 10.
    auto finishPlace = [&]() {
        CDPoint mid;
        mid.SetMidpoint(first, latest);
        list.AddPoint(mid, label);
        bool crossed = false;
        if (!cur.along) {
            // One touch of each sort at the same place means the outline passes through the line;
            // two of the same sort only touch it.
            crossed = cur.crossParity || (cur.a && cur.b);
        } else if (inRun) {
            // A touch or crossing ends the run. The side has changed if the two ends touch in
            // opposite sorts, such as a at the start and b at the end; with a at both, the state
            // from before the run goes on.
            if (cur.a || cur.b || cur.crossParity) {
                label = savedLabel;
                inRun = false;
                crossed = (cur.b && saved.a) || (cur.a && saved.b) || (cur.crossParity && !saved.crossParity);
            }
        } else {
            // During the run the label is entry, so a span that was open ends where the run begins
            // and may open again where it ends.
            savedLabel = label;
            saved = cur;
            inRun = true;
            label = kScanEntry;
        }
        if (crossed)
            label = label == kScanEntry ? kScanExit : kScanEntry;
        cur = PlaceFlags{};
    };

    for (std::unique_ptr<CDPointType>& node : raw) {
        const CDPoint p = node->GetPoint();
        const int kind = node->type;
        node.reset();
        // Single points say nothing about inside and outside; if the list holds nothing else, the
        // result is empty and FALSE.
        if (kind == kScanSinglePoint)
            continue;
        if (!started) {
            first = latest = p;
            // Measured from the first hit of the place, not the latest, so a row of close hits
            // cannot stretch it without limit.
            started = true;
        } else if (p.Distance(first) >= kGeomTolerance) {
            finishPlace();
            first = latest = p;
        } else {
            latest = p;
        }
        if (IsTouchA(kind))
            cur.a = true;
        else if (IsTouchB(kind))
            cur.b = true;
        else if (kind == kHitAlong)
            cur.along = true;
        else if (kind == kHitCrossing)
            cur.crossParity = !cur.crossParity;
    }
    // The last place still has to be written, but no label follows it, so its flags are not
    // evaluated.
    if (started) {
        CDPoint mid;
        mid.SetMidpoint(first, latest);
        list.AddPoint(mid, label);
    }

    // A place that did not change the label is a touch: the later of two equal labels stands.
    POSITION pos = list.GetHeadPosition();
    POSITION prevPos = nullptr;
    while (pos) {
        const POSITION here = pos;
        CDPointType* node = list.GetNextNode(pos);
        // Afterwards the labels alternate, beginning with an entry. For entry 0, exit 5, exit 10
        // the touch at 5 goes and the span 0 to 10 remains.
        if (prevPos && static_cast<CDPointType*>(list.GetAt(prevPos))->type == node->type) {
            delete list.GetAt(prevPos);
            list.RemoveAt(prevPos);
        }
        prevPos = here;
    }
    return list.IsEmpty() ? FALSE : TRUE;
}

void MakeHatchSegments(CDPointTypeListD& list, CShapeList* out, const CLineEquation& line, int layerId,
                       const CShapeBrush& brush, BOOL backward)
{
    if (!out || !brush.IsHatch())
        return;
    if (!ClassifyCrossings(list, line))
        return;
    CShapePen hatchPen;
    brush.GetFillPen(&hatchPen);
    const CShapeBrush noFill;
    // Since labels alternate, the node before a closing one opens the span. Places 0, 4, 6, 10
    // give 0-4 and 6-10, or backward 10-6 and 4-0.
    const int closing = backward ? kScanEntry : kScanExit;
    const CDPointType* previous = nullptr;
    POSITION pos = backward ? list.GetTailPosition() : list.GetHeadPosition();
    while (pos) {
        const auto* node = static_cast<const CDPointType*>(backward ? static_cast<CObList&>(list).GetPrev(pos) : list.GetNext(pos));
        if (previous && node->type == closing) {
            std::unique_ptr<CShape> segment(
                NewStraightLine(previous->GetPoint(), node->GetPoint(), hatchPen, noFill, layerId));
            if (segment) {
                out->AddShape(segment.get());
                // Given up only after the list has taken the segment; until then the smart pointer
                // would free it.
                segment.release();
            }
        }
        previous = node;
    }
}

// Returns 1 inside, 0 outside and -1 on a place or when no place is left after classifying.
int LocatePoint(CDPointTypeListD& list, const CLineEquation& line, const CDPoint& point)
{
    if (list.IsEmpty())
        return 0;
    if (!ClassifyCrossings(list, line))
        return -1;
    const double v = CoordinateAlong(line, point);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* place = list.GetNextNode(pos);
        const double at = CoordinateAlong(line, place->GetPoint());
        if (std::fabs(at - v) < kGeomTolerance)
            return -1;
        // The first place beyond the point decides: an exit ahead means the point is inside.
        if (at > v)
            return place->type == kScanExit ? 1 : 0;
    }
    return 0;
}

int FindSpanAt(CDPointTypeListD& list, const CLineEquation& line, const CDPoint& point, CDPoint* spanStart,
               CDPoint* spanEnd)
{
    if (list.IsEmpty())
        return 0;
    if (!ClassifyCrossings(list, line))
        return -1;
    const double v = CoordinateAlong(line, point);
    const CDPointType* previous = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* place = list.GetNextNode(pos);
        const double at = CoordinateAlong(line, place->GetPoint());
        const bool atV = std::fabs(at - v) < kGeomTolerance;
        // Unlike LocatePoint, this counts the ends as part of the span. With spans 0-4 and 6-10,
        // the value 4 finds the first, 6 the second, and 5 meets the entry at 6 and returns 0.
        if (place->type == kScanExit && (atV || at > v)) {
            if (previous) {
                if (spanStart)
                    *spanStart = previous->GetPoint();
                if (spanEnd)
                    *spanEnd = place->GetPoint();
                return 1;
            }
            return 0;
        }
        if (place->type == kScanEntry && at > v && !atV)
            return 0;
        previous = place;
    }
    return 0;
}
