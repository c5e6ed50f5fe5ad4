// Remove All Character Shifts, Remove Text Distortion and Remove Text from Path: every selected
// text is put back into a plainer form. Shapes with nothing to undo are duplicated so that the
// whole selection is replaced in one step, and the one Undo brings every shape back.
#include "document/core/orladoc.h"
#include "foundation/promptids.h"
#include "text/text.h"

void COrlaDoc::NormaliseSelectedTexts(CText* (CText::*normalise)() const)
{
    if (m_editState.nodeEdit || !m_selection.HasShapes())
        return;
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ClearUndo();
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        const CShape* s = m_selection.GetNextShape(pos);
        if (!s)
            continue;
        CShape* replacement = nullptr;
        if (const auto* text = dynamic_cast<const CText*>(s))
            replacement = (text->*normalise)();
        if (!replacement)
            replacement = static_cast<CShape*>(s->Duplicate());
        m_added.AddShape(replacement);
    }
    if (m_added.HasShapes())
        CommitReplacement(nullptr);
    BeginWait(FALSE, 0, 0);
}

void COrlaDoc::OnRemoveCharacterShifts() { NormaliseSelectedTexts(&CText::CopyWithoutShifts); }

void COrlaDoc::OnRemoveTextDistortion() { NormaliseSelectedTexts(&CText::CopyWithoutEnvelope); }

void COrlaDoc::OnRemoveTextFromPath() { NormaliseSelectedTexts(&CText::CopyDetachedFromPath); }
