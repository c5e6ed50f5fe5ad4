// The document's side of the tool option dialogs: the dialog each settings command shows, and
// how its values travel to and from the tool variables and the tool families that keep them.
#include "document/tools/tooldialogexchange.h"

#include <memory>

#include "dialogs/tools/perspsettingsdlg.h"   // 3D effects
#include "dialogs/tools/arraydlg.h"   // arrays
#include "dialogs/tools/transformdlg.h"   // transforms
#include "dialogs/fills/matrixdlg.h"   // transforms
#include "document/tools/transformids.h"   // transforms
#include "document/tools/transformtools.h"   // transforms
#include "document/tools/alignids.h"   // align, match size, space evenly
#include "document/tools/aligntools.h"
#include "dialogs/tools/aligndlg.h"   // align, match size, space evenly
#include "dialogs/tools/constructionptdlg.h"   // point tools
#include "document/tools/constructionpointids.h"   // point tools
#include "document/tools/pointtools.h"
#include "document/tools/distortids.h"   // transforms: the distort and mould settings
#include "dialogs/tools/cornerdlg.h"   // corner tools
#include "dialogs/tools/linedlg.h"
#include "dialogs/tools/arcdlg.h"      // arc and circle tools
#include "dialogs/tools/circledlg.h"   // arc and circle tools
#include "shell/kvappbase.h"            // arc and circle tools: the edition's templates
#include "dialogs/tools/polygondlg.h"   // shape tools
#include "dialogs/tools/stardlg.h"      // shape tools
#include "dialogs/properties/dbllinedlg.h"   // double line tool
#include "dialogs/properties/padpropsdlg.h"   // pad and track tools
#include "dialogs/properties/padpropsids.h"   // pad and track tools
#include "dialogs/properties/trackpropsdlg.h"   // pad and track tools
#include "dialogs/tools/tooldialogtable.h"
#include "dialogs/tools/toolids.h"
#include "dialogs/fills/flseldlg.h"        // boundary tools
#include "dialogs/fills/outlinesettingsdlg.h"   // boundary tools
#include "dialogs/tools/contourdlg.h"       // boundary tools
#include "dialogs/tools/selsetdlg.h"        // select tool
#include "document/tools/selectionsettings.h"   // select tool
#include "document/tools/boundaryids.h"    // boundary tools
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/arraytools.h"
#include "dialogs/tools/clipdlg.h"   // clip tools
#include "document/tools/clipids.h"   // clip tools
#include "document/tools/cliptools.h"   // clip tools
#include "document/tools/cornertools.h"
#include "document/tools/dbllinetools.h"
#include "document/tools/linetools.h"
#include "document/tools/padtools.h"
#include "document/tools/roundtools.h"   // arc and circle tools
#include "document/tools/shapetools.h"   // shape tools
#include "document/tools/threedtools.h"
#include "document/tools/texttools.h"   // text tools
#include "document/tools/boundarytools.h"   // boundary tools
#include "document/tools/contourtools.h"   // boundary tools
#include "dialogs/dimensions/dimdlg.h"          // dimension tools
#include "document/tools/dimensiontools.h"     // dimension tools
#include "document/tools/doctoolcontext.h"
#include "shell/kvappbase.h"   // shape tools: the edition's polygon dialog

