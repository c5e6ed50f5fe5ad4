// Explode of texts: a text comes apart into the shapes its characters are drawn with, which
// then no longer follow the font. On the board sides a character's outline becomes a track
// area, so that the copper keeps the glyph's inside filled; vector-font glyphs are strokes
// with no inside to keep, and stay texts there.
#include <memory>
#include <new>

#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "text/char.h"
#include "text/text.h"

namespace {

bool OnBoardSide(int layer) { return layer == kLayerSolderSide || layer == kLayerComponentSide; }

// What one outline (a character's, or a text's combined one) explodes into: the count of new
// shapes in out, or -1 when it must stay whole.
int ExplodeOutline(const CShape& outline, BOOL vectorFont, int layer, CShapeList* out, CExplodeSettings* settings,
                   CTransformParams* params)
{
    if (OnBoardSide(layer)) {
        if (vectorFont)
            return -1;
        auto area = std::unique_ptr<CPath>(new (std::nothrow) CPath(layer, kPathTrackArea));
        if (!area)
            return 0;
        int abortFlag = 0;
        const_cast<CShape&>(outline).AppendPathSegments(&area->Segments(), nullptr, 1, 0, 0, 0, &abortFlag);
        area->Recalc();
        if (settings && settings->layers)
            area->ApplyLayerStyle(settings->layers);
        out->AddShape(area.release());
        return 1;
    }
    std::unique_ptr<CShape> copy(static_cast<CShape*>(outline.Duplicate()));
    if (!copy)
        return 0;
    if (settings && settings->kind == kExplodeFully) {
        const int made = copy->Explode(out, settings, params);
        if (made != -1)
            return made;
    }
    out->AddShape(copy.release());
    return 1;
}

} // namespace

int CChar::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out || !Outline())
        return 0;
    return ExplodeOutline(*Outline(), Style().m_ownFont, m_layer, out, settings, params);
}

int CText::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out)
        return 0;
    if (m_combined)
        return GetCombinedShape()
            ? ExplodeOutline(*GetCombinedShape(), m_style.Style().m_ownFont, m_layer, out, settings, params)
            : 0;
    // A character that cannot come apart keeps the whole text together: losing it, or
    // leaving it as a character outside any text, would both damage the drawing.
    CShapeList made;
    int total = 0;
    for (CChar* c : CharacterVector()) {
        const int one = c->Explode(&made, settings, params);
        if (one == -1) {
            made.DeleteAll();
            return -1;
        }
        total += one;
    }
    for (POSITION pos = made.GetHeadPosition(); pos;)
        out->AddShape(made.GetNextShape(pos));
    made.RemoveAll();
    return total;
}
