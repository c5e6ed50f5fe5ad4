#pragma once
// The corner tools: Fillet rounds the corner of two lines with an arc of the set radius,
// Chamfer cuts it with a line at the two set distances, and Divide Angle draws lines from the
// corner that split the angle between two lines into equal parts. The family remembers where
// the Fillet and Chamfer dialogs stood and which of the divider's values are located with the
// mouse, for the life of the document.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "dialogs/tools/tooldlgstate.h"
#include "document/core/tool.h"
#include "fills/shapebrush.h"
#include "foundation/dpoint.h"
#include "shell/kvpopupstate.h"

class CChamferDlg;
class CFilletDlg;
class CLineDividerDlg;
class CShape;
class CShapeList;
class CToolContext;
struct CToolStep;

class CCornerTools final : public CTool {
public:
    void OnDrawFillet(CToolContext& ctx);
    void OnDrawChamfer(CToolContext& ctx);
    void OnDrawDivideAngle(CToolContext& ctx);

    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    void ExchangeChamfer(CToolContext& ctx, CChamferDlg& dlg, bool apply);
    void ExchangeFillet(CToolContext& ctx, CFilletDlg& dlg, bool apply);
    void ExchangeLineDivider(CToolContext& ctx, CLineDividerDlg& dlg, bool apply);

    // Whether the dividers' length is located with the mouse or taken as typed.
    CLineDividerDlgState& LineDividerDlgState() { return m_lineDividerDlgState; }
    // Divide Angle's dividing lines as they would go at the cursor, while its rubber band shows
    // them: corner and end of each line in turn, at most maxPoints points; none at other times.
    static void DividerPoints(CToolContext& ctx, const CDPoint& cursor, std::vector<CDPoint>& points,
                              size_t maxPoints);

private:
    void SetPoint(CToolContext& ctx, int index, const CDPoint& point);
    CToolStep PickStartStep(CToolContext& ctx, int prompt);
    CToolStep FirstPickStep(CToolContext& ctx, int prompt, const std::function<bool()>& pick);
    CToolStep SecondPickStep(CToolContext& ctx, const std::function<bool()>& pick, const std::function<bool()>& check,
                             const std::function<void()>& build, const std::function<bool()>& canRebuild);
    // Fillet and Chamfer pick lines alone or inside paths, poly-curves, groups and components.
    static bool PickCornerLine(CToolContext& ctx);

    void BuildFillet(CToolContext& ctx);
    void BuildChamfer(CToolContext& ctx);
    // The two directions from the corner towards the picks; false (told) when the lines give none.
    bool MeasureAngleToDivide(CToolContext& ctx);
    void BuildAngleDivider(CToolContext& ctx);
    void PlaceAngleDividers(CToolContext& ctx, int event);
    // Cuts the holders of the two picked lines back to the corner shape (ghost cornerGhost) and
    // puts them and the corner, unless a holder took it in, into the drawing as one undoable
    // step; false, with the message told and the drawing as it was, when a cut failed.
    using CornerCut = std::function<int(CShape& holder, int part, CShapeList& out, int* error, int* absorbed)>;
    bool CutToCorner(CToolContext& ctx, int cornerGhost, const CornerCut& cut);
    // A corner that cannot be made: the message, and the tool back at its start.
    void AbandonCorner(CToolContext& ctx, int message);

    // The two picks' points, then the corner of Divide Angle.
    std::array<CDPoint, 3> m_points{};
    std::array<double, 2> m_divideAngles{};   // radians, from the corner
    // The dividers' length while the rubber band shows them at a set length.
    double m_dividerLength = 0.0;
    CLineDividerDlgState m_lineDividerDlgState;
    CKVPopUpState m_chamferDlgPlace;
    CKVPopUpState m_filletDlgPlace;
    CShapeBrush m_noBrush;
};
