#include "shapes/compound/contour_offset.h"

#include <algorithm>

#include "foundation/kvobject.h"
#include "shapes/compound/contourconst.h"

namespace contour {

namespace {

Pt RightNormal(Pt dir) { return {dir.y, -dir.x}; }

// The lines through a and b with the directions da and db meet at *q; false when parallel.
bool MeetLines(Pt a, Pt da, Pt b, Pt db, Pt* q)
{
    const double den = Cross(da, db);
    if (std::fabs(den) < 1e-12)
        return false;
    *q = a + da * (Cross(b - a, db) / den);
    return true;
}

struct Joiner {
    const std::vector<Elem>& source;
    const OffsetJob& job;
    double eps;

    void Line(Pt a, Pt b, int src, std::vector<Elem>* out) const
    {
        if (Near(a, b, eps))
            return;
        Elem e = MakeLine(a, b);
        e.src = src;
        out->push_back(e);
    }

    // The corner piece where the offsets part: an arc about the vertex, or the square corner's
    // lines; the sweep of the arc is the turn of the source there.
    void Outer(Pt v, Pt ep, Pt sc, Pt t1, Pt t2, int src, bool rounded, std::vector<Elem>* out) const
    {
        if (job.cornerStyle != 0 && job.cornerStyle != 1)
            return;
        Elem arc = MakeArcTo(v, ep, sc, true);
        arc.src = src;
        if (job.cornerStyle == 0 || rounded) {
            out->push_back(arc);
            return;
        }
        const double sweep = std::fabs(arc.sw);
        Pt q;
        if (sweep < kContourMitreSweepLimit && MeetLines(ep, t1, sc, t2, &q)) {
            Line(ep, q, src, out);
            Line(q, sc, src, out);
            return;
        }
        const Pt m = PointAt(arc, 0.5);
        const Pt tm = DirAt(arc, 0.5);
        Pt q1, q2;
        if (!MeetLines(ep, t1, m, tm, &q1) || !MeetLines(sc, t2, m, tm, &q2)) {
            out->push_back(arc);
            return;
        }
        Line(ep, q1, src, out);
        Line(q1, q2, src, out);
        Line(q2, sc, src, out);
    }

