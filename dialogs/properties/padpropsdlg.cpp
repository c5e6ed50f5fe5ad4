/*
 * Edits a pad's kind, named size, hole, angle and position, and in one template also picks which
 * kinds of pads a change applies to. The template id given to the constructor decides which of
 * these parts are active. m_pad is the working copy: the kind and size lists write to it at once,
 * typed fields reach it through ReadFields, and ShowValues turns it back into texts. A change of
 * kind refills the size list, which chooses a size for the new kind and then refreshes the
 * dependent controls. OnOK reads the fields, lets the base settle the layer and recalculates the
 * pad.
 */
#include "dialogs/properties/padpropsdlg.h"

#include <algorithm>
#include <cmath>

#include "dialogs/properties/newpaddlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/propertyids.h"
#include "dialogs/tools/toolids.h"
#include "foundation/parsevalue.h"
#include "foundation/stringids.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/core/shapelist.h"

IMPLEMENT_DYNAMIC(CEditPadDlg, CEditShapeDlg)

namespace {

// The row picked in the kind list is the index into this table, so the list must keep the order in
// which FillTypeCombo adds the names.
constexpr int kKindBySelection[kPadKindCount] = {kPadCircular, kPadSquare, kPadRect,
                                                 kPadRoundRect, kPadEllipse, kPadEdgeConnector};
// These follow the order of kKindBySelection, and the two tables have to be changed together.
constexpr UINT kKindNames[kPadKindCount] = {18384, 18386, 18388, 18387, 18385, 18389};

// The names a pad's size goes by and their ids; any other name is the user's own (id 0).
constexpr UINT kNamedSizes[] = {18422, 18416, 18417, 18418, 18423, IDS_PAD_SIZE_CUSTOM};
// The boxes of the pads-to-be-changed group, in the order of the remembered choice.
constexpr UINT kFilterBoxes[kPadFilterChoices] = {kCtlPadsAll,       kCtlPadsCircular, kCtlPadsSquare, kCtlPadsRoundRect,
                                                  kCtlPadsRect,      kCtlPadsEllipse,  kCtlPadsEdge};
// The sizes TakeSizeName falls back on when a name has no definition for the kind.
constexpr UINT kExtraSmall = 18422, kSmall = 18416, kMedium = 18417, kLarge = 18418, kExtraLarge = 18423;

int PromptFor(UINT templateId)
{
    switch (templateId) {
    case kTemplateAdjustPad: return kPromptAdjustPad;
    case kTemplatePadSize: return kPromptPadValues;
    case kTemplateChangePads: return kPromptChangePads;
    default: return kPromptEditPad;
    }
}

// Compares with the loaded texts, so a name is recognised only if it is spelled as in the string
// table.
UINT IdOfName(const CString& name)
{
    for (UINT id : kNamedSizes)
        if (name == LoadStringOrMissing(id))
            return id;
    return IDS_PAD_SIZE_USER;
}

} // namespace

CEditPadDlg::CEditPadDlg(UINT templateId, const CShapeList* sizes, CWnd* parent)
    : CEditShapeDlg(templateId, PromptFor(templateId), parent), m_sizes(sizes)
{
    // The flags set here steer the field exchange as well as the reading, so they must agree with
    // what the template contains.
    m_orientationUsed = templateId != kTemplatePadSize;
    m_positionShown = templateId == kTemplatePadProps || templateId == kTemplateAdjustPad;
    m_filterActive = templateId == kTemplateChangePads;
    m_lineShown = m_lineEnabled = 0;
    m_fillShown = m_fillEnabled = 0;
    m_layerKind = kLayerRequestPad;
    if (templateId == kTemplateAdjustPad || templateId == kTemplateChangePads)
        HideAttributeGroups();
    OnNotify(kCtlPadType, CBN_SELCHANGE, [this] { OnTypeChanged(); });
    OnNotify(kCtlPadSizeName, CBN_SELCHANGE, [this] { OnSizeChanged(); });
    OnCommandId(kCtlPadDrilled, [this] { OnDrilled(); });
    OnCommandId(kCtlPadMaxPrecision, [this] { OnMaxPrecision(); });
    OnCommandId(kCtlPadsAll, [this] { OnAllPads(); });
}

