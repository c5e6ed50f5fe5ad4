// The final forms of traced outlines: the centre line of a thin closed outline, found by scanning
// it in unit steps both ways, and the poly-curve a traced polyline becomes, with optional curves,
// smoothing, node reduction and curve fitting.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "shapes/compound/path.h"
#include "shapes/core/pointchain.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

namespace {

// The most unit scan lines one pass of the centre-line search makes.
constexpr double kMaxScanLines = 100000.0;
constexpr double kPercent = 100.0;
constexpr double kFitNodesPerPercent = 200.0;

struct Span {
    double from;
    double to;
};

// The stretches of a scan line inside the path (even-odd), as positions along the line's axis.
std::vector<Span> InsideSpans(CPath& path, const CDPoint& a, const CDPoint& b, bool horizontal)
{
    CLine scan(a, b, nullptr, nullptr, path.GetLayer());
    CDPointTypeListD crossings;
    CIntersectParams params;
    path.IntersectWithShape(&scan, &crossings, &params);
    std::vector<double> at;
    for (POSITION pos = crossings.GetHeadPosition(); pos;)
        if (const CDPointType* p = crossings.GetNextNode(pos))
            at.push_back(horizontal ? p->x : p->y);
    crossings.DeleteAll();
    std::sort(at.begin(), at.end());
    // A crossing at a join is reported by both segments.
    at.erase(std::unique(at.begin(), at.end(), [](double u, double v) { return std::abs(u - v) <= 1e-6; }), at.end());
    std::vector<Span> spans;
    for (size_t i = 0; i + 1 < at.size(); i += 2)
        spans.push_back({at[i], at[i + 1]});
    return spans;
}

std::optional<Span> SpanAround(const std::vector<Span>& spans, double position)
{
    for (const Span& s : spans)
        if (position >= s.from && position <= s.to)
            return s;
    return std::nullopt;
}

} // namespace

CPolyCurve* CPath::ExtractCentreLine(const CTraceCurveSettings&, int* error, int abortMode, int* abortFlag)
{
    if (abortMode && *abortFlag)
        return nullptr;
    *abortFlag = 0;
    if (*error || !m_segments.HasShapes())
        return nullptr;
    CShapeBrush none;
    none.SetNone();
    std::unique_ptr<CPolyCurve> curve(new (std::nothrow) CPolyCurve(m_pen, none, m_layer));
    if (!curve) {
        *error = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }
    const CDRect e = m_storedExtent;
    // Traced outlines are measured in pixels; an outline far larger than any picture is no
    // traced outline, and scanning it would not end in reasonable time.
    if (!(e.right - e.left <= kMaxScanLines) || !(e.top - e.bottom <= kMaxScanLines))
        return nullptr;
    std::vector<CDPoint> nodes;
    double widthSum = 0.0;
    int widthCount = 0;
    // One pass scans along x (rows) and checks across in y; the other the other way round.
    for (const bool rows : {true, false}) {
        const double low = rows ? e.bottom : e.left;
        const double high = rows ? e.top : e.right;
        const double acrossLow = (rows ? e.left : e.bottom) - 1.0;
        const double acrossHigh = (rows ? e.right : e.top) + 1.0;
        for (double v = low + 0.5; v <= high - 0.5 && !*abortFlag; v += 1.0) {
            const CDPoint a = rows ? CDPoint(acrossLow, v) : CDPoint(v, acrossLow);
            const CDPoint b = rows ? CDPoint(acrossHigh, v) : CDPoint(v, acrossHigh);
            for (const Span& span : InsideSpans(*this, a, b, rows)) {
                const double length = span.to - span.from;
                const double middle = (span.from + span.to) / 2.0;
                const double crossAt = std::floor(middle) + 0.5;
                const CDPoint c = rows ? CDPoint(crossAt, e.bottom - 1.0) : CDPoint(e.left - 1.0, crossAt);
                const CDPoint d = rows ? CDPoint(crossAt, e.top + 1.0) : CDPoint(e.right + 1.0, crossAt);
                const std::optional<Span> across = SpanAround(InsideSpans(*this, c, d, !rows), v);
                if (!across)
                    continue;
                const double crossLength = across->to - across->from;
                const double margin = crossLength - length < 2.0 ? 1.0 : 0.5;
                const double reach = length / 2.0 - margin;
                if (crossLength >= length && v - across->from > reach && across->to - v > reach) {
                    nodes.push_back(rows ? CDPoint(middle, v) : CDPoint(v, middle));
                    widthSum += length;
                    ++widthCount;
                }
            }
            PollAbort(abortMode, abortFlag);
        }
    }
    if (*abortFlag || nodes.empty())
        return nullptr;
    const double width = widthCount ? widthSum / widthCount : 0.0;
    if (nodes.size() == 1) {
        if (!curve->InsertNodes(nodes[0], kNodeMoveTo) || !curve->InsertNodes(nodes[0], kNodeLineTo)) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            return nullptr;
        }
    } else {
        for (const CDPoint& node : nodes)
            if (!curve->InsertNodes(node, kNodeLineTo)) {
                *error = IDS_CANNOT_CREATE_OBJECT;
                return nullptr;
            }
        // Two arms of a thin U lie closer than the join distance across its gap: only links
        // that stay inside the outline make the centre line.
        ChainPoints(curve->Nodes(), this, 2.0 * width, abortMode, abortFlag);
        if (*abortFlag)
            return nullptr;
    }
    curve->Recalc();
    return curve.release();
}

