#pragma once
// The base of a tool family: one object per family and document (the line tools, the round
// tools, the arrays ...), holding what the family keeps between the events of one use and
// between uses: its located points, its picks, its dialog states. Its entries are plain
// member functions that take the tool context:
//
//     class CArrayTools final : public CTool {
//     public:
//         void OnCircularArray(CToolContext& ctx);
//     };
//
// The tool table (document/tools/tooltable.h) maps each command id to one entry; the
// document's tool box (toolbox.h) makes the family object the first time it is needed.
class CDPoint;
class CToolContext;

class CTool {
public:
    CTool() = default;
    virtual ~CTool() = default;
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    // The document was emptied (a new or reopened drawing): forget what points into it.
    virtual void Reset() {}
    // A selection has just come to be shown with its attributes: what was kept of the one
    // before it goes.
    virtual void SelectionShown() {}
    // The rubber band of the kind follows the cursor: a family that drew a band of this kind
    // rebuilds its working shape through the point and says in valid whether the shape could
    // take it. False for a kind the family does not own.
    virtual bool FollowRubberBand(CToolContext& /*ctx*/, int /*rubberKind*/, CDPoint& /*point*/, bool& /*valid*/)
    {
        return false;
    }
    // The family's answer for the availability of a command of its own (state: the answer of the
    // family's test); false for a command it does not answer.
    virtual bool CommandState(CToolContext& /*ctx*/, int /*id*/, int& /*state*/) { return false; }
};
