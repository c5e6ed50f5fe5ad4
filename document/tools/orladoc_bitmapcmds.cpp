// The bitmap display commands: transparency, hiding white, colour mode and inversion of every
// selected picture (also inside groups), each one undoable step. A command that changes nothing
// leaves no undo record and the drawing unmodified.
#include "document/core/orladoc.h"
#include "document/tools/bitmapcmdids.h"
#include "shapes/core/shape.h"

using namespace bitmapcmd;

namespace {

// Duplicates of the selection, changed by the operation, replace the selection when any changed.
template <typename Op>
BOOL ChangeSelectedBitmaps(COrlaDoc& doc, Op op)
{
    doc.BeginWait(TRUE, kPromptChangingBitmaps, kPromptChangingBitmaps);
    doc.ClearUndo();
    doc.m_added.RemoveAll();
    bool aborted = false;
    for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;) {
        CShape* shape = doc.m_selection.GetNextShape(pos);
        CShape* copy = shape ? shape->CreateCopy(FALSE) : nullptr;
        if (!copy) {
            aborted = true;
            break;
        }
        doc.m_added.AddShape(copy);
    }
    const BOOL changed = !aborted && op(doc.m_added);
    if (changed) {
        doc.CommitReplacement(nullptr);
    } else {
        for (POSITION pos = doc.m_added.GetHeadPosition(); pos;)
            delete doc.m_added.GetNextShape(pos);
        doc.m_added.RemoveAll();
    }
    doc.BeginWait(FALSE, kPromptCalculating, 0);
    doc.ShowHelpMessage(doc.m_curTool);
    return changed;
}

}  // namespace

void COrlaDoc::InstallBitmapCommands()
{
    OnCommandId(kEnableTransparency, [this] { SetBitmapTransparency(TRUE); });
    OnCommandId(kDisableTransparency, [this] { SetBitmapTransparency(FALSE); });
    OnCommandId(kHideWhitePixels, [this] { SetBitmapHideWhite(TRUE); });
    OnCommandId(kShowWhitePixels, [this] { SetBitmapHideWhite(FALSE); });
    OnCommandId(kFullColour, [this] { SetBitmapColourMode(0); });
    OnCommandId(kMonochrome, [this] { SetBitmapColourMode(1); });
    OnCommandId(kGreyScale, [this] { SetBitmapColourMode(2); });
    OnCommandId(kInverted, [this] { SetBitmapInverted(TRUE); });
    OnCommandId(kNotInverted, [this] { SetBitmapInverted(FALSE); });
}

BOOL COrlaDoc::SetBitmapTransparency(BOOL on)
{
    return ChangeSelectedBitmaps(*this, [on](CShapeList& list) { return list.SetTransparency(on); });
}

BOOL COrlaDoc::SetBitmapHideWhite(BOOL on)
{
    return ChangeSelectedBitmaps(*this, [on](CShapeList& list) { return list.SetHideWhite(on); });
}

BOOL COrlaDoc::SetBitmapColourMode(int mode)
{
    return ChangeSelectedBitmaps(*this, [mode](CShapeList& list) { return list.SetColourMode(mode); });
}

BOOL COrlaDoc::SetBitmapInverted(BOOL on)
{
    return ChangeSelectedBitmaps(*this, [on](CShapeList& list) { return list.SetInverted(on); });
}