// Gives the position in kFilterBoxes, which differs from the kind list: there the round rectangle
// comes before the rectangle. An unknown kind gives 0, the place of the box for all pads.
int CEditPadDlg::FilterIndexOfKind(int kind)
{
    switch (kind) {
    case kPadCircular: return 1;
    case kPadSquare: return 2;
    case kPadRoundRect: return 3;
    case kPadRect: return 4;
    case kPadEllipse: return 5;
    case kPadEdgeConnector: return 6;
    default: return 0;
    }
}

// A selection outside the table, such as -1 for no row, leaves the current kind alone.
int CEditPadDlg::SelectionToPadKind(int selection, int current)
{
    if (selection < 0 || selection >= kPadKindCount)
        return current;
    return kKindBySelection[selection];
}

// The inverse of SelectionToPadKind; -1 for an unknown kind leaves the list without a selection.
int CEditPadDlg::PadKindToSelection(int kind)
{
    for (int i = 0; i < kPadKindCount; ++i)
        if (kKindBySelection[i] == kind)
            return i;
    return -1;
}

void CEditPadDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kCtlPadType, m_typeSel);
    DDX_CBIndex(pDX, kCtlPadSizeName, m_sizeSel);
    DDX_Check(pDX, kCtlPadDrilled, m_drilledCheck);
    DDX_Text(pDX, kCtlPadSizeX, m_sizeXText);
    DDX_Text(pDX, kCtlPadSizeY, m_sizeYText);
    DDX_Text(pDX, kCtlPadHole, m_holeText);
    // Exchanged only where the template has these fields, because a DDX call fails on a missing
    // control.
    if (m_positionShown) {
        DDX_Text(pDX, kCtlPadPositionX, m_xText);
        DDX_Text(pDX, kCtlPadPositionY, m_yText);
    }
    if (m_orientationUsed)
        DDX_Text(pDX, kCtlPadOrientation, m_angleText);
    DDX_Check(pDX, kCtlPadMaxPrecision, m_maxPrecision);
    if (m_filterActive)
        for (int i = 0; i < kPadFilterChoices; ++i)
            DDX_Check(pDX, kFilterBoxes[i], m_padFilter[static_cast<size_t>(i)]);
}

// Box 0 stands for all pads, and while it is ticked the single kinds are greyed.
void CEditPadDlg::EnableFilterBoxes()
{
    if (!m_filterActive)
        return;
    for (int i = 1; i < kPadFilterChoices; ++i)
        EnableControl(kFilterBoxes[i], !m_padFilter[0]);
}

void CEditPadDlg::OnAllPads()
{
    UpdateData(TRUE);
    // All ticks every kind; without it only the kind of the pad being set stays ticked.
    for (int i = 1; i < kPadFilterChoices; ++i)
        m_padFilter[static_cast<size_t>(i)] = m_padFilter[0] ? 1 : 0;
    // For a circular pad the loop has just cleared boxes 1 to 6, and this ticks box 1 again.
    if (!m_padFilter[0])
        m_padFilter[static_cast<size_t>(FilterIndexOfKind(m_pad.m_kind))] = 1;
    ReloadControls();
    EnableFilterBoxes();
}

void CEditPadDlg::Show(UINT id, BOOL shown)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// ReadFields formats the old value with this same function to see whether a text was touched, so
// display and comparison must not drift apart.
void CEditPadDlg::FormatValue(double mm, CString& text) const
{
    if (m_maxPrecision && Units)
        Units->FormatLengthWithPrecision(mm, IDP_DECIMALS_7, text);
    else
        FormatLength(mm, text);
}

BOOL CEditPadDlg::OnInitDialog()
{
    // The layer and the drilled tick have to be in place before the base opens, which already
    // works with them.
    TakeAttributes(m_pad);
    m_drilledCheck = m_pad.m_drilled ? 1 : 0;
    const BOOL result = CEditShapeDlg::OnInitDialog();
    FillTypeCombo();
    m_typeSel = PadKindToSelection(m_pad.m_kind);
    ShowValues();
    // FALSE keeps the pad's own angle and size, since nothing was changed yet; it only fills the
    // list and selects the pad's size name.
    FillSizeCombo(FALSE);
    EnableFilterBoxes();
    // The base kept the values before they were shown: keep them again as the user sees them.
    SaveValues();
    return result;
}

// Keeps the texts and the pad together, so that RestoreValues puts back a matching pair.
void CEditPadDlg::SaveValues()
{
    m_saved = {m_typeSel, m_sizeSel, m_drilledCheck, m_sizeXText, m_sizeYText, m_holeText};
    m_savedPad.CopyAll(m_pad);
}

