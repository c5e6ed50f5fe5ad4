/*
 * Runs the layer, line and fill part of a property dialog on its own copies of a shape's layer id,
 * pen and brush. The caller fills it with TakeValues and TakeAttributes before the dialog opens,
 * because OnInitDialog reads the scheme, the flags and the copies to decide what is shown. The
 * buttons change the copies and redraw the samples. OnOK settles the layer id, after which
 * ApplyAttributes can write the copies to a shape and GiveValues can return the remembered
 * settings.
 */
#include "dialogs/properties/editshapedlg.h"

#include <algorithm>

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/penchoice.h"
#include "dialogs/properties/propertyids.h"
#include "fills/fillids.h"
#include "platform/base/stringtable.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shape.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CEditShapeDlg, CToolDlg)

namespace {

// CC_RGBINIT opens the colour dialog on the colour passed in, and CC_FULLOPEN shows its custom
// colour part at once.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
// A line sample is drawn this many pixels wide at most, whatever the pen's width.
constexpr int kSampleWidthPixels = 1;

// A hidden group takes its frame with it.
constexpr UINT kLineGroup[] = {kCtlLineStyle, kCtlLineColour, kCtlLineSwatch, kCtlLinePreview, kCtlLineFrame};
// In both groups the style control comes first, because ShowGroup disables entry 0.
constexpr UINT kFillGroup[] = {kCtlFillStyle, kCtlFillColour, kCtlFillSwatch, kCtlFillPreview, kCtlFillFrame};

}  // namespace

BOOL FillTakesColour(const CShapeBrush& brush) { return brush.IsEmpty() || brush.IsPlainFill(); }

CEditShapeDlg::CEditShapeDlg(UINT templateId, int promptId, CWnd* parent) : CToolDlg(templateId, promptId, parent)
{
    // These flags are only a starting point: a derived constructor may switch off more groups, as
    // long as it does so before OnInitDialog.
    const bool noStyle = std::find(std::begin(kTemplatesWithoutLineAndFill), std::end(kTemplatesWithoutLineAndFill),
                                   templateId) != std::end(kTemplatesWithoutLineAndFill);
    if (noStyle) {
        m_lineShown = m_lineEnabled = 0;
        m_fillShown = m_fillEnabled = 0;
    }
    // These two templates bring their own prompt, which replaces the one passed in.
    if (templateId == kTemplateTrackArea)
        HelpPromptId = kPromptEditTrackArea;
    else if (templateId == kTemplateClipPath)
        HelpPromptId = kPromptEditClipPath;
    OnCommandId(kCtlLineColour, [this] { OnLineColour(); });
    OnCommandId(kCtlFillColour, [this] { OnFillColour(); });
    OnCommandId(kCtlFillStyle, [this] { OnFillStyle(); });
    OnCommandId(kCtlLineStyle, [this] { OnLineStyle(); });
    OnNotify(kCtlLayerCombo, CBN_SELCHANGE, [this] { OnLayerChanged(); });
}

// The lists and the line types are held as plain pointers and not deleted here, so they must
// outlive the dialog.
void CEditShapeDlg::TakeValues(const CPropertyDialogValues& values)
{
    m_layers = values.layers;
    m_lineTypes = values.lineTypes;
    Units = values.units;
    m_origin = values.origin;
    m_layerScheme = values.layerScheme;
    // Scheme 0 means no layer choice. A dialog that called HideAttributeGroups in its constructor
    // keeps the layer hidden whatever the scheme.
    if (!m_attributesHidden)
        m_layerShown = m_layerEnabled = values.layerScheme != 0 ? 1 : 0;
    // The range is fixed when the dialog is built: the make layers join the board layers while
    // they count as drawing layers.
    m_boardLow = kBoardRangeLow;
    m_boardHigh = values.makeLayersAsDrawing ? kBoardRangeHighWithMake : kBoardRangeHigh;
    m_lineWidth = values.lineWidth;
    m_brushes = values.brushes;
    m_fillValue = values.fillValue;
}

