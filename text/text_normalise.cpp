// The three ways back to a plain text: characters returned to their places, the envelope
// dropped, the path left behind.
#include <memory>

#include "text/text.h"

// Compares with exact zero, so even a tiny shift counts as one.
BOOL CText::HasCharacterShifts() const
{
    for (const CChar* c : CharacterVector())
        if (c->Style().m_shift.cx != 0.0 || c->Style().m_shift.cy != 0.0)
            return TRUE;
    return FALSE;
}

// Null means either that there is nothing to reset or that the copy failed; this text is not
// changed in either case.
CText* CText::CopyWithoutShifts() const
{
    if (!HasCharacterShifts())
        return nullptr;
    std::unique_ptr<CText> copy(static_cast<CText*>(CreateCopy(FALSE)));
    if (!copy)
        return nullptr;
    for (CChar* c : copy->CharacterVector())
        c->EditStyle().m_shift = CDSize();
    copy->Recalc();
    return copy.release();
}

CText* CText::CopyWithoutEnvelope() const
{
    if (!m_enveloped)
        return nullptr;
    CText* copy = CloneWithPath();
    if (!copy)
        return nullptr;
    // The flag is cleared before Recalc, so that the layout treats the text as no longer
    // enveloped.
    copy->m_enveloped = 0;
    copy->Recalc();
    return copy;
}

// An enveloped text is refused, so its envelope has to be dropped first. If the path gives no
// start point, the copied insertion point stays.
CText* CText::CopyDetachedFromPath() const
{
    if (m_kind != kTextOnPath || m_enveloped)
        return nullptr;
    CText* copy = CloneWithEnvelope();
    if (!copy)
        return nullptr;
    copy->m_kind = kTextLinear;
    CDPoint start;
    if (GetPath() && GetPath()->GetStartPoint(&start))
        copy->m_insertion = start;
    copy->Recalc();
    return copy;
}