void CEditPadDlg::RestoreValues()
{
    m_typeSel = m_saved.typeSel;
    m_drilledCheck = m_saved.drilledCheck;
    m_sizeXText = m_saved.sizeXText;
    m_sizeYText = m_saved.sizeYText;
    m_holeText = m_saved.holeText;
    m_pad.CopyAll(m_savedPad);
    // Without a window there is no list to search, so the saved row is put back directly.
    // Otherwise FillSizeCombo finds the row again by the pad's size name, which is why the pad is
    // restored first.
    if (!IsWindow()) {
        m_sizeSel = m_saved.sizeSel;
        return;
    }
    // The size list and the fields shown follow the kind and the drilled flag put back.
    FillSizeCombo(FALSE);
}

void CEditPadDlg::FillTypeCombo()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlPadType));
    if (!combo)
        return;
    combo->ResetContent();
    for (UINT id : kKindNames)
        combo->AddString(LoadStringOrMissing(id));
}

// The same size name may exist for several kinds, so the kind has to match as well. Without a list
// nothing is defined.
BOOL CEditPadDlg::HasDefinition(const CString& name) const
{
    if (!m_sizes)
        return FALSE;
    for (POSITION pos = m_sizes->GetHeadPosition(); pos;) {
        const auto* d = dynamic_cast<const CPad*>(m_sizes->GetNextShape(pos));
        if (d && d->m_kind == m_pad.m_kind && d->m_sizeName == name)
            return TRUE;
    }
    return FALSE;
}

void CEditPadDlg::TakeSizeName(const CString& chosen)
{
    CString name = chosen;
    const CString custom = LoadStringOrMissing(IDS_PAD_SIZE_CUSTOM);
    // A name not defined for this kind is replaced by a near one: kExtraSmall by kSmall,
    // kExtraLarge by kLarge, any other by kMedium. If that one is not defined either, kMedium is
    // used. The custom name needs no definition and passes unchanged.
    if (name != custom && !HasDefinition(name)) {
        if (name == LoadStringOrMissing(kExtraSmall))
            name = LoadStringOrMissing(kSmall);
        else if (name == LoadStringOrMissing(kExtraLarge))
            name = LoadStringOrMissing(kLarge);
        else
            name = LoadStringOrMissing(kMedium);
        if (!HasDefinition(name))
            name = LoadStringOrMissing(kMedium);
    }
    m_pad.SetSizeName(IdOfName(name), name);
    // The name must be set before the definition is looked up, and the callers show the pad's
    // values only after this.
    if (m_sizes) {
        const CPadDefinitions definitions(*m_sizes);
        m_pad.LookUpDefinition(&definitions);
    }
}

// Fills the size list for the pad's kind and adjusts the fields that depend on the kind. With
// typeChanged it also resets the angle, ticks the hole where one is possible, and picks a size for
// the new kind.
void CEditPadDlg::FillSizeCombo(BOOL typeChanged)
{
    if (typeChanged) {
        m_pad.m_angle = 0.0;
        if (m_pad.HasHoleOption())
            m_drilledCheck = 1;
    }
    // Turning a circle changes nothing, so its angle is hidden; ReadFields sets it to zero.
    const BOOL turnable = m_orientationUsed && m_pad.m_kind != kPadCircular;
    Show(kCtlPadOrientationLabel, turnable);
    Show(kCtlPadOrientation, turnable);
    const BOOL two = m_pad.GetSizeValueCount() == 2;
    Show(kCtlPadSizeBy, two);
    Show(kCtlPadSizeY, two);
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlPadSizeName));
    CString first;
    if (combo) {
        combo->ResetContent();
        for (POSITION pos = m_sizes ? m_sizes->GetHeadPosition() : nullptr; pos;) {
            const auto* d = dynamic_cast<const CPad*>(m_sizes->GetNextShape(pos));
            if (!d || d->m_kind != m_pad.m_kind)
                continue;
            // The first definition of this kind serves as the choice when a custom pad changes its
            // kind.
            if (first.IsEmpty())
                first = d->m_sizeName;
            combo->AddString(d->m_sizeName);
        }
        combo->AddString(LoadStringOrMissing(IDS_PAD_SIZE_CUSTOM));
    }
    if (typeChanged) {
        // A custom pad moves to the first defined size of the new kind, if there is one. A pad
        // with another name tries to keep that name, and TakeSizeName replaces it where the new
        // kind lacks it.
        if (m_pad.m_sizeNameId == IDS_PAD_SIZE_CUSTOM && !first.IsEmpty())
            TakeSizeName(first);
        else
            TakeSizeName(m_pad.m_sizeName);
        // What the user typed of the position stays.
        ShowValues(FALSE);
    }
    if (combo) {
        // A name the list does not contain selects its last row.
        const int at = combo->FindStringExact(-1, m_pad.m_sizeName);
        m_sizeSel = at >= 0 ? at : combo->GetCount() - 1;
    }
    RefreshDependents();
}