void CEditShapeDlg::GiveValues(CPropertyDialogValues& values) const
{
    values.lineWidth = m_lineWidth;
    // Without fill settings in the values, the brushes and the fill value there are left as they
    // were.
    if (values.hasFillSettings) {
        values.brushes = m_brushes;
        values.fillValue = m_fillValue;
    }
}

void CEditShapeDlg::TakeAttributes(const CShape& shape)
{
    m_layerId = shape.GetLayer();
    m_pen.CopyFrom(shape.GetPen());
    m_brush.CopyFrom(shape.GetBrush());
}

void CEditShapeDlg::ApplyAttributes(CShape& shape) const
{
    shape.SetLayer(m_layerId, nullptr);
    shape.SetPenAndBrushRecalc(m_pen, m_brush);
}

void CEditShapeDlg::HideAttributeGroups()
{
    // The flag outlasts the constructor, so that a later TakeValues does not switch the layer
    // group on again.
    m_attributesHidden = TRUE;
    m_layerShown = m_layerEnabled = 0;
    m_lineShown = m_lineEnabled = 0;
    m_fillShown = m_fillEnabled = 0;
}

void CEditShapeDlg::DoDataExchange(CDataExchange* pDX)
{
    // The layer travels by name and not by list position; ChosenLayer turns the name back into a
    // layer.
    if (m_layerShown)
        DDX_CBString(pDX, kCtlLayerCombo, m_layerName);
}

BOOL CEditShapeDlg::OnInitDialog()
{
    if (m_layerScheme != 0 && m_layers) {
        m_openingLayerId = m_layerId;
        if (m_layerScheme == 2 && (m_layerId < m_boardLow || m_layerId > m_boardHigh))
            m_layerId = kBoardDrawingLayer;
        else if (m_layerScheme == 3 && m_layerId != kPrintGraphicsLayer && m_layerId != kPrintCutLinesLayer)
            m_layerId = kPrintGraphicsLayer;
    } else {
        m_layerShown = m_layerEnabled = 0;
    }
    if (m_lineShown && m_lineTypes) {
        // The sample buttons are attached before they are drawn, as ShowPen works on the attached
        // windows.
        m_lineSwatch.SubclassDlgItem(kCtlLineSwatch, this);
        m_linePreview.SubclassDlgItem(kCtlLinePreview, this);
        ShowPen();
    }
    if (m_fillShown && m_lineTypes) {
        m_fillSwatch.SubclassDlgItem(kCtlFillSwatch, this);
        m_fillPreview.SubclassDlgItem(kCtlFillPreview, this);
        ShowBrush();
    }
    const BOOL result = CToolDlg::OnInitDialog();

    if (m_layerShown) {
        FillLayerCombo();
        EnableControl(kCtlLayerCombo, m_layerEnabled);
    } else {
        // A template may lack these controls, hence the null test.
        for (UINT id : {kCtlLayerCombo, kCtlLayerLabel})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    }
    ShowGroup(kLineGroup, static_cast<int>(std::size(kLineGroup)), m_lineShown, m_lineEnabled);
    ShowGroup(kFillGroup, static_cast<int>(std::size(kFillGroup)), m_fillShown, m_fillEnabled);
    UpdateFillColourButton();
    return result;
}

// Hides the controls of a group that is off; it does not show any, so a visible group relies on
// the template. Ids the template lacks are passed over.
void CEditShapeDlg::ShowGroup(const UINT* ids, int count, int shown, int enabled)
{
    for (int i = 0; i < count; ++i) {
        CWnd* w = GetDlgItem(ids[i]);
        if (!w)
            continue;
        if (!shown)
            w->ShowWindow(SW_HIDE);
    }
    if (shown && !enabled)
        EnableControl(ids[0], FALSE);
}

// The kind test comes first and applies in every scheme. Scheme 2 then allows the board range with
// both ends included, scheme 3 the two print layers, and other schemes whatever passed the kind
// test.
BOOL CEditShapeDlg::IsOffered(const CLayer& layer) const
{
    if (m_layerKind != kAnyLayerKind && !layer.IsKindCompatible(m_layerKind))
        return FALSE;
    if (m_layerScheme == 2)
        return layer.m_id >= m_boardLow && layer.m_id <= m_boardHigh;
    if (m_layerScheme == 3)
        return layer.m_id == kPrintGraphicsLayer || layer.m_id == kPrintCutLinesLayer;
    return TRUE;
}

