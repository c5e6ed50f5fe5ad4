#pragma once
// The end every transform command shares: the check of its result codes, with the
// transformation error dialog, and the commit of its Replace form, in which each selected shape
// gives its place to the shape the transform made of it. It works on the document's new shapes
// (m_added), selection and undo record; the tools reach it through their context.
#include <unordered_set>
#include <vector>

class CDPoint;
class COrlaDoc;
class CShape;

class CReplaceCommit {
public:
    explicit CReplaceCommit(COrlaDoc& doc) : m_doc(doc) {}

    // A transform's result: true to go on with the new shapes. Failures show the transformation
    // error dialog with every cause met: Continue goes on with the shapes made, Abort takes them
    // back (their area redrawn when redraw says they were drawn) and leaves no undo step.
    bool Accept(int code, bool redraw);
    bool Accept(const std::vector<int>& codes, bool redraw);

    // The commit of a Replace, as one undoable step: the selection replaced one for one by the
    // new shapes, each result in its source shape's place; a source whose entry is null stays as
    // it was. layerChanged: results on layers that are not editable leave the selection;
    // sameExtents with no pad change and no shape leaving the selection, or noRedraw, skips the
    // redrawing. The frame is fitted round the new selection with its centre at centre, or at
    // the middle of its rectangle without one.
    void Replace(const CDPoint* centre, bool layerChanged, bool sameExtents, const CShape* padChange,
                 bool noRedraw);
    // Replace with every result kept in the selection and the views redrawn.
    void Commit(const CDPoint* centre);
    // The next Replace takes the source out of the drawing with its result: the step left it
    // with nothing to show.
    void Drop(const CShape* source) { m_dropped.insert(source); }

private:
    COrlaDoc& m_doc;
    std::unordered_set<const CShape*> m_dropped;
};
