// The top information area as the active drawing feeds it: the layers it may draw on, the line
// and fill of new shapes with Lock Fill, the pad and the track width the board tools place, and, while the selection shows its
// frame, what the selected shapes share.
#include <vector>

#include "app/programframe.h"
#include "board/pad.h"
#include "document/tools/padtools.h"
#include "document/core/orladoc.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"
#include "platform/ui/view.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/drawing/layer.h"
#include "text/text.h"

namespace {

// Thick pens show as a wider sample line.
constexpr int kThickSamplePixels = 3;
// A fill that is neither plain nor empty shows its pattern in grey.
constexpr COLORREF kPatternGrey = 0x808080;
constexpr const char* kPadNameSeparator = ": ";
constexpr const char* kPadSizeSeparator = " x ";
constexpr const char* kPadHoleLead = "  Hole: ";

CTopAreaLine LineOf(const CShapePen& pen)
{
    CTopAreaLine line;
    line.style = pen.IsNone() ? 0 : 1;
    line.colour = pen.m_colour;
    line.widthPixels = pen.m_width > 0.0 ? kThickSamplePixels : 1;
    return line;
}

CTopAreaFill FillOf(const CShapeBrush& brush)
{
    CTopAreaFill fill;
    if (brush.IsEmpty())
        return fill;
    fill.kind = brush.IsSolid() ? CShowFillButton::kFillSolid : CShowFillButton::kFillPatterned;
    COLORREF colour = kPatternGrey;
    fill.colour = brush.GetFillColourIfAny(&colour) ? colour : kPatternGrey;
    return fill;
}

// The tool context the top area shows: the board sets by the attribute set, any other running
// tool draws with pen and fill.
int ToolContextOf(COrlaDoc& doc)
{
    switch (doc.ToolState().attribMode) {
    case 1: return kContextPadTool;
    case 2: return kContextTrackTool;
    case 3: return kContextBoardTool;
    case 5: return kContextOtherBoardTool;
    default: return doc.ToolState().curTool != kCmdSelectATool ? kContextPenAndFill : kContextNone;
    }
}

// The layer kinds a context draws on.
int LayerRequestOf(int context)
{
    switch (context) {
    case kContextPadTool: return kLayerRequestPad;
    case kContextTrackTool:
    case kContextBoardTool:
    case kContextOtherBoardTool: return kLayerRequestTrack;
    default: return kLayerRequestDrawing;
    }
}

unsigned ContentOf(const CShape& shape)
{
    if (shape.IsPadShape())
        return kContentPads;
    if (shape.IsTrackPath())
        return kContentTracks;
    if (dynamic_cast<const CText*>(&shape) != nullptr)
        return kContentText | kContentDrawing | (shape.IsOnCopperLayer() ? kContentCopperText : 0u);
    return kContentDrawing;
}

// In selection mode the list offers the layers the selection can be moved to: each takes at
// least one kind of shape the selection holds.
bool TakesSomeOf(const CLayer& layer, unsigned contents)
{
    if ((contents & (kContentPads | kContentTracks | kContentDrawing)) == 0)
        return layer.IsKindCompatible(kLayerRequestAny);
    return ((contents & kContentPads) && layer.IsKindCompatible(kLayerRequestPad)) ||
           ((contents & (kContentTracks | kContentCopperText)) && layer.IsKindCompatible(kLayerRequestTrack)) ||
           ((contents & kContentDrawing) && layer.IsKindCompatible(kLayerRequestDrawing));
}

// The pad a pad tool places: its size's name, its size (both sides where it has two) and the
// hole of a drilled pad, in millimetres when the units keep pad holes so.
CString PadText(const CPad& pad, const CUnits& units)
{
    CString text = pad.m_sizeName.IsEmpty() ? LoadStringOrMissing(pad.m_sizeNameId) : pad.m_sizeName;
    CString size;
    units.FormatLength(pad.m_sizeX, size);
    text += kPadNameSeparator;
    text += size;
    if (pad.GetSizeValueCount() == 2) {
        units.FormatLength(pad.m_sizeY, size);
        text += kPadSizeSeparator;
        text += size;
    }
    if (pad.m_drilled && pad.HasHoleOption()) {
        if (units.GetPadHoleAlwaysMm())
            units.FormatMmOrInch(pad.m_holeDiameter, TRUE, size);
        else
            units.FormatLength(pad.m_holeDiameter, size);
        text += kPadHoleLead;
        text += size;
    }
    return text;
}

}  // namespace

