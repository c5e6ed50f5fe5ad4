// Enveloped texts: the characters are laid out as usual and then every outline is moulded from
// the reference rectangle into the envelope, so the envelope alone carries the distortion. A
// distort or mould of a text, and any transform that a text's own values cannot express, end
// here: the text keeps its string, style and placement and takes (or moves) an envelope.
#include <memory>
#include <new>
#include <vector>

#include "shapes/core/shapeconst.h"
#include "foundation/extentunion.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "text/text.h"

BOOL CChar::MouldOutline(const CDRect& source, CShape* envelope)
{
    if (!Outline() || !envelope)
        return FALSE;
    CTransformParams fresh(FALSE);
    ShapeResult code = kResultDone;
    CShape* moulded = Outline()->Mould(&source, envelope, nullptr, m_layer, &code, &fresh);
    if (!moulded)
        return FALSE;
    DeleteOutline();
    m_outline = moulded;
    TakeOutlineExtents();
    return TRUE;
}

void CText::MouldIntoEnvelope()
{
    const std::vector<CChar*> chars = CharacterVector();
    CDRect frame;
    bool any = false;
    for (CChar* c : chars) {
        // Moulded glyphs are no longer a font's shapes: the device must not draw them as text.
        c->m_onPath = 1;
        if (c->StoredExtent().IsNull())
            continue;
        AddToExtent(frame, any, c->StoredExtent());
    }
    if (!any)
        return;
    // The reference rectangle keeps a text that shrank inside its old frame from swelling to
    // fill the whole envelope.
    if (!m_envelopeRect.IsNull())
        frame.UnionWith(m_envelopeRect);
    for (CChar* c : chars)
        c->MouldOutline(frame, GetEnvelope());
}

CShape* CText::MappedEnvelope(const GuideMap& map, CDRect* frame, ShapeResult* code) const
{
    if (m_enveloped && GetEnvelope())
        return map(GetEnvelope(), code);
    // The text's own box is what the transform bends; the text inside stays as it is.
    if (!GetStoredExtent(frame) || frame->Width() == 0.0 || frame->Height() == 0.0) {
        *code = kResultCannotApply;
        return nullptr;
    }
    std::unique_ptr<CPolyCurve> box(new (std::nothrow) CPolyCurve);
    if (!box) {
        *code = kResultNoMemory;
        return nullptr;
    }
    box->SetLayer(m_layer, nullptr);
    if (!box->SetRect(*frame)) {
        *code = kResultCannotApply;
        return nullptr;
    }
    return map(box.get(), code);
}

CText* CText::CopyWithEnvelope(CShape* envelope, const CDRect* frame, int layerId, ShapeResult* code,
                               CTransformParams* params) const
{
    std::unique_ptr<CShape> owned(envelope);
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    if (params && params->IsAbortPending())
        return nullptr;
    if (params)
        params->m_abortFlag = 0;
    *code = kResultDone;
    if (!owned) {
        *code = kResultCannotApply;
        return nullptr;
    }
    std::unique_ptr<CText> copy(CloneWithPath());
    if (!copy) {
        *code = kResultNoMemory;
        return nullptr;
    }
    copy->SetEnvelope(owned.release());
    if (frame)
        copy->m_envelopeRect = *frame;
    copy->SetPen(m_pen);
    copy->SetBrush(m_brush);
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    copy->LayOut(params, FALSE, FALSE);
    if (params && params->m_abortFlag) {
        *code = kResultAborted;
        return nullptr;
    }
    return copy.release();
}

CShape* CText::EnvelopedTransform(const GuideMap& map, int layerId, ShapeResult* code, CTransformParams* params) const
{
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    CDRect frame;
    const BOOL hadEnvelope = m_enveloped && GetEnvelope();
    CShape* envelope = MappedEnvelope(map, &frame, code);
    if (!envelope) {
        if (*code == kResultDone)
            *code = kResultCannotApply;
        return nullptr;
    }
    return CopyWithEnvelope(envelope, hadEnvelope ? nullptr : &frame, layerId, code, params);
}

CShape* CText::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* tolerances, int layerId,
                       ShapeResult* code, CTransformParams* params)
{
    if (!source || !corners) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    if (m_enveloped && GetEnvelope())
        return EnvelopedTransform(
            [&](CShape* envelope, ShapeResult* c) {
                return envelope->Distort(source, corners, tolerances, kLayerAny, c, params);
            },
            layerId, code, params);
    // The corners themselves become the envelope, framed by the distort's own rectangle.
    std::unique_ptr<CPolyCurve> quad(new (std::nothrow) CPolyCurve);
    if (!quad) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    quad->SetLayer(m_layer, nullptr);
    if (!quad->SetQuad(corners[0], corners[1], corners[2], corners[3])) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return CopyWithEnvelope(quad.release(), source, layerId, code, params);
}

CShape* CText::Mould(const CDRect* source, CShape* mould, CIntersectParams* tolerances, int layerId,
                     ShapeResult* code, CTransformParams* params)
{
    if (!mould) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    const CDRect frame = source ? *source : m_storedExtent;
    if (m_enveloped && GetEnvelope())
        return EnvelopedTransform(
            [&](CShape* envelope, ShapeResult* c) {
                return envelope->Mould(&frame, mould, tolerances, kLayerAny, c, params);
            },
            layerId, code, params);
    CShape* envelope = dynamic_cast<CShape*>(mould->Duplicate());
    if (!envelope) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    envelope->SetLayer(m_layer, nullptr);
    return CopyWithEnvelope(envelope, &frame, layerId, code, params);
}