namespace {

// The pad size list is the drawing's, which the pad dialog lists by kind.
std::unique_ptr<CKVDialog> BuildToolDialog(int settingsId, const CDrawDisplay& display, const CShapeList* padSizes)
{
    // Exactly one dialog is built per call, and its class is fixed by the id. ExchangeToolDialog
    // casts on the strength of that pairing, so a case changed here needs the same class in the
    // matching case there. An id added only here would give a dialog that opens unfilled and whose
    // OK copies nothing.
    switch (settingsId) {
    // pad and track tools
    case kSettingsPadSize: return std::make_unique<CEditPadDlg>(kTemplatePadSize, padSizes);
    // The second argument tells CEditTrackDlg which use it is built for; here it is opened for the
    // tool's settings.
    case kSettingsTrack: return std::make_unique<CEditTrackDlg>(kTemplateTrackWidth, kTrackDlgToolSettings);
    // boundary tools
    case kSettingsBoundaryFill: {
        // The braces around this case give id a scope of its own; without them the later case
        // labels would jump past its initialisation, which C++ rejects. The template without a
        // line is the starting value and stays for every m_boundaryFillRoutine other than 0.
        UINT id = kTemplateBoundaryFillNoLine;
        // Only routine 0 lets the edition decide. With routine 0 and a nonzero BoundaryFillDlgKind
        // the result is kTemplateBoundaryFill, with routine 0 and kind 0 it is
        // kTemplateBoundaryFillNoOrigin, and with routine 1 the kind is not looked at and
        // kTemplateBoundaryFillNoLine remains.
        if (display.m_boundaryFillRoutine == 0)
            id = EditionProfile().BoundaryFillDlgKind ? kTemplateBoundaryFill : kTemplateBoundaryFillNoOrigin;
        // The three templates share one class, so the exchange can cast to CFlSelDlg without
        // knowing which was picked. The routine is read as the dialog is built, so changing it
        // afterwards does not alter the template of a dialog that already exists.
        return std::make_unique<CFlSelDlg>(id);
    }
    case kSettingsContourClosed:
    case kSettingsContourSingle:
    case kSettingsContourText:
    // Four contour commands get the same class and template; the dialog does not carry the
    // command, which is why the exchange passes settingsId on as well.
    case kSettingsContourSelection: return std::make_unique<CContourDlg>(kTemplateContour, nullptr);
    // Bitmap contours differ from the other four by template only. The class must stay
    // CContourDlg, because all five ids fall into one case of the exchange with one cast.
    case kSettingsContourBitmap: return std::make_unique<CContourDlg>(kTemplateBitmapContour, nullptr);
    case kSettingsOutline: return std::make_unique<COutlineSettingsDlg>();
    case kSettingsSelection: return std::make_unique<CSelSetDlg>();   // select tool
    // clip tools
    case cliptools::kSettingsClip: return std::make_unique<CClipDlg>();
    case cliptools::kSettingsClipPathSelection: return std::make_unique<CClipPathSelDlg>();
    // Selecting and deleting an enclosure share a dialog class and are told apart here by the
    // prompt alone.
    case cliptools::kSettingsSelectEnclosure: return std::make_unique<CEnclosureDlg>(kPromptSelectEnclosure);
    case cliptools::kSettingsDeleteEnclosure: return std::make_unique<CEnclosureDlg>(kPromptDeleteEnclosure);
    case cliptools::kSettingsDeletePart: return std::make_unique<CDelPtDlg>();
    case kSettingsLine: return std::make_unique<CLineDlg>();
    case kSettingsLineAtAngle: return std::make_unique<CLineAngleLineDlg>();
    case kSettingsLineDivider: return std::make_unique<CLineDividerDlg>();
    // corner tools
    case kSettingsChamfer: return std::make_unique<CChamferDlg>();
    case kSettingsFillet: return std::make_unique<CFilletDlg>();
    // arc and circle tools: their templates come from the edition
    case kSettingsArc: return std::make_unique<CArcDlg>(static_cast<UINT>(EditionProfile().ArcDlgId));
    // The edition holds the template number itself, so whatever CircleDlgId contains is used
    // unchecked, as with the arc dialog above. The regular polygon below maps its edition value to
    // one of two known templates instead.
    case kSettingsCircle: return std::make_unique<CCircleDlg>(static_cast<UINT>(EditionProfile().CircleDlgId));
    // shape tools
    case kSettingsRegularPolygon:
        // Any PolygonDlgId other than kTemplateRegPolySidesOnly ends up as the full template, so
        // an edition value that is zero or unknown still names a template this class is built
        // with.
        return std::make_unique<CRegPolyDlg>(EditionProfile().PolygonDlgId == kTemplateRegPolySidesOnly
                                                 ? kTemplateRegPolySidesOnly
                                                 : kTemplateRegPolyFull);
    case kSettingsStar: return std::make_unique<CStarDlg>();
    // double line tool
    case kSettingsDoubleLine: return std::make_unique<CDblLineDlg>();
    // 3D effects
    case kSettings3DIsometric:
    case kSettings3DOblique:
    case kSettings3DPerspectiveSingle:
    // The isometric, oblique and both perspective commands open the same dialog. Which of the four
    // is being set is known only from settingsId, which the exchange hands to CThreeDTools.
    case kSettings3DPerspectiveDouble: return std::make_unique<CThreeDDlg>();
    case kSettings3DExtrude: return std::make_unique<CExtrudeDlg>();
    case kSettings3DRevolve: return std::make_unique<CRevolveDlg>();
    // arrays
    case kSettingsRectArray: return std::make_unique<CRectArrayDlg>();
    case kSettingsCircArray: return std::make_unique<CCircArrayDlg>();
    // transforms
    case kSettingsMove: return std::make_unique<CMoveDlg>();
    case kSettingsMirror: return std::make_unique<CMirrorDlg>();
    case kSettingsRotate: return std::make_unique<CRotateDlg>();
    case kSettingsStretch: return std::make_unique<CStretchDlg>();
    case kSettingsShear: return std::make_unique<CShearDlg>();
    case kSettingsDistort: return std::make_unique<CDistortDlg>();
    case kSettingsMould: return std::make_unique<CMouldDlg>();
    case kSettingsSize: return std::make_unique<CSizeDlg>(static_cast<UINT>(EditionProfile().SizeDlgId));
    case kSettingsMatrix: return std::make_unique<CMatrixTransformationDlg>(kTemplateMatrix);
    // align, match size, space evenly
    case kSettingsAlign: return std::make_unique<CAlignDlg>();
    case kSettingsMatchSize: return std::make_unique<CMakeSameSizeDlg>();
    case kSettingsSpaceEvenly: return std::make_unique<CSpaceEvenlyDlg>();
    // dimension tools
    case kSettingsDimension: return std::make_unique<CDimDlg>();
    // point tools
    case kSettingsPointsAround: return std::make_unique<CDPAngDlg>();
    case kSettingsPointsAlong: return std::make_unique<CDPDistDlg>();
    case kSettingsPointsDividing: return std::make_unique<CDPDivDlg>();
    // Null means the id has no dialog here, so a caller has to test the result before filling or
    // showing it. CToolDialogs::Show turns aside the ids CTextTools claims before it asks for a
    // dialog.
    default: return nullptr;
    }
}

} // namespace

