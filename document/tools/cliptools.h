#pragma once
// The clip commands and the region commands: clip the drawing to a region drawn with one of the
// drawing tools (box, circle, ellipse, polygon, star, lasso, area) or to a clip path of the
// drawing; draw and create clip paths; delete or select what lies in a box, a lasso or a clip
// path. Each region is drawn by the document's own drawing tool (CToolContext::DrawRegion);
// the shapes clip themselves. A clip is one undoable step, or changes nothing.
#include <memory>
#include <vector>

#include "document/core/tool.h"
#include "shapes/core/shapelist.h"

class CClipDlg;
class CIntersectParams;
class CPath;
class CClipPathSelDlg;
class CDelPtDlg;
class CEnclosureDlg;
class CShape;
class CToolContext;

// A closed clip path with the outline of the shape, new; null when the outline gives no area
// (open, empty, or crossing itself where no inside can be told).
CPath* NewClipPathOf(const CShape& shape);

// What takes the place of each clipped shape, in the order of the shapes.
using ClipResults = std::vector<std::unique_ptr<CShapeListD>>;

class CClipTools final : public CTool {
public:
    // Clip to a drawn region (cliptools::RegionKind): the box, circle, ellipse, polygon, star,
    // lasso and area commands.
    void OnClipToRegion(CToolContext& ctx, int regionKind);
    // Clip to a clip path the user locates.
    void OnClipToClipPath(CToolContext& ctx);
    // Clip the selected shapes to the clip paths among them (or one the user locates).
    void OnClipSelectionToClipPaths(CToolContext& ctx);
    // Draw a rectangular clip path.
    void OnDrawClipRectangle(CToolContext& ctx);
    // Make clip paths of the selected shapes, in their place or beside them.
    void OnCreateClipPaths(CToolContext& ctx);
    // Delete or select what lies in a region (cliptools::EnclosureMode).
    void OnDeleteByBox(CToolContext& ctx, int mode);
    void OnDeleteByLasso(CToolContext& ctx, int mode);
    void OnDeleteByClipPath(CToolContext& ctx, int mode);
    void OnSelectByLasso(CToolContext& ctx, int mode);
    void OnSelectByClipPath(CToolContext& ctx, int mode);

    // The clip itself: the shapes clipped by the region, each result list holding what takes
    // the place of the shape of the same index (empty: the shape goes). keepOutside keeps the
    // parts outside the region; mask makes masked objects in place of cut pieces; lockFill keeps
    // the pieces' fills where they lie in the drawing. False, with nothing made, when a shape
    // could not be clipped.
    static bool ClipShapes(const std::vector<CShape*>& shapes, CShape* region, bool keepOutside, bool mask,
                           CIntersectParams& params, ClipResults& results, bool lockFill = false);

    // The settings dialogs' exchange with the tool variables.
    static void ExchangeClip(CToolContext& ctx, CClipDlg& dlg, bool apply);
    static void ExchangeClipPathSel(CToolContext& ctx, CClipPathSelDlg& dlg, bool apply);
    static void ExchangeEnclosure(CToolContext& ctx, int settingsId, CEnclosureDlg& dlg, bool apply);
    static void ExchangeDeletePart(CToolContext& ctx, CDelPtDlg& dlg, bool apply);

private:
    // Clips the drawing with the region (which this deletes) and leaves the tool.
    static void ClipToShape(CToolContext& ctx, CShape* region, int dialogMode, bool drawnRegion);
    // Clips the shapes and puts the results in their places as one undoable step; a shape the
    // clip leaves as it was stays, and when none changes the drawing is left alone and told.
    static void ClipAndCommit(CToolContext& ctx, std::vector<CShape*> shapes, CShape* region, bool keepOutside,
                              bool mask);
    // Whether the edition offers the Clip Settings dialog; without it no dialog is shown.
    static bool OffersClipSettings();
    static void DeleteInRegion(CToolContext& ctx, CShape* region, int mode, int dialogMode);
    static void SelectInRegion(CToolContext& ctx, CShape* region, int mode, int dialogMode);
    // A region command's drawing: the region once finished, with the tool ended when the
    // region was given up.
    static CShape* TakeRegion(CToolContext& ctx, int regionKind);
    // The clip path located at a click for the By Clip Path commands; null after a beep (or
    // after a cancel, which ends the tool).
    static CShape* LocateClipPath(CToolContext& ctx);
};