void CEditShapeDlg::FillLayerCombo()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayerCombo));
    if (!combo || !m_layers)
        return;
    combo->ResetContent();
    for (POSITION pos = m_layers->GetHeadPosition(); pos;) {
        const auto* layer = dynamic_cast<const CLayer*>(m_layers->GetNext(pos));
        if (layer && IsOffered(*layer))
            combo->AddString(layer->m_name.c_str());
    }
    // If the current layer was not offered, FindStringExact gives -1 and SetCurSel(-1) leaves the
    // list without a selection, while m_layerName still holds the name.
    if (const CLayer* current = m_layers->FindById(m_layerId)) {
        m_layerName = current->m_name;
        combo->SetCurSel(combo->FindStringExact(-1, m_layerName.c_str()));
    }
}

// The first layer in list order with exactly this name wins, and the kind test passes over a
// namesake of the wrong kind. On null the callers keep m_layerId as it is.
const CLayer* CEditShapeDlg::ChosenLayer() const
{
    if (!m_layers)
        return nullptr;
    for (POSITION pos = m_layers->GetHeadPosition(); pos;) {
        const auto* layer = dynamic_cast<const CLayer*>(m_layers->GetNext(pos));
        if (layer && layer->m_name == m_layerName && (m_layerKind == kAnyLayerKind || layer->IsKindCompatible(m_layerKind)))
            return layer;
    }
    return nullptr;
}

// Takes over the layer's id, and with recolour also its colour for pen and brush. A layer that
// does not use its colour changes the id alone.
void CEditShapeDlg::TakeLayerChoice(BOOL recolour)
{
    const CLayer* layer = ChosenLayer();
    if (!layer)
        return;
    m_layerId = layer->m_id;
    if (!recolour || !layer->m_usesColour)
        return;
    // An empty line or fill stays empty.
    if (!m_pen.IsNone()) {
        m_pen.m_colour = layer->m_colour;
        ShowPen();
    }
    if (!m_brush.IsEmpty()) {
        m_brush.SetFillColour(layer->m_colour);
        ShowBrush();
    }
}

void CEditShapeDlg::OnLayerChanged()
{
    // The new name must be in m_layerName before ChosenLayer looks for it.
    UpdateData(TRUE);
    TakeLayerChoice(TRUE);
}

void CEditShapeDlg::ShowPen()
{
    if (!m_lineTypes)
        return;
    // The swatch takes the pen's colour even when there is no line; only the preview is emptied.
    m_lineSwatch.SetColour(m_pen.m_colour);
    if (m_pen.IsNone())
        m_linePreview.SetEmpty();
    else
        m_linePreview.SetPen(m_pen.m_style, m_pen.m_colour, kSampleWidthPixels);
}

void CEditShapeDlg::ShowBrush()
{
    if (!m_lineTypes)
        return;
    m_fillPreview.LineTypes = m_lineTypes;
    m_fillPreview.SetBrush(m_brush, 1);
    if (m_brush.IsEmpty())
        m_fillSwatch.SetEmpty();
    else
        m_fillSwatch.SetColour(m_brush.GetFillColour());
}

// Has to follow each fill chosen in a dialog, since the new fill may be one that takes no single
// colour.
void CEditShapeDlg::UpdateFillColourButton()
{
    if (!m_fillShown)
        return;
    EnableControl(kCtlFillColour, FillTakesColour(m_brush));
}

void CEditShapeDlg::OnLineColour()
{
    if (ChoosePenColour(this, m_pen, kStrLineColourTitle))
        ShowPen();
}

