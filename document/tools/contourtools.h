#pragma once
// The contour tools draw parallel outlines at a fixed spacing: inside or outside the region
// around a clicked point, around the selected objects, beside one located object, around a text
// or round what a picture shows; the outline tool draws the clicked region's own outline. Each
// contour is made from the one before it, and all of them go into the drawing as one undoable
// step.
#include <functional>
#include <memory>

#include "document/core/tool.h"

class CContourDlg;
class COutlineSettingsDlg;
class CShape;
class CToolContext;

class CContourTools final : public CTool {
public:
    // The tool of the contour type (ContourType, boundaryids.h).
    void OnContour(CToolContext& ctx, int type);
    // The Contour Settings of the settings id and the Outline Settings, with the tool variables.
    static void ExchangeContour(CToolContext& ctx, int settingsId, CContourDlg& dlg, bool apply);
    static void ExchangeOutline(CToolContext& ctx, COutlineSettingsDlg& dlg, bool apply);

    // The settings dialog the tools run before they act on a selection: true when applied.
    // Unset, the context's settings dialog of the id runs; tests set their own.
    void SetDialog(std::function<bool(CToolContext&, int settingsId)> dialog) { m_dialog = std::move(dialog); }

private:
    bool RunDialog(CToolContext& ctx, int settingsId);
    void ContourAtClick(CToolContext& ctx, int type);
    // The contours of one shape's outline (a text, a picture), at once.
    static void ContourShapeOutline(CToolContext& ctx, CShape* shape, int type);
    // The contours of the source path by the type's settings, added as one undoable step.
    static void MakeContours(CToolContext& ctx, std::unique_ptr<CShape> source, int type, int side, bool region,
                             bool closedSource, bool reverseBack);

    std::function<bool(CToolContext&, int)> m_dialog;
};
