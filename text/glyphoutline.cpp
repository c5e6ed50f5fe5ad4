/*
 * Turns the native outline buffer of a glyph into nodes in font units, and these into curves or
 * flattened points for drawing. OfFace looks in the face's slot for the code first; on a miss it
 * fetches the buffer, has Read decode it, and keeps the glyph or the failure there. AppendTo then
 * plays the nodes into a curve, through a character's map or without one, and serves the bounds,
 * the pending outlines and the flattening alike. Flattened forms are kept in a short list with the
 * one used last in front, found by key or by the key's number. The glyph's life hangs on a count
 * inside it, which shared pointers and outline slots raise and lower together.
 */
#include "text/glyphoutline.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "foundation/geomconst.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/glyphmap.h"
#include "text/kvmat2.h"
#include "text/textstringids.h"

namespace {

// In font units: how far a contour's last point may lie from its start and still count as closed.
constexpr double kSamePoint = 1e-6;

// Put together byte by byte, lowest first, so the buffer needs no alignment: the bytes 01 02 00 00
// give 513.
DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// Two 16.16 values of the outline buffer, each the unsigned fraction then the integer part.
CDPoint ReadPointFx(const BYTE* p)
{
    CDPoint point;
    // Fraction and integer part, read as one little-endian number, form the 16.16 value: the bytes
    // 00 80 01 00 give 0x00018000, which is 1.5.
    point.SetFromPointFx(static_cast<LONG>(ReadDword(p)), static_cast<LONG>(ReadDword(p + 4)));
    return point;
}

// What the face keeps for a code whose outline could not be had: the message to give again.
class CGlyphFailure : public CGlyphDerived {
public:
    explicit CGlyphFailure(int message) : m_message(message) {}
    // 0 stands for a glyph without contours, which is kept like a failure but gives no message.
    int m_message;
};

} // namespace

int CGlyphOutline::Read(const BYTE* data, DWORD size)
{
    m_nodes.clear();
    m_message = 0;
    DWORD at = 0;
    while (at + kPolygonHeaderSize <= size) {
        const DWORD cb = ReadDword(data + at);
        // A size below the header's would not move the reading on past the contour. Comparing with
        // size - at, rather than adding cb to at, cannot overflow.
        if (cb < kPolygonHeaderSize || cb > size - at)
            break;
        const DWORD type = ReadDword(data + at + 4);
        const DWORD contourEnd = at + cb;
        // A contour of another kind is stepped over by its size and the rest are still read; the
        // message stays, and a later one replaces it.
        if (type != TT_POLYGON_TYPE) {
            m_message = IDS_FONT_NOT_POLYGON;
            at = contourEnd;
            continue;
        }
        const CDPoint start = ReadPointFx(data + at + 8);
        m_nodes.push_back({start, kNodeMoveTo});
        CDPoint last = start;
        DWORD p = at + kPolygonHeaderSize;
        while (p + kPolyCurveHeaderSize <= contourEnd) {
            const WORD curveType = ReadWord(data + p);
            const WORD count = ReadWord(data + p + 2);
            const DWORD bytes = kPolyCurveHeaderSize + DWORD(count) * kPointFxSize;
            // The record must fit in its contour, not just in the buffer, so that points are not
            // taken from the next contour's bytes.
            if (bytes > contourEnd - p)
                break;
            if (curveType == TT_PRIM_LINE || curveType == TT_PRIM_QSPLINE) {
                for (WORD i = 0; i < count; ++i) {
                    const CDPoint point = ReadPointFx(data + p + kPolyCurveHeaderSize + DWORD(i) * kPointFxSize);
                    // A spline record of one point has no control: it is a straight piece.
                    int kind = kNodeLineTo;
                    // In a spline record the last point alone lies on the curve: three points give
                    // two controls and an end.
                    if (curveType == TT_PRIM_QSPLINE && count > 1)
                        kind = i + 1 == count ? kNodeQuadEnd : kNodeQuadControl;
                    m_nodes.push_back({point, kind});
                    last = point;
                }
            } else {
                m_message = IDS_FONT_NOT_LINE_OR_QSPLINE;
            }
            p += bytes;
        }
        // A contour closes implicitly in the buffer, so the line back to its start is added unless
        // the last point is already there.
        if (std::fabs(last.x - start.x) > kSamePoint || std::fabs(last.y - start.y) > kSamePoint)
            m_nodes.push_back({start, kNodeLineTo});
        at = contourEnd;
    }
    return m_message;
}