void CEditShapeDlg::OnFillColour()
{
    CKVColorDialog dlg(m_brush.GetFillColour(), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourTitle);
    if (dlg.DoModal() != IDOK)
        return;
    const COLORREF colour = dlg.GetColor();
    // An unfilled shape gets a solid fill of the colour; a hatch keeps its hatch.
    if (m_brush.IsEmpty())
        m_brush.SetSolidColour(colour);
    else
        m_brush.SetFillColour(colour);
    ShowBrush();
    UpdateFillColourButton();
}

// The fill dialog works on copies, so leaving it without OK changes nothing here.
void CEditShapeDlg::OnFillStyle()
{
    CFillDlg dlg(FillDialogTemplate(), this);
    dlg.WorkingBrush.CopyFrom(m_brush);
    // Slot i belongs to brush kind i + 1, so slot 0 passes on a brush of kind 1 only. A slot whose
    // brush is of another kind is skipped, and the fill dialog keeps what it has there.
    for (size_t i = 0; i < m_brushes.size(); ++i)
        if (m_brushes[i].GetKind() == static_cast<int>(i) + 1)
            dlg.KindBrushes[i].CopyFrom(m_brushes[i]);
    // A remembered value of zero or less counts as none, and the fill dialog's own default stands.
    dlg.DefaultPenWidth = m_fillValue > 0.0 ? m_fillValue : dlg.DefaultPenWidth;
    dlg.Units = Units;
    dlg.LineTypes = m_lineTypes;
    if (dlg.DoModal() != IDOK)
        return;
    m_brush.CopyFrom(dlg.WorkingBrush);
    // All slots come back, not just the chosen one, so that GiveValues can hand them on.
    for (size_t i = 0; i < m_brushes.size(); ++i)
        m_brushes[i].CopyFrom(dlg.KindBrushes[i]);
    m_fillValue = dlg.DefaultPenWidth;
    ShowBrush();
    UpdateFillColourButton();
}

void CEditShapeDlg::OnLineStyle()
{
    if (ChoosePenStyle(this, m_pen, m_lineWidth, m_lineTypes, Units, m_styleMode))
        ShowPen();
}

void CEditShapeDlg::OnOK()
{
    UpdateData(TRUE);
    if (m_layerShown) {
        // If no layer matches the name, the current id stands in for the choice. Suppose a shape
        // opened in scheme 2 from a layer outside the board range: it was shown on
        // kBoardDrawingLayer, and if that is still the choice, the id it opened with returns.
        const CLayer* chosen = ChosenLayer();
        const int chosenId = chosen ? chosen->m_id : m_layerId;
        const BOOL openedOutsideBoard = m_openingLayerId < m_boardLow || m_openingLayerId > m_boardHigh;
        const BOOL openedOutsidePrint =
            m_openingLayerId != kPrintGraphicsLayer && m_openingLayerId != kPrintCutLinesLayer;
        // A shape on a layer the combo cannot show keeps it unless the user picks another.
        if (m_layerScheme == 2 && chosenId == kBoardDrawingLayer && openedOutsideBoard)
            m_layerId = m_openingLayerId;
        else if (m_layerScheme == 3 && chosenId == kPrintGraphicsLayer && openedOutsidePrint)
            m_layerId = m_openingLayerId;
        else
            // The layer's colour was applied when it was picked; a colour chosen since stays.
            TakeLayerChoice(chosenId != m_layerId);
    }
    // Closing comes last, with m_layerId already final for a derived dialog that calls
    // ApplyAttributes afterwards.
    CToolDlg::OnOK();
}

BOOL CEditShapeDlg::InitWithGeometryFields(const CShape& shape)
{
    TakeAttributes(shape);
    // The qualified call stops virtual dispatch from going back into the derived OnInitDialog that
    // called this.
    const BOOL result = CEditShapeDlg::OnInitDialog();
    ReloadControls();
    EnableControl(kCtlUpdate, FALSE);
    return result;
}

// Nothing in this base enables OK again; that is left to the derived dialog once it has taken the
// typed values.
void CEditShapeDlg::NoteGeometryTyped(int& changed)
{
    changed = 1;
    EnableControl(IDOK, FALSE);
    EnableControl(kCtlUpdate, TRUE);
}