void CEditPadDlg::ShowValues(BOOL all)
{
    FormatValue(m_pad.m_sizeX, m_sizeXText);
    FormatValue(m_pad.m_sizeY, m_sizeYText);
    // The hole is shown as the pad size dialogs show it: in millimetres when the units say so.
    FormatPadValue(Units, m_maxPrecision, m_pad.m_holeDiameter, TRUE, m_holeText);
    // The position is shown relative to the origin: a centre at 50 with the origin at 20 reads 30.
    if (all) {
        FormatValue(m_pad.m_centre.x - m_origin.x, m_xText);
        FormatValue(m_pad.m_centre.y - m_origin.y, m_yText);
    }
    if (m_maxPrecision && Units)
        Units->FormatDirectionWithPrecision(m_pad.m_angle, IDP_DECIMALS_7, m_angleText);
    else
        FormatDirection(m_pad.m_angle, m_angleText);
    ReloadControls();
}

// Brings the pad's drilled flag, the hole fields and the enabled state in line with the kind and
// the size. The controls are loaded again at the end because the tick may have been cleared on the
// way.
void CEditPadDlg::RefreshDependents()
{
    ReloadControls();
    const BOOL edge = !m_pad.HasHoleOption();
    if (edge)
        m_drilledCheck = 0;
    m_pad.m_drilled = m_drilledCheck;
    Show(kCtlPadDrilled, !edge);
    Show(kCtlPadHoleLabel, !edge && m_drilledCheck);
    Show(kCtlPadHole, !edge && m_drilledCheck);
    // The sizes and the hole of a named size come from its definition, so they can be typed only
    // for a pad without one.
    const BOOL custom = !m_pad.HasNamedSize();
    for (UINT id : {kCtlPadSizeX, kCtlPadSizeY, kCtlPadHole})
        EnableControl(id, custom);
    ReloadControls();
}

void CEditPadDlg::OnTypeChanged()
{
    UpdateData(TRUE);
    // The kind is set first, because the size list is filtered by it.
    m_pad.m_kind = SelectionToPadKind(m_typeSel, m_pad.m_kind);
    FillSizeCombo(TRUE);
}

void CEditPadDlg::OnSizeChanged()
{
    UpdateData(TRUE);
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlPadSizeName));
    CString chosen;
    // GetLBText needs a valid row, and the selection is -1 when nothing is picked.
    if (combo && m_sizeSel >= 0)
        combo->GetLBText(m_sizeSel, chosen);
    TakeSizeName(chosen);
    ShowValues(FALSE);
    RefreshDependents();
}

void CEditPadDlg::OnDrilled()
{
    UpdateData(TRUE);
    RefreshDependents();
}