BOOL CGlyphOutline::AppendTo(CPolyCurve& outline, const CGlyphMap* map) const
{
    for (const Node& node : m_nodes) {
        // The point is mapped in a copy, so the nodes stay in font units for the next character.
        CDPoint point = node.point;
        if (map)
            map->Apply(point);
        // The curve keeps the nodes put in before the failure, so the callers here drop it.
        if (!outline.InsertNodes(point, node.type))
            return FALSE;
    }
    return TRUE;
}

std::shared_ptr<const CGlyphOutline> CGlyphOutline::OfFace(const CFontFace& face, UINT code, int* message)
{
    *message = 0;
    // Without a slot the function works the same, but keeps nothing and asks the face on each
    // call.
    std::shared_ptr<const CGlyphDerived>* slot = face.DerivedGlyph(code);
    if (slot && *slot) {
        // The slot holds either kind of object; what is not a failure is taken for an outline by
        // the static cast below, so nothing else may be stored there.
        if (const auto* failure = dynamic_cast<const CGlyphFailure*>(slot->get())) {
            *message = failure->m_message;
            return nullptr;
        }
        return std::static_pointer_cast<const CGlyphOutline>(*slot);
    }
    auto keep = [slot](std::shared_ptr<const CGlyphDerived> derived) {
        if (slot)
            *slot = std::move(derived);
    };
    auto fail = [&](int id) -> std::shared_ptr<const CGlyphOutline> {
        *message = id;
        keep(std::make_shared<CGlyphFailure>(id));
        return nullptr;
    };
    GLYPHMETRICS gm;
    const CKVMat2 identity;
    // This first call, without a buffer, asks for the size alone; the second one fills a buffer of
    // that size.
    const DWORD size = face.GetGlyphOutline(code, &gm, 0, nullptr, identity.Fixed());
    if (size == GDI_ERROR)
        return fail(IDS_GLYPH_OUTLINE_FAILED);
    // No outline data and no error: the glyph has no contours.
    if (size == 0)
        return fail(0);
    try {
        // The face's holder counts in the glyph as a character's does, so that characters hold
        // it by one pointer.
        auto* made = new CGlyphOutline;
        // Counted before the shared pointer exists, because its deleter gives back one hold.
        // Should making the pointer throw, the deleter runs too, and the count falls from 1 to 0
        // and frees the glyph.
        COutlineSlot::Hold(made);
        const std::shared_ptr<CGlyphOutline> glyph(made, [](CGlyphOutline* held) { COutlineSlot::Release(held); });
        std::vector<BYTE> buffer(size);
        if (face.GetGlyphOutline(code, &gm, size, buffer.data(), identity.Fixed()) == GDI_ERROR)
            return fail(IDS_GLYPH_OUTLINE_FAILED);
        // The message of a contour or record not read stays in the glyph for Message(); the nodes
        // that were read are used all the same.
        glyph->Read(buffer.data(), size);
        CPolyCurve curve;
        if (!glyph->AppendTo(curve, nullptr)) {
            // Nothing is kept: the next character asks again.
            *message = IDS_CANNOT_CREATE_OBJECT;
            return nullptr;
        }
        // The extent is taken after Recalc, once all the nodes are in.
        curve.Recalc();
        glyph->m_bounds = curve.StoredExtent();
        keep(glyph);
        return glyph;
    } catch (const std::bad_alloc&) {
        *message = IDS_GLOBAL_ALLOC_FAILED;
        // Nothing is kept in the slot, so a later call tries again.
        return nullptr;
    }
}

