#pragma once
// The commands of Draw/3D Effects: each locates its reference points, checks the selection and
// turns the selected shapes into one 3D effects shape, beside them or in their place, as one
// undoable step.
#include <array>

#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CExtrudeDlg;
class CRevolveDlg;
class CThreeDDlg;
class CToolContext;

class CThreeDTools final : public CTool {
public:
    void OnIsometric(CToolContext& ctx);
    void OnOblique(CToolContext& ctx);
    void OnPerspectiveSingle(CToolContext& ctx);
    void OnPerspectiveDouble(CToolContext& ctx);
    void OnExtrude(CToolContext& ctx);
    void OnRevolve(CToolContext& ctx);

    // Keeps the selected shapes an effect can take (bitmaps go from the selection): false, the
    // message told and the tool ended, when none is left.
    static bool CheckSelectionFor3D(CToolContext& ctx, int messageId);

    static void ExchangeThreeD(CToolContext& ctx, int settingsId, CThreeDDlg& dlg, bool apply);
    static void ExchangeExtrude(CToolContext& ctx, CExtrudeDlg& dlg, bool apply);
    static void ExchangeRevolve(CToolContext& ctx, CRevolveDlg& dlg, bool apply);

private:
    void Run3DEffectTool(CToolContext& ctx, int kind);
    void Make3DEffect(CToolContext& ctx, int kind, int retain);

    // The effect's points in its own order (0 to 2), and the points as they were located in
    // prompt order (3 to 5).
    static constexpr size_t kTakenFirst = 3;
    std::array<CDPoint, 6> m_points{};
};
