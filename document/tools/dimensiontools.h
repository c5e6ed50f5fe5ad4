#pragma once
// The dimension tools: linear dimensions between two located points (parallel, vertical,
// horizontal), radius and diameter dimensions of a picked arc or circle, the angle between two
// picked lines, and the leader. Each places a dimension ghost whose dimension line follows the
// cursor, then adds it with its measured value or with a text the user types.
#include "dimensions/dimsettings.h"
#include "document/core/tool.h"
#include "foundation/dpoint.h"

#include <memory>

class CDim;
class CDimDlg;
class CDrawVar;
class CShape;
class CShapeBrush;
class CToolContext;

class CDimensionTools final : public CTool {
public:
    // Kinds 1 parallel, 2 vertical, 3 horizontal.
    void OnDrawLinearDim(CToolContext& ctx, int kind);
    // Kinds 4 and 5 radius, 6 and 7 diameter.
    void OnDrawRadialDim(CToolContext& ctx, int kind);
    void OnDrawAngularDim(CToolContext& ctx);
    void OnDrawLeader(CToolContext& ctx);
    void Reset() override;

    // The settings dialog of every dimension tool on the tool settings' dimension block.
    static void ExchangeDimSettings(CToolContext& ctx, CDimDlg& dlg, bool apply);

private:
    bool TakeMeasured(CToolContext& ctx, const CShape* picked);
    void BuildLinear(CToolContext& ctx, int kind);
    void BuildRadial(CToolContext& ctx, int kind);
    bool TakeSecondLine(CToolContext& ctx);
    void BuildAngular(CToolContext& ctx);
    // The last click: the dimension joins the drawing with its measured or typed text.
    void Accept(CToolContext& ctx);

    CDPoint m_first;
    CDPoint m_second;
    CDPoint m_pick;
    CDPoint m_secondPick;
    CDPoint m_vertex;
    // Copies of the picked shapes: an undo while the tool waits may take the originals away.
    std::unique_ptr<CShape> m_measured;
    std::unique_ptr<CShape> m_secondLine;
};

// The tool settings' dimension block as the values a dimension takes, and back.
CDimSettings DimSettingsOf(const CDrawVar& vars);
void TakeDimSettings(CDrawVar& vars, const CDimSettings& settings);
// A new dimension takes the tool settings: arrowheads, projection, scales, units, text style.
void TakeToolDimSettings(CDim& dim, const CDrawVar& vars);
// The working shape of the leader chain: an empty leader with the dimension pen and settings.
CDim* NewLeader(const CDrawVar& vars, const CShapeBrush& brush, int layerId);