CPolyCurve* CPendingOutline::Make(const CShapeBrush& characterFill) const
{
    // An outline that is not filled gets a default brush in place of the character's fill. The
    // caller owns the curve returned.
    std::unique_ptr<CPolyCurve> outline(
        new (std::nothrow) CPolyCurve(pen, filled ? characterFill : CShapeBrush(), layer));
    if (!outline || !glyph->AppendTo(*outline, &map))
        return nullptr;
    outline->Recalc();
    return outline.release();
}

std::uint64_t CFlatGlyph::Key::Id() const
{
    // A number is never given twice, so a form whose number matches was made for this key; the
    // keys told last are looked up, and a key told again after they are let go gets a new one.
    static std::atomic<std::uint64_t> next{1};
    // The list belongs to the thread and needs no lock; only the counter is shared. It starts at
    // 1, which leaves 0 free for a form without a number.
    static thread_local std::vector<std::pair<Key, std::uint64_t>> told;
    for (const auto& [key, id] : told)
        if (key == *this)
            return id;
    if (told.size() >= 64)
        told.clear();
    const std::uint64_t id = next.fetch_add(1, std::memory_order_relaxed);
    told.emplace_back(*this, id);
    return id;
}

const CFlatGlyph* CGlyphOutline::Flattened(const CGlyphMap& map, const CIntersectValues& tolerances) const
{
    for (auto it = m_flat.begin(); it != m_flat.end(); ++it) {
        if ((*it)->key.Matches(map, tolerances)) {
            // Brings the hit to the front and keeps the order of the others: with A, B, C and a
            // hit on C, the list becomes C, A, B.
            std::rotate(m_flat.begin(), it, it + 1);
            return m_flat.front().get();
        }
    }
    return MakeFlat(CFlatGlyph::Key(map, tolerances), 0, tolerances);
}

const CFlatGlyph* CGlyphOutline::Flattened(const CFlatGlyph::Key& key, std::uint64_t keyId,
                                           const CIntersectValues& tolerances) const
{
    if (!m_flat.empty() && m_flat.front()->keyId == keyId)
        return m_flat.front().get();
    for (auto it = m_flat.begin(); it != m_flat.end(); ++it) {
        if ((*it)->keyId == keyId || (*it)->key == key) {
            (*it)->keyId = keyId;
            std::rotate(m_flat.begin(), it, it + 1);
            return m_flat.front().get();
        }
    }
    return MakeFlat(key, keyId, tolerances);
}

