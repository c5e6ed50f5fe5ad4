/*
 * Turns a picture file into a shape in the document's insertion drawing. The path's ending is
 * tested first by one function; the other then loads the picture into a bitmap owned by the size
 * dialog, lets the user settle its size, and adds a duplicate of it to the drawing. The size
 * choices travel from the run-wide record to the document's import settings, then to the dialog,
 * and back the same way once it is accepted.
 */
#include "document/core/rasterimport.h"

#include "document/settings/globalobjects.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "dialogs/formats/bitmapimpdlg.h"
#include "dialogs/properties/bitmappreviewdlg.h"
#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "document/settings/settingsids.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/transformparams.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

namespace {
// The last four characters, lower-cased, of the picture files that can be read.
constexpr const char* kRasterImportEndings[] = {".bmp", ".dib", "exif", ".gif", ".jpg", "jpeg", ".png", ".tif", "tiff"};
constexpr int kBoardForeignLayer = 32519;   // "Drawing" of the board editions

// Goes through the main frame when there is one, and otherwise lets the dialog run its own modal
// loop, so the import also works without a frame.
int RunModalDialog(CDialog& dlg)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(dlg) : dlg.DoModal();
}
}  // namespace

// Compares the last four characters in lower case, which is why the longer endings are listed
// without their dot: "Photo.JPEG" gives "jpeg" and "scan.TIF" gives ".tif". A path under four
// characters is compared whole and matches nothing, since every ending listed has four.
bool IsRasterImportPath(const CString& path)
{
    CString tail = path.GetLength() >= 4 ? path.Right(4) : path;
    tail.MakeLower();
    return std::any_of(std::begin(kRasterImportEndings), std::end(kRasterImportEndings),
                       [&](const char* e) { return tail == e; });
}

int ImportRasterFile(COrlaDoc& doc, const CString& path)
{
    CImportSettings& s = doc.FileState().importSettings;
    // The size chosen at the run's last picture import, in whichever drawing, comes first.
    CKVGlobalObjects* objects = GlobalObjects();
    // Until a size has been accepted in this run, the document's own import settings stand.
    if (objects && objects->RasterImport.chosen) {
        const CKVGlobalObjects::CRasterImportChoice& run = objects->RasterImport;
        s.rasterFixAspect = run.fixAspect;
        s.rasterFitMode = run.fitMode;
        s.rasterTarget = run.target;
        s.rasterDpi = run.dpi;
    }
    const CKVAppBase* app = CKVAppBase::Current();
    const UINT templateId = app && app->Profile.BitmapSizeDlgId == static_cast<int>(kTemplateBitmapImportReduced)
                                ? kTemplateBitmapImportReduced
                                : kTemplateBitmapImport;
    // The dialog owns the picture it sizes; it is large, so it lives on the heap.
    auto dlg = std::make_unique<CBitmapImpDlg>(templateId);
    dlg->Units = &doc.m_drawSet.m_units;
    dlg->m_fixAspect = s.rasterFixAspect;
    dlg->m_fitMode = s.rasterFitMode;
    dlg->m_target = s.rasterTarget;
    dlg->m_dpi = s.rasterDpi;
    dlg->m_defaultSize = CDSize(kRasterDefaultWidth, kRasterDefaultHeight);
    CUnits* units = &doc.m_drawSet.m_units;
    // The colours are edited on a copy, which goes back into the picture only on OK, so cancelling
    // leaves the picture as it was.
    dlg->ColourProperties = [units](COSBitmap& picture, CWnd* parent) {
        CBitmapPreviewDlg colours(kTemplateBitmapColourProps, parent);
        colours.Units = units;
        CTransformParams params;
        if (!colours.m_bitmap.CopyFromRecalc(picture, &params) || colours.DoModal() != IDOK)
            return;
        CTransformParams back;
        picture.CopyFromRecalc(colours.m_bitmap, &back);
    };
    doc.BeginWait(TRUE, kStrPreparingLoad, 0);
    // Loaded before the dialog is shown, with the same settings the dialog starts from; 0 means
    // success, and another value is the message shown.
    const UINT loaded = dlg->m_bitmap.LoadImageFile(path.c_str(), s.rasterFixAspect, s.rasterFitMode,
                                                    s.rasterTarget, s.rasterDpi);
    doc.BeginWait(FALSE, 0, 0);
    if (loaded != 0) {
        // A picture that cannot be read, or is too large to hold, leaves the drawing as it was.
        doc.ShowImportResult(static_cast<int>(loaded));
        return 0;
    }
    // Cancelling returns before the dialog's choices are stored, so neither the document's
    // settings nor the run's record takes them.
    if (RunModalDialog(*dlg) != IDOK)
        return 0;
    doc.BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    s.rasterFixAspect = dlg->m_fixAspect;
    s.rasterFitMode = dlg->m_fitMode;
    s.rasterTarget = dlg->m_target;
    s.rasterDpi = dlg->m_dpi;
    // The leading 1 sets the chosen flag, which makes the next import, in whichever document,
    // start from these values.
    if (objects)
        objects->RasterImport = {1, s.rasterFixAspect, s.rasterFitMode, s.rasterTarget, s.rasterDpi};
    int result = IDS_CANNOT_CREATE_OBJECT;
    // The dialog's bitmap goes away with the dialog, so the drawing is given a duplicate. When
    // none can be made, the result stays the error message, yet the function still returns 1
    // because the dialog was accepted.
    if (CShape* copy = dynamic_cast<CShape*>(dlg->m_bitmap.Duplicate())) {
        const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : doc.CurrentLayer();
        copy->SetLayer(layer, nullptr);
        copy->SetPenAndBrush(doc.m_drawVar.m_pen, doc.m_drawVar.m_brush);
        copy->Recalc();
        doc.Insertion().drawing.AddShape(copy);
        result = 0;
    }
    doc.BeginWait(FALSE, 0, 0);
    doc.ShowImportResult(result);
    return 1;
}