// The dialog must have been built for this same settingsId: the casts below are unchecked
// static_casts, and a dialog of another class would be read through the wrong type. The call
// neither shows nor frees the dialog, so one dialog can be filled, run and read back by two calls
// that differ only in apply.
void ExchangeToolDialog(COrlaDoc& doc, int settingsId, CKVDialog& dlg, bool apply)
{
    // The context lives for this call only, so an exchange must not keep a reference to it after
    // returning.
    CDocToolContext ctx(doc);
    switch (settingsId) {
    // pad and track tools
    case kSettingsPadSize:
        // Families reached through doc.Tools().Get are the document's own objects, so these
        // exchanges can use values kept per document. Those called by class name are static and
        // get their state from the arguments alone.
        doc.Tools().Get<CPadTools>().ExchangePad(ctx, static_cast<CEditPadDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsTrack:
        doc.Tools().Get<CPadTools>().ExchangeTrack(ctx, static_cast<CEditTrackDlg&>(dlg), apply != FALSE);
        break;
    // boundary tools
    case kSettingsBoundaryFill:
        CBoundaryTools::ExchangeBoundaryFill(ctx, static_cast<CFlSelDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsContourClosed:
    case kSettingsContourSingle:
    case kSettingsContourText:
    case kSettingsContourSelection:
    case kSettingsContourBitmap:
        // settingsId goes along because five commands share this case and their dialogs have the
        // same class.
        CContourTools::ExchangeContour(ctx, settingsId, static_cast<CContourDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsOutline:
        CContourTools::ExchangeOutline(ctx, static_cast<COutlineSettingsDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsSelection:   // select tool
        // Selection settings belong to no tool family: a free function gets the drawing variables,
        // the scale and the units directly in place of the context.
        ExchangeSelectionSettings(doc.m_drawVar, doc.m_scale, &ctx.Units(), static_cast<CSelSetDlg&>(dlg),
                                  apply != FALSE);
        break;
    // clip tools
    case cliptools::kSettingsClip: CClipTools::ExchangeClip(ctx, static_cast<CClipDlg&>(dlg), apply != FALSE); break;
    case cliptools::kSettingsClipPathSelection:
        CClipTools::ExchangeClipPathSel(ctx, static_cast<CClipPathSelDlg&>(dlg), apply != FALSE);
        break;
    case cliptools::kSettingsSelectEnclosure:
    case cliptools::kSettingsDeleteEnclosure:
        // The cast is the same for both enclosure commands; settingsId tells CClipTools which one
        // it is serving.
        CClipTools::ExchangeEnclosure(ctx, settingsId, static_cast<CEnclosureDlg&>(dlg), apply != FALSE);
        break;
    case cliptools::kSettingsDeletePart:
        CClipTools::ExchangeDeletePart(ctx, static_cast<CDelPtDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsLine: doc.Tools().Get<CLineTools>().ExchangeLine(ctx, static_cast<CLineDlg&>(dlg), apply != FALSE); break;
    case kSettingsLineAtAngle:
        doc.Tools().Get<CLineTools>().ExchangeLineAtAngle(ctx, static_cast<CLineAngleLineDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsLineDivider:
        // The line divider is kept by CCornerTools, not CLineTools, although it stands among the
        // line commands. CToolDialogs::RememberState looks for its dialog state in the same
        // family.
        doc.Tools().Get<CCornerTools>().ExchangeLineDivider(ctx, static_cast<CLineDividerDlg&>(dlg), apply != FALSE);
        break;
    // corner tools
    case kSettingsChamfer:
        doc.Tools().Get<CCornerTools>().ExchangeChamfer(ctx, static_cast<CChamferDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsFillet:
        doc.Tools().Get<CCornerTools>().ExchangeFillet(ctx, static_cast<CFilletDlg&>(dlg), apply != FALSE);
        break;
    // arc and circle tools
    case kSettingsArc: doc.Tools().Get<CRoundTools>().ExchangeArc(ctx, static_cast<CArcDlg&>(dlg), apply != FALSE); break;
    case kSettingsCircle:
        doc.Tools().Get<CRoundTools>().ExchangeCircle(ctx, static_cast<CCircleDlg&>(dlg), apply != FALSE);
        break;
    // shape tools
    case kSettingsRegularPolygon:
        doc.Tools().Get<CShapeTools>().ExchangeRegPoly(ctx, static_cast<CRegPolyDlg&>(dlg), apply != FALSE);
        break;
    case kSettingsStar: CShapeTools::ExchangeStar(ctx, static_cast<CStarDlg&>(dlg), apply != FALSE); break;
    // double line tool
    case kSettingsDoubleLine: CDblLineTools::ExchangeDblLine(ctx, static_cast<CDblLineDlg&>(dlg), apply != FALSE); break;
    // 3D effects
    case kSettings3DIsometric:
    case kSettings3DOblique:
    case kSettings3DPerspectiveSingle:
    case kSettings3DPerspectiveDouble:
        // Extrude and revolve have classes and exchanges of their own, so only these four need
        // settingsId passed on.
        CThreeDTools::ExchangeThreeD(ctx, settingsId, static_cast<CThreeDDlg&>(dlg), apply != FALSE);
        break;
    case kSettings3DExtrude: CThreeDTools::ExchangeExtrude(ctx, static_cast<CExtrudeDlg&>(dlg), apply != FALSE); break;
    case kSettings3DRevolve: CThreeDTools::ExchangeRevolve(ctx, static_cast<CRevolveDlg&>(dlg), apply != FALSE); break;
    case kSettingsRectArray: CArrayTools::ExchangeRectArray(ctx, static_cast<CRectArrayDlg&>(dlg), apply != FALSE); break;
    case kSettingsCircArray: CArrayTools::ExchangeCircArray(ctx, static_cast<CCircArrayDlg&>(dlg), apply != FALSE); break;
    // transforms
    case kSettingsMove:
    case kSettingsMirror:
    case kSettingsRotate:
    case kSettingsStretch:
    case kSettingsShear:
    case kSettingsDistort:
    case kSettingsMould:
    case kSettingsSize:
    // The nine transform commands each have a different dialog class, so dlg is passed on as the
    // base type and settingsId is what identifies the real one. A new transform therefore needs a
    // case in BuildToolDialog, a label here and handling in ExchangeTransform.
    case kSettingsMatrix: CTransformTools::ExchangeTransform(ctx, settingsId, dlg, apply != FALSE); break;
    // align, match size, space evenly
    case kSettingsAlign:
    case kSettingsMatchSize:
    // Three dialog classes share this call, so the base reference and the id travel together, as
    // for the transforms.
    case kSettingsSpaceEvenly: CAlignTools::ExchangeAlign(ctx, settingsId, dlg, apply != FALSE); break;
    // dimension tools
    case kSettingsDimension:
        CDimensionTools::ExchangeDimSettings(ctx, static_cast<CDimDlg&>(dlg), apply != FALSE);
        break;
    // point tools
    case kSettingsPointsAround:
    case kSettingsPointsAlong:
    // The around, along and dividing dialogs are also distinct classes, passed on uncast with the
    // id.
    case kSettingsPointsDividing: CPointTools::ExchangePoints(ctx, settingsId, dlg, apply != FALSE); break;
    // An unknown id leaves both the dialog and the tool variables as they were, and the caller is
    // not told.
    default: break;
    }
}

// The result belongs to the caller and holds no tool values yet; an exchange with apply false has
// to come before it is shown.
std::unique_ptr<CKVDialog> MakeToolDialog(COrlaDoc& doc, int settingsId)
{
    // Display() is dereferenced for every id, even those whose dialog ignores the display options,
    // so the document must already have them. The pad list is passed by address, not copied here.
    return BuildToolDialog(settingsId, *doc.Display(), &doc.m_drawing.m_padDefinitions);
}