const CFlatGlyph* CGlyphOutline::MakeFlat(const CFlatGlyph::Key& key, std::uint64_t keyId,
                                          const CIntersectValues& tolerances) const
{
    try {
        auto flat = std::make_unique<CFlatGlyph>(CFlatGlyph{key, keyId, {}, {}, {}, false});
        // The outline made as a character at the origin would make it, walked piece by piece as
        // its drawing walks it.
        CPolyCurve curve;
        // The key's map is at the origin, so the points are relative to a character's position.
        if (!AppendTo(curve, &flat->key.map))
            return nullptr;
        curve.Recalc();
        if (curve.IsDegenerate())
            return nullptr;
        flat->extent = curve.StoredExtent();
        flat->closed = curve.IsClosed() != FALSE;
        CIntersectParams params;
        // Only the base part is overwritten; what CIntersectParams adds keeps its initial values.
        static_cast<CIntersectValues&>(params) = tolerances;
        CPolyCurveSegments scratch(curve.GetLayer(), &curve.GetPen());
        CPolyCurveWalk walk(curve, scratch);
        while (CShape* s = walk.Next()) {
            CFlatGlyph::Piece piece;
            piece.first = static_cast<int>(flat->points.size());
            piece.skipped = s->IsDegenerate() != FALSE;
            if (walk.kind == kSegmentLine) {
                const auto* line = static_cast<const CLine*>(s);
                // The start goes in twice, as the piece's start point and as its first step.
                flat->points.push_back(line->Start());
                flat->points.push_back(line->Start());
                flat->points.push_back(line->End());
            } else if (walk.kind == kSegmentQuadratic || walk.kind == kSegmentCubic) {
                const auto* bezier = static_cast<const CCurve*>(s);
                flat->points.push_back(bezier->First());
                if (!piece.skipped)
                    bezier->Flatten(&flat->points, &params);
                piece.stopsWhenFull = true;
            } else {
                return nullptr;
            }
            // A line from A to B stores A, A, B and so has 2 steps; a skipped curve stores its
            // start alone and has 0.
            piece.steps = static_cast<int>(flat->points.size()) - piece.first - 1;
            // Taken only after the piece's points are in, since adding to the vector may move
            // them.
            const auto first = flat->points.begin() + piece.first;
            const auto [left, right] = std::minmax_element(first, flat->points.end(),
                                                           [](const CDPoint& a, const CDPoint& b) { return a.x < b.x; });
            const auto [bottom, top] = std::minmax_element(first, flat->points.end(),
                                                           [](const CDPoint& a, const CDPoint& b) { return a.y < b.y; });
            piece.minX = left->x;
            piece.maxX = right->x;
            piece.minY = bottom->y;
            piece.maxY = top->y;
            flat->pieces.push_back(piece);
        }
        if (walk.Corrupt() || flat->pieces.empty())
            return nullptr;
        const auto& pieces = flat->pieces;
        flat->minX = std::min_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.minX < b.minX; })->minX;
        flat->minY = std::min_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.minY < b.minY; })->minY;
        flat->maxX = std::max_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.maxX < b.maxX; })->maxX;
        flat->maxY = std::max_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.maxY < b.maxY; })->maxY;
        for (const CDPoint& p : flat->points) {
            flat->xs.push_back(p.x);
            flat->ys.push_back(p.y);
        }
        // Two coordinates closer than half the tolerance stay closer than it, and two further
        // than twice it stay further, however a placement within the reach rounds them.
        flat->placedAlike = true;
        for (std::vector<double>* values : {&flat->xs, &flat->ys}) {
            std::sort(values->begin(), values->end());
            values->erase(std::unique(values->begin(), values->end()), values->end());
            // All pairs within reach are tested, not just neighbours: at 0, 0.4 and 0.8 of the
            // tolerance each neighbour is near enough, but the outer two, 0.8 apart, clear the
            // flag. The values being sorted, the inner loop can stop at twice the tolerance.
            for (std::size_t i = 0; i < values->size() && flat->placedAlike; ++i)
                for (std::size_t j = i + 1; j < values->size() && (*values)[j] - (*values)[i] < 2.0 * kGeomTolerance; ++j)
                    if ((*values)[j] - (*values)[i] > 0.5 * kGeomTolerance)
                        flat->placedAlike = false;
        }
        // Places must fit in 16 bits; otherwise the ranks and turns stay empty.
        if (flat->xs.size() <= 0xFFFF && flat->ys.size() <= 0xFFFF) {
            const auto rank = [](const std::vector<double>& values, double v) {
                return static_cast<std::uint16_t>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
            };
            flat->xRanks.reserve(flat->points.size());
            flat->yRanks.reserve(flat->points.size());
            for (const CDPoint& p : flat->points) {
                flat->xRanks.push_back(rank(flat->xs, p.x));
                flat->yRanks.push_back(rank(flat->ys, p.y));
            }
            const auto addTurns = [&](const CFlatGlyph::Piece& piece, const std::vector<std::uint16_t>& ranks,
                                      std::uint32_t* first, std::uint32_t* count) {
                *first = static_cast<std::uint32_t>(flat->turns.size());
                const std::uint16_t* r = ranks.data() + piece.first;
                int rising = 0;
                // The start point, r[0], is left out, so the first comparison is of step 2 with
                // step 1. Steps at places 1, 3, 3, 2, 4 give the turns 3 and 4: equal places do
                // not count, and a turn is the last step before the direction changes.
                for (int i = 2; i <= piece.steps; ++i) {
                    const int way = r[i] > r[i - 1] ? 1 : r[i] < r[i - 1] ? -1 : 0;
                    if (way == 0)
                        continue;
                    if (rising != 0 && way != rising)
                        flat->turns.push_back(static_cast<std::uint32_t>(i - 1));
                    rising = way;
                }
                *count = static_cast<std::uint32_t>(flat->turns.size()) - *first;
            };
            for (CFlatGlyph::Piece& piece : flat->pieces) {
                piece.minRankX = rank(flat->xs, piece.minX);
                piece.maxRankX = rank(flat->xs, piece.maxX);
                piece.minRankY = rank(flat->ys, piece.minY);
                piece.maxRankY = rank(flat->ys, piece.maxY);
                addTurns(piece, flat->xRanks, &piece.firstTurnX, &piece.turnCountX);
                addTurns(piece, flat->yRanks, &piece.firstTurnY, &piece.turnCountY);
            }
        }
        flat->onePixelIsOnePoint = !pieces.front().skipped
                                && std::all_of(pieces.begin(), pieces.end(),
                                               [](const CFlatGlyph::Piece& p) { return p.skipped || p.steps > 0; });
        // The form used longest ago makes room, and pointers handed out for it end here. Callers
        // must not hold one across lookups that may make a new form.
        if (m_flat.size() >= kFlatSizesKept)
            m_flat.pop_back();
        m_flat.insert(m_flat.begin(), std::move(flat));
        return m_flat.front().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFlatGlyph::TinyBody* CFlatGlyph::TinyBodies::Find(std::uint32_t key)
{
    // SlotOf masks with the size less one, which needs a table that is not empty.
    if (m_slots.empty())
        return nullptr;
    // The table's size is a power of two, so the mask wraps the search from the last slot to the
    // first. An empty slot always ends it, as at most half are taken.
    for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        if (m_slots[i].key == key)
            return &m_bodies[m_slots[i].body];
        if (m_slots[i].key == kNoKey)
            return nullptr;
    }
}