    // Joins the pieces that end at ep (last of *before) and start at sc (first of *after) around
    // the source vertex v; the join pieces go to *between.
    void Join(std::vector<Elem>* before, std::vector<Elem>* after, int prevSrc, int nextSrc, bool failedPrev,
              bool failedNext, std::vector<Elem>* between) const
    {
        Elem& p = before->back();
        Elem& c = after->front();
        const Pt v = source[static_cast<std::size_t>(nextSrc)].a;
        const Pt t1 = EndDir(source[static_cast<std::size_t>(prevSrc)]);
        const Pt t2 = StartDir(source[static_cast<std::size_t>(nextSrc)]);
        const double turn = std::atan2(Cross(t1, t2), Dot(t1, t2));
        if (Near(p.b, c.a, eps)) {
            c.a = p.b;
            return;
        }
        if (failedPrev || failedNext) {
            // A segment without an offset: the raw contour runs through the source itself, which
            // the clean-up then takes away again.
            Line(p.b, v, prevSrc, between);
            Line(v, c.a, nextSrc, between);
            return;
        }
        const bool curves = p.curved && c.curved;
        if (std::fabs(turn) <= kContourStraightTurn || (curves && turn > 0.0 && turn < kContourCurvedStraightTurn)) {
            const std::size_t before = between->size();
            Line(p.b, c.a, prevSrc, between);
            if (curves && between->size() > before)
                between->back().curved = true;
            return;
        }
        if (turn > 0.0 || std::fabs(turn) > kPiExact - kContourStraightTurn) {
            const bool reversal = std::fabs(turn) > kPiExact - kContourStraightTurn;
            Outer(v, p.b, c.a, t1, t2, prevSrc, curves && !reversal && turn < kContourCurvedRoundTurn, between);
            return;
        }
        // The offsets overlap: the clean-up sorts them out when the raw contour passes through the
        // vertex; without it they are cut where they cross, or left apart.
        if (job.cleanup) {
            Line(p.b, v, prevSrc, between);
            Line(v, c.a, nextSrc, between);
            return;
        }
        std::vector<Hit> hits;
        Intersect(p, c, &hits, eps);
        if (hits.empty())
            return;
        const Hit* best = &hits.front();
        for (const Hit& h : hits)
            if ((1.0 - h.t1) + h.t2 < (1.0 - best->t1) + best->t2)
                best = &h;
        const Hit h = *best;
        p = Piece(p, 0.0, h.t1, nullptr, &h.p);
        c = Piece(c, h.t2, 1.0, &h.p, nullptr);
    }
};

bool PollStop(void* data)
{
    auto* job = static_cast<const OffsetJob*>(data);
    if (!job->abortFlag)
        return false;
    PollAbort(job->abortMode, job->abortFlag);
    return *job->abortFlag != 0;
}

} // namespace

bool OffsetElem(const Elem& e, double d, std::vector<Elem>* out)
{
    Elem o;
    if (!OffsetRight(e, d, &o))
        return false;
    o.src = e.src;
    out->push_back(o);
    return true;
}

double ChainArea(const std::vector<Elem>& chain)
{
    double area = 0.0;
    for (const Elem& e : chain)
        area += AreaTerm(e);
    return area;
}

bool OffsetRuns(const std::vector<Elem>& source, std::vector<Run>& runs, const OffsetJob& job, OffsetResult* result)
{
    double scale = 1.0;
    for (const Elem& e : source)
        scale = std::max({scale, std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
    scale += job.distance;
    const double eps = std::max(kContourRelativeEps * scale, 1e-12);
    const Joiner joiner{source, job, eps};

    // The raw contour of every run: the pieces in order with their join pieces between.
    std::vector<Elem> raw;
    std::vector<std::vector<Elem>> rawRuns;
    for (Run& run : runs) {
        std::vector<Elem> chain;
        const std::size_t n = run.segs.size();
        std::size_t firstUsed = n;
        std::size_t prev = n;
        for (std::size_t k = 0; k < n; ++k) {
            SegOffset& seg = run.segs[k];
            if (seg.off.empty())
                continue;
            for (Elem& e : seg.off)
                if (e.src < 0)
                    e.src = seg.first;
            if (prev == n) {
                firstUsed = k;
            } else {
                std::vector<Elem> between;
                std::vector<Elem> tail{chain.back()};
                joiner.Join(&tail, &seg.off, run.segs[prev].last, seg.first, false, false, &between);
                chain.back() = tail.back();
                chain.insert(chain.end(), between.begin(), between.end());
            }
            chain.insert(chain.end(), seg.off.begin(), seg.off.end());
            prev = k;
        }
        if (chain.empty())
            continue;
        if (run.closed && firstUsed != prev) {
            std::vector<Elem> between;
            std::vector<Elem> tail{chain.back()};
            std::vector<Elem> head{chain.front()};
            joiner.Join(&tail, &head, run.segs[prev].last, run.segs[firstUsed].first, false, false, &between);
            chain.back() = tail.back();
            chain.front() = head.front();
            chain.insert(chain.end(), between.begin(), between.end());
        }
        if (job.abortFlag && PollStop(const_cast<OffsetJob*>(&job)))
            return false;
        rawRuns.push_back(std::move(chain));
    }

    if (!job.cleanup) {
        for (std::size_t i = 0; i < rawRuns.size(); ++i) {
            auto& chain = rawRuns[i];
            const bool closed = runs[i].closed && Near(chain.back().b, chain.front().a, 1e-6);
            (closed ? result->loops : result->open).push_back(std::move(chain));
        }
        return true;
    }

    // Straight pieces that lie wholly nearer the source than the distance cannot be part of the
    // contour, nor do they cut it where it is: they go before the crossings are searched.
    const Field field(source);
    const double nearLimit = job.distance - job.tolerance;
    for (auto& chain : rawRuns)
        for (const Elem& e : chain)
            if (e.arc || !field.IsSegmentNearer(e.a, e.b, nearLimit))
                raw.push_back(e);
    std::vector<Elem> pieces;
    if (!SplitAll(raw, &pieces, eps, nullptr, job.abortFlag ? PollStop : nullptr, const_cast<OffsetJob*>(&job)))
        return false;

    // What lies at the distance from the whole source, on the same side of it as the right of the
    // element it was made from, is the contour.
    std::vector<int> rightWinding(source.size(), 0);
    std::vector<char> rightKnown(source.size(), 0);
    const double probe = std::max(std::min(job.distance * 1e-2, 1e-3), 1e2 * eps);
    std::vector<Elem> kept;
    kept.reserve(pieces.size());
    for (const Elem& e : pieces) {
        const Pt mid = PointAt(e, 0.5);
        if (field.IsNearer(mid, nearLimit))
            continue;
        if (job.sideTest && e.src >= 0) {
            const auto s = static_cast<std::size_t>(e.src);
            if (!rightKnown[s]) {
                const Elem& se = source[s];
                rightWinding[s] = field.Winding(PointAt(se, 0.5) + RightNormal(DirAt(se, 0.5)) * probe);
                rightKnown[s] = 1;
            }
            if (field.Winding(mid) != rightWinding[s])
                continue;
        }
        kept.push_back(e);
    }
    if (job.abortFlag && PollStop(const_cast<OffsetJob*>(&job)))
        return false;
    // The clean-up leaves no dangling piece, whatever the corners: pieces that do not close into
    // a loop are not part of a closed contour.
    Chain(kept, std::max(eps * 10.0, 1e-9), false, &result->loops, &result->open);
    // A loop that the point tolerance cannot tell from a point is a fragment left where a feature
    // of the source vanished (the tip of a tooth worn to nothing), not a contour.
    std::erase_if(result->loops, [](const std::vector<Elem>& loop) {
        Box box = BoxOf(loop.front());
        for (const Elem& e : loop) {
            const Box b = BoxOf(e);
            box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        }
        return box.x1 - box.x0 <= kContourPointTolerance && box.y1 - box.y0 <= kContourPointTolerance;
    });
    return true;
}

} // namespace contour