void CProgramFrame::RefreshTopArea()
{
    CTopArea& top = TopArea();
    CView* view = GetActiveView();
    if (CFrameWnd* child = MDIGetActive())
        view = child->GetActiveView();
    auto* doc = view != nullptr ? dynamic_cast<COrlaDoc*>(view->GetDocument()) : nullptr;
    if (!top.IsWindow() || doc == nullptr)
        return;
    // Coordinates along the grid's axes: both information areas say so, and the entry offers no
    // polar form.
    const BOOL axial = doc->m_drawSet.m_coordKind == 1 ? TRUE : FALSE;
    if (BottomArea().AxialMode != axial)
        SetAxialMode(axial);
    const CDrawVar& vars = doc->m_drawVar;
    const CLayerList& layerList = doc->m_drawing.m_layers;
    CShapeList& selection = doc->Selection();
    const bool selecting = doc->EditState().frameShown && selection.HasShapes();
    const int context = ToolContextOf(*doc);

    // What the selected shapes share; a value they do not share is shown as mixed.
    unsigned contents = 0;
    const CShape* first = nullptr;
    bool sameLayer = true, sameLine = true, sameFill = true;
    if (selecting) {
        for (POSITION pos = selection.GetHeadPosition(); pos;) {
            const CShape* shape = selection.GetNextShape(pos);
            if (shape == nullptr)
                continue;
            contents |= ContentOf(*shape);
            if (first == nullptr) {
                first = shape;
                continue;
            }
            sameLayer = sameLayer && shape->GetLayer() == first->GetLayer();
            sameLine = sameLine && !shape->GetPen().Differs(first->GetPen());
            sameFill = sameFill && !shape->GetBrush().Differs(first->GetBrush());
        }
    }

    std::vector<CTopAreaLayer> layers;
    const int request = LayerRequestOf(context);
    for (POSITION pos = layerList.GetHeadPosition(); pos;) {
        const CLayer* layer = layerList.GetNextLayer(pos);
        if (layer == nullptr)
            continue;
        const bool offered = selecting ? TakesSomeOf(*layer, contents)
                                       : layer->IsKindCompatible(request) || layer->m_id == layerList.m_currentId;
        if (offered)
            layers.push_back({layer->m_name, layer->m_id});
    }
    CString shownLayer;
    if (selecting && first != nullptr && sameLayer) {
        if (const CLayer* layer = layerList.FindById(first->GetLayer()))
            shownLayer = layer->m_name;
    } else if (!selecting) {
        if (const CString* name = layerList.GetCurrentLayerName())
            shownLayer = *name;
    }
    top.RefreshLayerList(layers, shownLayer);

    if (selecting && first != nullptr) {
        top.UpdateSelectionDisplay(TRUE, TRUE, contents);
        const CTopAreaLine line = LineOf(first->GetPen());
        const CTopAreaFill fill = FillOf(first->GetBrush());
        top.ShowSelectionAttributes(shownLayer, sameLine ? &line : nullptr, sameFill ? &fill : nullptr, vars.m_lockFill);
    } else {
        top.ShowCurrentAttributes(context, LineOf(vars.m_pen), FillOf(vars.m_brush), vars.m_lockFill);
    }
    const CUnits& units = doc->m_drawSet.m_units;
    CString track;
    units.FormatLength(vars.m_trackWidth, track);
    top.SetTrackText(track);
    top.SetPadText(PadText(CPadTools::PadOfCommand(doc->m_drawVar, doc->ToolState().curTool), units));
}
