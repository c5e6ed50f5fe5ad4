// Drawing groups: a plain group draws its members; a masked object draws its members through a
// clip region made from the mask (the area inside it, or a frame around the members less the
// area inside it), or its pieces when the context asks for pieces. Also the containment test,
// which for a masked object holds only where the member shows.
#include <cmath>
#include <memory>

#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/region.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/kvregion.h"
#include "shapes/core/locate.h"
#include "shapes/curves/polycurve.h"

namespace {

// The two special passes a masked object answers: the first draws it clipped, the second
// unclipped; both then draw the mask path itself.
constexpr int kMaskPassClipped = 1;
constexpr int kMaskPassUnclipped = 2;
// The context's piece-drawing mode (kClippedPiecesOption): 0 draws the members through the
// mask, 1 and 2 the visible pieces with the clip-path mode 2 or 1.
constexpr int kClipPathModeHidden = 1;
constexpr int kClipPathModeClipping = 2;
constexpr int kPieceModeClip = 0;
constexpr int kPieceModeFirst = 1;
constexpr int kPieceModeSecond = 2;

// What a masked object's draw changes in the context, put back however the draw ends.
class SavedDrawState {
public:
    explicit SavedDrawState(CDrawParams& ctx)
        : m_ctx(ctx), m_clip(ctx.m_clip), m_clipGroup(ctx.m_clipGroup), m_forced(ctx.m_forcedColourMode),
          m_override(ctx.m_overrideColour), m_drawMode(ctx.m_drawMode), m_subMode(ctx.m_clipPathMode),
          m_colourMode(ctx.m_colourMode), m_colour(ctx.m_colourInForce)
    {
    }
    ~SavedDrawState()
    {
        m_ctx.m_clip = m_clip;
        m_ctx.m_clipGroup = m_clipGroup;
        m_ctx.m_forcedColourMode = m_forced;
        m_ctx.m_overrideColour = m_override;
        m_ctx.m_drawMode = m_drawMode;
        m_ctx.m_clipPathMode = m_subMode;
        m_ctx.m_colourMode = m_colourMode;
        m_ctx.m_colourInForce = m_colour;
    }
    SavedDrawState(const SavedDrawState&) = delete;
    SavedDrawState& operator=(const SavedDrawState&) = delete;
    int ClipWasActive() const { return m_clip; }

private:
    CDrawParams& m_ctx;
    int m_clip, m_clipGroup, m_forced;
    COLORREF m_override;
    int m_drawMode, m_subMode, m_colourMode;
    COLORREF m_colour;
};

} // namespace

// ---- culling ----------------------------------------------------------------------------------------

BOOL CGroup::MeetsUpdate(const CDrawParams& ctx) const
{
    if (!m_mask || ctx.m_drawMode == kDrawNormal)
        return ctx.MeetsUpdateRect(m_displayExtent);
    if (ctx.m_drawMode == kMaskPassClipped)
        return ctx.MeetsUpdateRect(m_displayExtent) || ctx.MeetsUpdateRect(m_mask->StoredExtent());
    if (ctx.m_drawMode == kMaskPassUnclipped) {
        CDRect members;
        m_members.UnionDisplayRects(&members);
        return ctx.MeetsUpdateRect(members) || ctx.MeetsUpdateRect(m_mask->StoredExtent());
    }
    return TRUE;
}

// ---- drawing ----------------------------------------------------------------------------------------

int CGroup::Draw(CDrawParams* ctx)
{
    if (!ctx || ctx->IsAborted())
        return 0;
    ctx->EnsureGraphics();
    if (!MeetsUpdate(*ctx))
        return 0;
    int fileGroup = 0;
    {
        SavedDrawState saved(*ctx);
        ctx->m_clipGroup = 1;
        if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType)
            fileGroup = ctx->m_pFileType->BeginGroup(this, ctx);
        if (!m_mask)
            m_members.Draw(ctx);
        else
            DrawMasked(ctx, saved.ClipWasActive() != 0);
    }
    // The mask is a guide for the eye on the screen: paper, pictures and machines get only what
    // shows through it (a print's or a machine's pass of fills is draw mode 1 as well).
    if (m_mask && ctx->m_outputMode == kOutputScreen &&
        (ctx->m_drawMode == kMaskPassClipped || ctx->m_drawMode == kMaskPassUnclipped)) {
        // The mask shows with the plain default pen, whatever the pass asks of the members.
        const int keptMode = ctx->m_drawMode;
        ctx->m_drawMode = kDrawNormal;
        m_mask->Draw(ctx);
        ctx->m_drawMode = keptMode;
    }
    if (fileGroup && ctx->m_pFileType)
        ctx->m_pFileType->EndGroup(this, ctx);
    return 1;
}

int CGroup::DrawWithAttributes(CDrawParams* ctx) { return Draw(ctx); }