CFlatGlyph::TinyBody* CFlatGlyph::TinyBodies::Add(std::uint32_t key)
{
    // A full store is emptied whole, slots included, since they index the bodies.
    if (m_bodies.size() >= kMostKept) {
        m_bodies.clear();
        m_slots.clear();
    }
    // At most half the slots taken, so that a search ends soon at an empty one.
    if (2 * (m_bodies.size() + 1) > m_slots.size()) {
        // The first body makes 64 slots, and the 33rd doubles them to 128, as 66 is more than 64.
        std::vector<Slot> slots(std::max<std::size_t>(64, 2 * m_slots.size()));
        m_slots.swap(slots);
        // After the swap these are the old slots. Each key is placed anew, because its slot
        // depends on the table's size; the body indexes stay valid.
        for (const Slot& s : slots)
            if (s.key != kNoKey)
                for (std::size_t i = SlotOf(s.key);; i = (i + 1) & (m_slots.size() - 1))
                    if (m_slots[i].key == kNoKey) {
                        m_slots[i] = s;
                        break;
                    }
    }
    // The key is not looked for here, so it must be one that Find did not give, and never kNoKey,
    // which marks an empty slot.
    std::size_t i = SlotOf(key);
    while (m_slots[i].key != kNoKey)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = Slot{key, static_cast<std::uint32_t>(m_bodies.size())};
    m_bodies.emplace_back();
    return &m_bodies.back();
}

void COutlineSlot::Hold(const CGlyphOutline* glyph)
{
    __gnu_cxx::__atomic_add_dispatch(&glyph->m_holders, 1);
}

void COutlineSlot::Release(const CGlyphOutline* glyph)
{
    // The call returns the count before the subtraction, so 1 means that this was the last holder.
    if (__gnu_cxx::__exchange_and_add_dispatch(&glyph->m_holders, -1) == 1)
        delete glyph;
}

std::shared_ptr<const CGlyphOutline> COutlineSlot::Shared(const CGlyphOutline* glyph)
{
    // The hold is taken first, as the deleter gives it back even if making the pointer throws.
    // Pointers made apart this way still share the glyph's one count. The glyph must not be null.
    Hold(glyph);
    return std::shared_ptr<const CGlyphOutline>(glyph, [](const CGlyphOutline* held) { Release(held); });
}