CShape* CPath::ConvertToTracedCurve(const CTraceCurveSettings& settings, int* error, int abortMode, int* abortFlag)
{
    if (abortMode && *abortFlag)
        return nullptr;
    *abortFlag = 0;
    if (*error || !m_segments.HasShapes())
        return nullptr;
    std::unique_ptr<CPolyCurve> curve(new (std::nothrow) CPolyCurve(m_pen, m_brush, m_layer));
    if (!curve) {
        *error = IDS_CANNOT_CREATE_OBJECT;
        return nullptr;
    }
    const bool cubic = settings.curves && !settings.smoothing;
    bool first = true;
    CDPoint previousEnd;
    for (CShape* segment : SegmentPointers()) {
        auto* line = dynamic_cast<CLine*>(segment);
        if (!line)
            continue;
        CDPoint s, e;
        line->GetStartPoint(&s);
        line->GetEndPoint(&e);
        bool added = true;
        if (first || s.NotEquals(previousEnd))
            added = curve->InsertNodes(s, kNodeMoveTo);
        if (cubic) {
            added = added && curve->InsertNodes(CDPoint((2 * s.x + e.x) / 3, (2 * s.y + e.y) / 3), kNodeCubicControl) &&
                    curve->InsertNodes(CDPoint((s.x + 2 * e.x) / 3, (s.y + 2 * e.y) / 3), kNodeCubicControl) &&
                    curve->InsertNodes(e, kNodeCubicEnd);
        } else {
            added = added && curve->InsertNodes(e, kNodeLineTo);
        }
        if (!added) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            return nullptr;
        }
        first = false;
        previousEnd = e;
        PollAbort(abortMode, abortFlag);
        if (*abortFlag) {
            curve->Recalc();
            return curve.release();
        }
    }
    curve->Recalc();
    if (settings.smoothing) {
        CIntersectParams fresh;
        curve->BuildFromShape(1, 0, &fresh, 1);
    }
    if (settings.nodeReduction) {
        const double p = settings.percentage;
        double d = 2.0 * p / 100.0;
        double firstTolerance = 4.0 * p / 100.0 + 1e-6;
        if (settings.fine) {
            d = (p / 100.0) * (p / 100.0) * 1.5;
            firstTolerance = d + 1e-6;
        }
        CIntersectParams tolerances;
        tolerances.m_tolerance = firstTolerance;
        tolerances.m_absTolA = tolerances.m_absTolB = d + 0.002;
        BOOL failed = FALSE;
        curve->MergeSegments(0, &tolerances, abortMode, abortFlag, &failed);
        if (failed) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            return nullptr;
        }
    }
    if (*error == 0 && settings.fitting && (settings.curves || settings.smoothing)) {
        // The fitting percentage is both how far off a node may lie, in hundredths of a unit
        // (a traced pixel), and, two hundred times over, how many nodes one piece may replace.
        CIntersectParams limits;
        limits.m_tolerance = settings.fittingPercentage / kPercent;
        limits.m_iterationLimit = static_cast<int>(kFitNodesPerPercent * settings.fittingPercentage);
        if (CShape* fitted = curve->FitCurvesToNodes(&limits))
            return fitted;
    }
    return curve.release();
}