void CGroup::DrawMasked(CDrawParams* ctx, bool clipWasActive)
{
    PreparePatternFill(ctx);
    if (ctx->m_drawMode == kMaskPassUnclipped) {
        ctx->m_drawMode = kDrawNormal;
        ctx->m_forcedColourMode = 0;
        ctx->GetLayerMode();
        m_members.Draw(ctx);
        return;
    }
    if (ctx->m_drawMode == kMaskPassClipped) {
        ctx->m_drawMode = kDrawNormal;
        ctx->GetLayerMode();
    }
    // What is drawn: the members, or the visible pieces when the context asks for them.
    const CShapeList* drawn = &m_members;
    const int pieceMode = ctx->m_options[kClippedPiecesOption];
    if (pieceMode == kPieceModeFirst || pieceMode == kPieceModeSecond) {
        ctx->m_clipPathMode = pieceMode == kPieceModeFirst ? kClipPathModeClipping : kClipPathModeHidden;
        // An object whose pieces are not cut yet (its extents kept from a drag) shows its
        // members through the region instead: the same picture.
        if (m_maskPieces)
            drawn = m_maskPieces;
    } else if (pieceMode != kPieceModeClip) {
        return;
    }
    // The pieces go through the region as well: a kind that cannot cut itself yet leaves a
    // crossing member whole among them, and on screen only its visible part may show.
    CKVRgn region;
    if (!BuildMaskRegion(&region, ctx)) {
        // Without a region the members still show, unclipped, rather than not at all.
        drawn->Draw(ctx);
        return;
    }
    if (ctx->m_gdiPlus && ctx->m_pGraphics && region.GetPath()) {
        Gdiplus::Region outer;
        ctx->m_pGraphics->GetClip(&outer);
        ctx->m_pGraphics->SetClip(region.GetPath(),
                                  clipWasActive ? Gdiplus::CombineModeIntersect : Gdiplus::CombineModeReplace);
        ctx->m_clip = 1;
        drawn->Draw(ctx);
        if (clipWasActive)
            ctx->m_pGraphics->SetClip(&outer);
        else
            ctx->m_pGraphics->ResetClip();
        return;
    }
    if (!ctx->m_pDC || !region.GetRegion()) {
        drawn->Draw(ctx);
        return;
    }
    // The members draw in a copy of the context that carries this region on top of the ones
    // in force, so a masked object nested in this one intersects its region with this one.
    CDrawParams inner(*ctx);
    auto held = std::make_unique<CRgn>();
    held->CreateRectRgn(0, 0, 0, 0);
    held->CopyRgn(region.GetRegion());
    ctx->m_pDC->SelectClipRgn(held.get(), clipWasActive ? RGN_AND : RGN_COPY);
    inner.AddClipRegion(std::move(held));
    drawn->Draw(&inner);
    ctx->m_pDC->SelectClipRgn(nullptr);
    for (int i = 0; clipWasActive && i < ctx->ClipRegionCount(); ++i)
        ctx->m_pDC->SelectClipRgn(ctx->ClipRegion(i), RGN_AND);
    ctx->CopyState(inner);
}

BOOL CGroup::BuildMaskRegion(CKVRgn* region, CDrawParams* ctx) const
{
    if (m_maskSense == kMaskOutside)
        return m_mask->GetRegion(region, ctx);
    // "Mask inside": a frame a little wider than the members with the mask as its hole.
    std::unique_ptr<CPath> framed(AsPath(m_mask->CreateCopy(TRUE)));
    auto frame = std::make_unique<CPolyCurve>();
    if (!framed || !frame)
        return FALSE;
    CDRect around;
    m_members.UnionDisplayRects(&around);
    around.Inflate(kMaskInsideMargin * std::fabs(ctx->PixelWorldX()), kMaskInsideMargin * std::fabs(ctx->PixelWorldY()));
    frame->SetRect(around);
    if (!framed->AddSegment(frame.get(), TRUE))
        return FALSE;
    frame.release();
    framed->Recalc();
    return framed->GetRegion(region, ctx);
}

int CGroup::DrawForDrag(CDrawParams* ctx, CShapeList* dragged)
{
    if (!ctx)
        return 0;
    if (!m_mask) {
        m_members.DrawForDrag(ctx, dragged);
        return 1;
    }
    CDrawParams copy(*ctx);
    copy.m_forcedColourMode = 0;
    copy.GetLayerMode();
    copy.m_drawMode = kDrawNormal;
    m_members.Draw(&copy);
    ctx->CopyState(copy);
    return m_mask->DrawForDrag(ctx, dragged);
}

void CGroup::DrawIfMarked(CDrawParams* ctx)
{
    if (!m_mask)
        m_members.DrawIfMarked(ctx);
    else if (m_maskPieces)
        m_maskPieces->DrawIfMarked(ctx);
}

void CGroup::DrawBoardDetails(CDrawParams* ctx, int detailMode)
{
    if (!m_mask)
        m_members.DrawBoardDetails(ctx, detailMode);
    else if (m_maskPieces)
        m_maskPieces->DrawBoardDetails(ctx, detailMode);
}

void CGroup::DrawForDragIfMarked(CDrawParams* ctx, CShapeList* dragged)
{
    if (!m_mask)
        m_members.DrawForDragIfMarked(ctx, dragged);
}

void CGroup::DrawIfClipPath(CDrawParams* ctx)
{
    if (!m_mask)
        m_members.DrawIfClipPath(ctx);
}

void CGroup::DrawForDragIfClipPath(CDrawParams* ctx, CShapeList* dragged)
{
    if (!m_mask)
        m_members.DrawForDragIfClipPath(ctx, dragged);
}

// ---- containment ---------------------------------------------------------------------------------------

int CGroup::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    if (!m_storedExtent.Contains(point))
        return 0;
    CLocate scratch;
    CLocate* memberRecord = m_mask && locate ? &scratch : locate;
    int answer = m_members.ContainsPoint(point, filter, memberRecord);
    if (m_mask && answer != 0)
        answer = m_mask->TestInside(point, m_maskSense == kMaskInside, filter) ? 1 : 0;
    if (locate && answer != 0) {
        if (m_mask)
            locate->TakeResult(scratch);
        locate->m_whole = this;
        locate->m_wholeOwned = 0;
    }
    return answer;
}
