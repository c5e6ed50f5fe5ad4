#pragma once
// A glyph's contours in font units, read once from the native outline buffer: the nodes of the
// curve before any character places them, and the bounds of that curve. Kept by the font face
// for each code, so the characters of a text share what their letters have in common.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <ext/atomicity.h>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "platform/base/wintypes.h"
#include "platform/fonts/fontface.h"
#include "text/glyphmap.h"

class CPolyCurve;

// A glyph's outline as drawing walks it at one size and flatness, for a character at the origin:
// each piece of the walk with the point it starts from and the points it steps through. Every
// character of that glyph, size and flatness steps through the same points moved to its place,
// so the outline is neither made nor flattened again for it.
struct CFlatGlyph {
    struct Piece {
        int first = 0;                 // index of the start point; the steps follow it
        int steps = 0;
        bool skipped = false;          // a piece of no length, which puts out nothing
        bool stopsWhenFull = false;    // a curve stops at the first point that no longer fits
        // The bounds of the start point and the steps: a piece that lies within one pixel
        // where it is drawn maps every step onto the first one's pixel.
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
        // The places of those bounds among the glyph's coordinates in order (xs, ys).
        std::uint16_t minRankX = 0, maxRankX = 0, minRankY = 0, maxRankY = 0;
        // Where the steps turn back on each axis (see turns): the first of the piece's turns
        // there and how many.
        std::uint32_t firstTurnX = 0, turnCountX = 0, firstTurnY = 0, turnCountY = 0;
    };
    // What the flattening depends on besides the glyph.
    struct Key {
        CGlyphMap map;
        double absTol, sizeDivisor, minTolerance;
        int relative, curveSwitch, depthLimit;
        Key(const CGlyphMap& m, const CIntersectValues& t)
            : map(m.AtOrigin()), absTol(t.m_absTolA), sizeDivisor(t.m_sizeDivisor), minTolerance(t.m_minTolerance),
              relative(t.m_relative), curveSwitch(t.m_curveSwitch), depthLimit(t.m_depthLimit)
        {
        }
        bool Matches(const CGlyphMap& m, const CIntersectValues& t) const
        {
            return map.SamePlacement(m) && absTol == t.m_absTolA && sizeDivisor == t.m_sizeDivisor
                && minTolerance == t.m_minTolerance && relative == t.m_relative && curveSwitch == t.m_curveSwitch
                && depthLimit == t.m_depthLimit;
        }
        bool operator==(const Key& o) const
        {
            return map.SamePlacement(o.map) && absTol == o.absTol && sizeDivisor == o.sizeDivisor
                && minTolerance == o.minTolerance && relative == o.relative && curveSwitch == o.curveSwitch
                && depthLimit == o.depthLimit;
        }
        // A number that stands for this key and no other: a run of characters of one size tells
        // it once and finds each glyph's form by it, without comparing the whole key again.
        std::uint64_t Id() const;
    };

    Key key;
    // The key's number once a lookup by it has found or made this form; 0 before.
    std::uint64_t keyId = 0;
    std::vector<CDPoint> points;
    std::vector<Piece> pieces;
    CDRect extent;                     // the outline's stored extent
    bool closed = false;
    // The bounds of all the points.
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    // Whether the walk, with every point on one pixel, puts out that pixel alone: it opens a
    // polygon with its first piece, and each piece it walks adds a point, so that the last
    // polygon opened holds one point and those before it, left with one, are dropped.
    bool onePixelIsOnePoint = false;

    // Where the glyph is drawn within two pixels each way, its walk is told by which of its
    // points fall on the second pixel of each axis: the distinct coordinates in order, and how
    // many of them come before that pixel, tell every point's pixel (the mapping of a coordinate
    // never decreases, or never increases, along it).
    std::vector<double> xs{}, ys{};
    // Each point's coordinates by their places in xs and ys; empty where there are too many.
    std::vector<std::uint16_t> xRanks{}, yRanks{};
    // The steps of each piece at which its places on one axis stop rising and fall, or the
    // other way round, by the step's number: between two of them, and from the first step to
    // the first of them and from the last of them to the piece's end, the places never fall
    // or never rise.
    std::vector<std::uint32_t> turns{};
    // Whether the walk's tests of a piece's start against the point before it come out as they
    // do at the origin wherever the glyph is placed within kAlikeReach of it: no two coordinates
    // differ by nearly the tolerance of those tests, so the rounding of a placement cannot
    // turn them.
    bool placedAlike = false;
    static constexpr double kAlikeReach = 1e8;
    // What the walk put out for one way of falling on the pixels: its points from the pixel of
    // the bounds' first corner (none where it draws nothing) and the counts of their polygons,
    // with the pixels they set once told. Small and whole, so that a character reads one.
    struct TinyBody {
        static constexpr int kMostPoints = 24;
        static constexpr int kMostPolygons = 8;
        std::uint16_t pixels = 0;
        std::uint8_t pointCount = 0;
        std::uint8_t polyCount = 0;
        std::int8_t points[2 * kMostPoints] = {};
        std::uint8_t counts[kMostPolygons] = {};
    };
    // The bodies by the way of falling (see TinyKey in the drawing); a paint meets a few hundred
    // for each glyph.
    class TinyBodies {
    public:
        static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;
        TinyBody* Find(std::uint32_t key);
        // A new body for the key, which is not kept yet; the others kept stay where they are
        // until the next Add.
        TinyBody* Add(std::uint32_t key);

