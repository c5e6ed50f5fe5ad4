#pragma once
// A glyph's contours in font units, read once from the native outline buffer: the nodes of the
// curve before any character places them, and the bounds of that curve. Kept by the font face
// for each code, so the characters of a text share what their letters have in common.
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "platform/base/wintypes.h"
#include "platform/fonts/fontface.h"
#include "text/glyphmap.h"

class CPolyCurve;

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

private:
    std::vector<Node> m_nodes;
    int m_message = 0;
    CDRect m_bounds;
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