void CEditPadDlg::OnMaxPrecision()
{
    UpdateData(TRUE);
    const int wanted = m_maxPrecision;
    m_maxPrecision = wanted ? 0 : 1;   // the fields were shown with the old precision
    if (!ReadFields()) {
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    ShowValues();
    RefreshDependents();
}

// Takes the fields over one after another and stops at the first bad one, so values accepted
// before a refusal are already in m_pad. The kind comes first, since it decides how many sizes
// there are and whether a hole is possible.
BOOL CEditPadDlg::ReadFields()
{
    UpdateData(TRUE);
    m_pad.m_kind = SelectionToPadKind(m_typeSel, m_pad.m_kind);
    const auto parse = [this](const CString& text, double old, double& mm) {
        CString shown;
        FormatValue(old, shown);
        // An untouched field keeps the exact value the text only rounds.
        if (text == shown) {
            mm = old;
            return true;
        }
        return ParseLength(text, old, mm) && std::isfinite(mm);
    };
    double first = m_pad.m_sizeX;
    if (!parse(m_sizeXText, m_pad.m_sizeX, first) || !(first > 0.0))
        return Refuse(IDS_INVALID_VALUE, kCtlPadSizeX);
    // The angle field of a circular pad is hidden, so its text is not read and cannot cause a
    // refusal.
    if (m_pad.m_kind == kPadCircular) {
        m_pad.m_angle = 0.0;
    } else if (m_orientationUsed) {
        double degrees = 0.0;
        if (!ParseDirection(m_angleText, degrees) || !std::isfinite(degrees))
            return Refuse(kMsgInvalidAngle, kCtlPadOrientation);
        m_pad.m_angle = degrees;
    }
    if (m_pad.GetSizeValueCount() == 1) {
        m_pad.m_sizeX = m_pad.m_sizeY = first;
    } else {
        double second = m_pad.m_sizeY;
        if (!parse(m_sizeYText, m_pad.m_sizeY, second) || !(second > 0.0))
            return Refuse(IDS_INVALID_VALUE, kCtlPadSizeY);
        // The larger value goes to m_sizeX whichever field it was typed in, so 2 and 5 become 5 by
        // 2.
        m_pad.m_sizeX = std::max(first, second);
        m_pad.m_sizeY = std::min(first, second);
    }
    if (m_positionShown) {
        // Both coordinates are read before the centre is set, so a bad y does not leave the pad
        // moved in x alone.
        double x = 0.0, y = 0.0;
        if (!parse(m_xText, m_pad.m_centre.x - m_origin.x, x))
            return Refuse(IDS_INVALID_VALUE, kCtlPadPositionX);
        if (!parse(m_yText, m_pad.m_centre.y - m_origin.y, y))
            return Refuse(IDS_INVALID_VALUE, kCtlPadPositionY);
        m_pad.m_centre = CDPoint(x + m_origin.x, y + m_origin.y);
    }
    if (!m_pad.HasHoleOption()) {
        m_pad.m_drilled = 0;
        return TRUE;
    }
    m_pad.m_drilled = m_drilledCheck;
    double hole = m_pad.m_holeDiameter;
    // The hole has its own reader because it may be shown in millimetres whatever the length unit;
    // its untouched text must be compared in the format ShowValues used for it.
    const auto parseHole = [this](const CString& text, double old, double& mm) {
        CString shown;
        FormatPadValue(Units, m_maxPrecision, old, TRUE, shown);
        if (text == shown) {
            mm = old;
            return true;
        }
        if (!Units || !Units->GetPadHoleAlwaysMm())
            return ParseLength(text, old, mm) && std::isfinite(mm);
        int error = kParseOk;
        const double value = Units->ParseMmOrInch(text, TRUE, &error);
        if (error != kParseOk || !std::isfinite(value))
            return false;
        mm = value;
        return true;
    };
    // The hole is read even when the pad is not drilled, so a valid diameter stays with the pad.
    const bool readable = parseHole(m_holeText, m_pad.m_holeDiameter, hole) && hole >= 0.0;
    // Both comparisons are strict: in a pad of 5 by 2 a hole of 2 does not fit, since 2 < 2 is
    // false.
    const bool fits = readable && hole < m_pad.m_sizeX && hole < m_pad.m_sizeY;
    if (!readable || !fits) {
        if (m_pad.m_drilled)
            return Refuse(readable ? static_cast<int>(kMsgPadHoleTooBig) : static_cast<int>(IDS_INVALID_VALUE), kCtlPadHole);
        // An undrilled pad drops an impossible hole without a word.
        hole = 0.0;
    }
    m_pad.m_holeDiameter = hole;
    // Only an undrilled pad gets this far with a bad hole; its definition is looked up again with
    // the hole at zero.
    if (!readable || !fits) {
        m_pad.m_holeDiameter = 0.0;
        if (m_sizes) {
            const CPadDefinitions definitions(*m_sizes);
            m_pad.LookUpDefinition(&definitions);
        }
    }
    return TRUE;
}

void CEditPadDlg::OnOK()
{
    if (!ReadFields())
        return;
    CEditShapeDlg::OnOK();
    // The base has settled m_layerId by now. Where the layer group is hidden, the pad stays on its
    // own layer.
    if (m_layerShown)
        m_pad.SetLayer(m_layerId, m_layers);
    // Recalculated last, when geometry and layer are both final.
    m_pad.Recalc();
}