    private:
        static constexpr std::size_t kMostKept = 4096;
        struct Slot {
            std::uint32_t key = kNoKey;
            std::uint32_t body = 0;
        };
        std::size_t SlotOf(std::uint32_t key) const { return (key * 0x9E3779B1u >> 8) & (m_slots.size() - 1); }
        std::vector<Slot> m_slots;
        std::vector<TinyBody> m_bodies;
    };
    mutable TinyBodies tinyBodies{};
    // The pixels a pass of outlines sets with a hairline around the glyph where it falls within
    // two pixels each way, by the way of falling and the pen's width: bits row by row from the
    // one above the first corner's pixel (bit 0 its left neighbour), or kStrokeNotKnown.
    static constexpr std::uint16_t kStrokeNotKnown = 0xFFFF;
    mutable std::unordered_map<std::uint32_t, std::uint16_t> strokePixels{};
};

class CGlyphOutline : public CGlyphDerived {
public:
    struct Node {
        CDPoint point;
        int type;
    };

    // The outline of a code, read from the face on first use and kept there. Null with the
    // message when the face gives no outline; null with 0 for a glyph without contours.
    static std::shared_ptr<const CGlyphOutline> OfFace(const CFontFace& face, UINT code, int* message);

    // Reads the contours of a buffer, every record held inside the buffer and inside its
    // contour: a damaged outline ends the reading instead of running past it. The message of a
    // contour or curve record of a kind that is not read, or 0.
    int Read(const BYTE* data, DWORD size);

    // The nodes appended to the curve, each put through the map (as they are without one);
    // FALSE when a node could not be made.
    BOOL AppendTo(CPolyCurve& outline, const CGlyphMap* map) const;

    const std::vector<Node>& Nodes() const { return m_nodes; }
    // What the reading reported; the nodes read before it stay.
    int Message() const { return m_message; }
    // The stored extent of the curve the nodes make in font units.
    const CDRect& Bounds() const { return m_bounds; }

    // The outline under the map (its position aside) flattened with the tolerances, made on first
    // use and kept for the few sizes drawn last; null when the outline does not give a figure of
    // pieces (nothing, or a single point), which only the made outline draws.
    const CFlatGlyph* Flattened(const CGlyphMap& map, const CIntersectValues& tolerances) const;
    // The same for a key told before with its number (CFlatGlyph::Key::Id), the tolerances being
    // those it was made of.
    const CFlatGlyph* Flattened(const CFlatGlyph::Key& key, std::uint64_t keyId,
                                const CIntersectValues& tolerances) const;

private:
    // The form for the key made and kept, the one used last; null as Flattened.
    const CFlatGlyph* MakeFlat(const CFlatGlyph::Key& key, std::uint64_t keyId,
                               const CIntersectValues& tolerances) const;

    // Sizes drawn alternately (a zoom back and forth, texts of a few heights) all stay kept.
    static constexpr std::size_t kFlatSizesKept = 8;

    std::vector<Node> m_nodes;
    // The glyph's flattened forms, the one used last first. The face is used on the interface
    // thread only.
    mutable std::vector<std::unique_ptr<CFlatGlyph>> m_flat;
    int m_message = 0;
    CDRect m_bounds;
    // The holders of the glyph: the face's shared pointer, made in OfFace, and every character's
    // outline slot. The last to let go deletes it.
    friend class COutlineSlot;
    mutable _Atomic_word m_holders = 0;
};

// A character's outline not made yet: the glyph with the map, pen and layer it is to be made
// with, as they were when the character was laid out. Whether it is filled is kept here; the
// fill itself is the character's, which every change of fill makes the outline before.
struct CPendingOutline {
    std::shared_ptr<const CGlyphOutline> glyph;
    CGlyphMap map;
    CShapePen pen;
    bool filled;
    int layer;

    // The outline as the layout would have made it at once, filled with the character's fill
    // when it is filled; null when it cannot be made.
    CPolyCurve* Make(const CShapeBrush& characterFill) const;
};
