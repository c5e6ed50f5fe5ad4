#pragma once
// Align, Match Size and Space Evenly: one family of commands that move or size the selected
// shapes against a reference, either a shape the user locates or the selection itself. Each
// asks for its settings first, then for the reference when it is to be located, and commits
// its results in place of the selection as one undo step.
class COrlaDoc;
class CShape;

enum class AlignKind : int { kAlign, kMatchSize, kSpaceEvenly };

class CAlignTool {
public:
    CAlignTool(COrlaDoc& doc, AlignKind kind);
    void Run();

private:
    int TooFewMessage() const;
    bool HasEnoughSelected() const;
    int Location() const;
    void Finish();
    void Apply(CShape* reference);

    COrlaDoc& m_doc;
    AlignKind m_kind;
};
