/*
 * Edits a dimension's settings in m_settings, leaving the dimension itself alone. A caller goes
 * through TakeDimension, DoModal and, after IDOK, MakeEditedCopy. ShowValues turns the settings
 * into strings and button indexes, DoDataExchange moves these to and from the controls, and
 * ReadFields checks them and stores them on OK. The Units and Text buttons write to m_settings as
 * soon as their own dialogs are confirmed, so later steps see those changes before the main dialog
 * closes. Separate small dialogs choose the units and take a text.
 */
#include "dialogs/dimensions/dimdlg.h"

#include <new>

#include "dialogs/dimensions/dimdlgids.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/txtindlg.h"
#include "dimensions/dim.h"
#include "foundation/genunit.h"
#include "foundation/stringids.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/controls.h"
#include "text/textenvironment.h"
#include "shell/unitsdlg.h"

IMPLEMENT_DYNAMIC(CDimDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CDimUnitsDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CDimTextInDlg, CKVDialog)

namespace {

// Values of m_lengthUnitSet that shorten the list of length units; another value gives the long
// list.
constexpr int kLengthSetMmInch = 1;
constexpr int kLengthSetMmCmInch = 2;
constexpr char kComma = ',';
constexpr char kPeriod = '.';

// Null when the control is missing or is not a combo box, so callers test the result before they
// fill it.
CComboBox* Combo(CWnd& dialog, UINT id) { return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// Ids from IDU_DEGREES up are taken as angle units and lower ones as length units, so the order of
// the unit ids matters. Precision ids are told apart by the flag, not by their value. Without
// units the name is empty.
CString IdText(const CUnits* units, int id, bool precision)
{
    if (!units)
        return CString();
    return precision ? units->GetPrecisionNameById(id)
                     : (id >= IDU_DEGREES ? units->GetAngleUnitNameById(id) : units->GetLengthUnitNameById(id));
}

} // namespace

// ---- Dimension Settings ----------------------------------------------------------------------

CDimDlg::CDimDlg(CWnd* parent) : CEditShapeDlg(kTemplateDimSettings, kPromptDimSettings, parent)
{
    m_nIDHelp = kPromptDimSettings;
    for (UINT id : {kCtlDimUnitsAuto, kCtlDimUnitsManual, kCtlDimProjectionManual, kCtlDimProjectionFixed})
        OnNotify(id, BN_CLICKED, [this] {
            // The members must be read first, since EnableDependents looks at them and not at the
            // buttons.
            UpdateData(TRUE);
            EnableDependents();
        });
    OnCommandId(kCtlDimSetDefaults, [this] { OnSetDefaults(); });
    OnCommandId(kCtlDimUnits, [this] { OnUnitsButton(); });
    OnCommandId(kCtlDimText, [this] { OnTextButton(); });
    SetUnitFields({kCtlDimArrowLength, kCtlDimProjectionGap, kCtlDimProjectionLength}, {kCtlDimArrowAngle});
}

// The tool's settings go in first and the dimension's own are laid over them. Setting m_editing
// lets the Text button open the text entry for a dimension measured by hand.
void CDimDlg::TakeDimension(const CDim& dim, const CDimSettings& toolSettings)
{
    m_settings = toolSettings;
    dim.GetSettings(&m_settings);
    TakeAttributes(dim);
    m_editing = TRUE;
}

// The caller owns the copy; null means that none could be made. The pen comes from m_pen, the one
// the dialog edits. The copy is not rebuilt here: RunDimProperties applies the attributes and then
// calls Recalc.
CDim* CDimDlg::MakeEditedCopy(const CDim& dim) const
{
    auto* copy = static_cast<CDim*>(dim.CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    copy->TakeSettings(m_settings);
    copy->m_autoMeasure = m_settings.autoMeasure;
    copy->m_autoUnits = m_settings.autoUnits;
    copy->GetText().CopyFrom(m_settings.text);
    copy->SetPen(m_pen);
    return copy;
}

void CDimDlg::FormatScale(double value, CString& text) const
{
    if (Units)
        Units->FormatInLengthUnit(value, text);
    else
        text = CGenUnit::FormatFullPrecision(value);
}

// Leaves value as it was on failure; having no Units counts as a failure.
bool CDimDlg::ParseScale(const CString& text, double& value) const
{
    if (!Units)
        return false;
    int error = 0;
    // Both values are lengths in the drawing's unit; only their ratio is used.
    const double v = Units->ParseLength(text, &error);
    if (error)
        return false;
    value = v;
    return true;
}

// Fills only the members. The controls change when an exchange follows, through the base
// OnInitDialog or ReloadControls.
void CDimDlg::ShowValues()
{
    const CDimSettings& s = m_settings;
    FormatLength(s.arrowLength, m_arrowLengthText);
    // The arrowhead's half-angle is an amount, not a direction: the drawing's sense of turning
    // does not apply, neither shown nor read.
    FormatAngleAmount(s.arrowAngle, m_arrowAngleText);
    FormatLength(s.projectionGap, m_gapText);
    FormatLength(s.projectionLength, m_fixedText);
    FormatScale(s.dimScale, m_dimScaleText);
    FormatScale(s.worldScale, m_worldScaleText);
    // The automatic choice is the first button of its group, so these two flags are turned round:
    // autoMeasure TRUE gives 0, FALSE gives 1. ReadFields turns them back.
    m_measure = s.autoMeasure ? 0 : 1;
    m_units = s.autoUnits ? 0 : 1;
    m_arrowType = s.arrowType;
    m_fixed = s.fixedProjection ? 1 : 0;
    m_match = s.matchColours ? 1 : 0;
    m_diameterSymbol = s.diameterSymbol;
}

void CDimDlg::EnableDependents()
{
    EnableControl(kCtlDimUnits, m_units == 1);
    EnableControl(kCtlDimProjectionLength, m_fixed == 1);
}

BOOL CDimDlg::OnInitDialog()
{
    // Comes before the base class so that its first exchange already finds the values.
    ShowValues();
    const BOOL result = CEditShapeDlg::OnInitDialog();
    if (CComboBox* symbols = Combo(*this, kCtlDimDiameterSymbol)) {
        symbols->ResetContent();
        symbols->AddString(kDimOldDiameterSymbol);
        symbols->AddString(kDimDiameterSymbol);
    }
    // Emptying the combo box also clears its edit text, so the values are put into the controls
    // again once the list is filled.
    ReloadControls();
    EnableDependents();
    return result;
}

void CDimDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlDimArrowLength, m_arrowLengthText);
    DDX_Text(pDX, kCtlDimArrowAngle, m_arrowAngleText);
    DDX_Text(pDX, kCtlDimProjectionGap, m_gapText);
    DDX_Text(pDX, kCtlDimProjectionLength, m_fixedText);
    DDX_Text(pDX, kCtlDimDimensionedScale, m_dimScaleText);
    DDX_Text(pDX, kCtlDimWorldScale, m_worldScaleText);
    // Each radio line names the first button of a group and exchanges the index within it, so the
    // order of the buttons in the template decides what 0 and 1 mean.
    DDX_Radio(pDX, kCtlDimMeasureAuto, m_measure);
    DDX_Radio(pDX, kCtlDimUnitsAuto, m_units);
    DDX_Radio(pDX, kCtlDimArrowFilled, m_arrowType);
    DDX_Radio(pDX, kCtlDimProjectionManual, m_fixed);
    DDX_Check(pDX, kCtlDimMatchColours, m_match);
    DDX_Text(pDX, kCtlDimDiameterSymbol, m_diameterSymbol);
}

// Checks every field into locals and stores them only once all have passed, so a refused field
// leaves m_settings unchanged. The first bad field ends the check. OnOK relies on the FALSE result
// to stay open.
BOOL CDimDlg::ReadFields()
{
    UpdateData(TRUE);
    CDimSettings& s = m_settings;
    double v = 0.0;
    // Written as !(v > 0.0) so that a value that is not a number is refused as well as 0 and
    // below.
    if (!ParseLength(m_arrowLengthText, s.arrowLength, v) || !(v > 0.0))
        return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlDimArrowLength);
    const double arrowLength = v;
    // Both limits are themselves refused.
    if (!ParseAngleAmount(m_arrowAngleText, v) || !(v > kDimArrowAngleLow && v < kDimArrowAngleHigh)) {
        ReportInvalidNumber(kDimArrowAngleLow, kDimArrowAngleHigh, 0, 0, kInvalidAngle, GetDlgItem(kCtlDimArrowAngle), 0);
        return FALSE;
    }
    const double arrowAngle = v;
    // Unlike the arrow length, the gap may be 0.
    if (!ParseLength(m_gapText, s.projectionGap, v) || v < 0.0)
        return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlDimProjectionGap);
    const double gap = v;
    // Only the ratio of the two scale values counts; neither may be 0 or below.
    double dimScale = 0.0, worldScale = 0.0;
    if (!ParseScale(m_dimScaleText, dimScale) || !(dimScale > 0.0))
        return Refuse(kMsgInvalidDrawingScale, kCtlDimDimensionedScale);
    if (!ParseScale(m_worldScaleText, worldScale) || !(worldScale > 0.0))
        return Refuse(kMsgInvalidDrawingScale, kCtlDimWorldScale);
    // Starts from the stored length, which is kept when the projection is manual. The field is
    // disabled then, and its text is not parsed, so it cannot block OK.
    double fixedLength = s.projectionLength;
    if (m_fixed == 1 && (!ParseLength(m_fixedText, s.projectionLength, fixedLength) || fixedLength < 0.0))
        return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlDimProjectionLength);
    s.arrowLength = arrowLength;
    s.arrowAngle = arrowAngle;
    s.projectionGap = gap;
    s.dimScale = dimScale;
    s.worldScale = worldScale;
    s.projectionLength = fixedLength;
    s.fixedProjection = m_fixed;
    s.autoMeasure = m_measure == 0;
    s.autoUnits = m_units == 0;
    s.arrowType = m_arrowType;
    s.matchColours = m_match;
    s.diameterSymbol = m_diameterSymbol;
    return TRUE;
}

void CDimDlg::OnOK()
{
    if (!ReadFields())
        return;
    // Done again here although the Text button does it too: the line colour or the match choice
    // may have changed since, or the button may not have been used.
    if (m_settings.matchColours)
        GiveTextLineColour();
    CEditShapeDlg::OnOK();
    // Copied last, so m_settings holds the pen as the base class leaves it.
    m_settings.pen = m_pen;
}

void CDimDlg::OnSetDefaults()
{
    // Reads the controls first, so the arrowhead type that is kept is the one now on show.
    UpdateData(TRUE);
    // The arrowhead type is the one choice Set Defaults leaves as the user has it.
    const int arrowType = m_arrowType;
    CDimSettings defaults;
    defaults.text.ResetWithStyle(TRUE);
    defaults.pen = m_settings.pen;
    // Replaces the settings as a whole, so what was chosen behind the Units and Text buttons is
    // reset too. The stored pen is carried over, while m_pen, the one being edited, is reset below
    // and reaches m_settings in OnOK.
    m_settings = defaults;
    m_settings.arrowType = arrowType;
    m_pen = CShapePen();
    ShowValues();
    m_arrowType = arrowType;
    ReloadControls();
    EnableDependents();
}

// The units dialog works with names while the settings hold ids, so the names are looked up on the
// way in and turned back into ids after OK.
void CDimDlg::OnUnitsButton()
{
    UpdateData(TRUE);
    CDimUnitsDlg units(this);
    units.m_lengthUnitSet = UnitSettings().m_lengthUnitSet;
    units.m_lengthUnit = IdText(Units, m_settings.lengthUnit, false);
    units.m_lengthPrecision = IdText(Units, m_settings.lengthPrecision, true);
    units.m_angleUnit = IdText(Units, m_settings.angleUnit, false);
    units.m_anglePrecision = IdText(Units, m_settings.anglePrecision, true);
    units.m_showUnits = m_settings.numberDisplay.m_showUnit ? 1 : 0;
    units.m_leadingZero = m_settings.numberDisplay.m_showLeadingZero ? 1 : 0;
    // Any decimal character other than a period shows as the comma choice, and OK then stores a
    // comma.
    units.m_separator = m_settings.numberDisplay.m_decimalChar != kPeriod ? 1 : 0;
    if (units.DoModal() != IDOK || !Units)
        return;
    // A result of 0 or less counts as not found and keeps the id already set.
    const auto idOf = [](int found, int keep) { return found > 0 ? found : keep; };
    m_settings.lengthUnit = idOf(Units->FindLengthUnitIdByName(units.m_lengthUnit), m_settings.lengthUnit);
    m_settings.lengthPrecision = idOf(Units->FindPrecisionIdByName(units.m_lengthPrecision), m_settings.lengthPrecision);
    m_settings.angleUnit = idOf(Units->FindAngleUnitIdByName(units.m_angleUnit), m_settings.angleUnit);
    m_settings.anglePrecision = idOf(Units->FindPrecisionIdByName(units.m_anglePrecision), m_settings.anglePrecision);
    m_settings.numberDisplay.m_showUnit = units.m_showUnits;
    m_settings.numberDisplay.m_showLeadingZero = units.m_leadingZero;
    m_settings.numberDisplay.m_decimalChar = units.m_separator == 1 ? kComma : kPeriod;
}

// Changes a copy of the text's brush and sets it back, giving the text the line's colour as a
// solid fill.
void CDimDlg::GiveTextLineColour()
{
    CShapeBrush brush(m_settings.text.GetBrush());
    brush.SetSolidColour(m_pen.m_colour);
    m_settings.text.SetBrush(brush);
}

// Takes one of two ways: an existing dimension measured by hand gets a dialog that edits the text
// itself, any other case one that edits only layout and style. Both work on their own text object,
// which comes back only after IDOK.
void CDimDlg::OnTextButton()
{
    UpdateData(TRUE);
    const BOOL matched = m_match != 0;
    // Changes m_settings at once, so the line's colour stays in the text even if the dialog opened
    // next is cancelled.
    if (matched)
        GiveTextLineColour();
    // Matched colours are the line's: the text dialogs may not choose others.
    const int colourAllowed = matched ? 0 : 1;
    CText& text = m_settings.text;
    if (m_editing && m_measure == 1) {
        // A dimension measured by hand: its text is typed here, with its style behind Settings....
        CTxtInDlg entry(this);
        entry.m_text.CopyFrom(text);
        entry.m_placementKind = kPlacementDimension;
        entry.m_dimOffset = m_settings.textOffset;
        entry.Units = Units;
        entry.m_origin = m_origin;
        entry.m_lineTypes = m_lineTypes;
        entry.m_lineWidth = m_lineWidth;
        entry.m_brushes = m_brushes;
        entry.m_fillValue = m_fillValue;
        entry.m_lineColourAllowed = entry.m_fillColourAllowed = colourAllowed;
        if (entry.DoModal() != IDOK)
            return;
        text.CopyFrom(entry.m_text);
        m_settings.textOffset = entry.m_dimOffset;
        // The line width, brushes and fill value return to members of this dialog, so the next use
        // of the Text button starts from them.
        m_lineWidth = entry.m_lineWidth;
        m_brushes = entry.m_brushes;
        m_fillValue = entry.m_fillValue;
        return;
    }
    // A text dialog named by the environment wins; 0 there means the standard template.
    const int templateId = TextEnvironment().textDialogId ? TextEnvironment().textDialogId
                                                          : static_cast<int>(kTemplateTextSettings);
    CTextDlg style(templateId, this);
    style.m_text.CopyLayoutAndStyle(text, FALSE);
    style.m_placementKind = kPlacementDimension;
    style.m_dimOffset = m_settings.textOffset;
    style.Units = Units;
    style.m_origin = m_origin;
    style.m_lineTypes = m_lineTypes;
    style.m_lineWidth = m_lineWidth;
    style.m_brushes = m_brushes;
    style.m_fillValue = m_fillValue;
    style.m_lineColourAllowed = style.m_fillColourAllowed = colourAllowed;
    const CKVLogFont before = text.m_style.Style().m_logFont;
    if (style.DoModal() != IDOK)
        return;
    // A dialog that left the outline font unchosen keeps the text's own.
    if (style.GetLogFont().lfFaceName.IsEmpty())
        style.m_text.m_style.EditStyle().m_logFont = before;
    // The layout is copied whole, but the style is applied to the existing string from 0 to its
    // length, together with m_effectsChanged. The characters themselves stay as they are.
    text.CopyLayout(style.m_text);
    text.ApplyStyleToRange(style.m_text.m_style, 0, text.m_string.GetLength(), style.m_effectsChanged);
    m_settings.textOffset = style.m_dimOffset;
    m_lineWidth = style.m_lineWidth;
    m_brushes = style.m_brushes;
    m_fillValue = style.m_fillValue;
}

// ---- Dimension Units ------------------------------------------------------------------------

CDimUnitsDlg::CDimUnitsDlg(CWnd* parent) : CKVDialog(kTemplateDimUnits, parent) { m_nIDHelp = kPromptDimUnits; }

BOOL CDimUnitsDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    if (CComboBox* lengths = Combo(*this, kUnitsLengthUnit)) {
        lengths->ResetContent();
        // Millimetres head the list in every case. Set 1 adds inches, set 2 centimetres and
        // inches, and otherwise the whole id range follows.
        CUnitsDlg::AddStringId(*lengths, IDU_MILLIMETRES);
        if (m_lengthUnitSet == kLengthSetMmInch) {
            CUnitsDlg::AddStringId(*lengths, IDU_INCHES);
        } else if (m_lengthUnitSet == kLengthSetMmCmInch) {
            CUnitsDlg::AddStringId(*lengths, IDU_CENTIMETRES);
            CUnitsDlg::AddStringId(*lengths, IDU_INCHES);
        } else {
            // Walks the ids by number, so a unit whose id falls in this range appears in the list
            // without a change here.
            for (int id = IDU_CENTIMETRES; id <= IDU_POINT_SIZES; ++id)
                CUnitsDlg::AddStringId(*lengths, static_cast<UINT>(id));
        }
    }
    if (CComboBox* precisions = Combo(*this, kUnitsLengthPrecision)) {
        precisions->ResetContent();
        for (int id = IDP_DECIMALS_0; id <= IDP_DECIMALS_7; ++id)
            CUnitsDlg::AddStringId(*precisions, static_cast<UINT>(id));
        // Fractions are offered for lengths only; the angle precisions below stop at decimals.
        CUnitsDlg::AddFractionPrecisions(*precisions);
    }
    if (CComboBox* angles = Combo(*this, kUnitsAngleUnit)) {
        angles->ResetContent();
        for (int id : {IDU_DEGREES, IDU_MINUTES, IDU_DEG_MIN, IDU_DEG_MIN_SEC, IDU_RADIANS})
            CUnitsDlg::AddStringId(*angles, static_cast<UINT>(id));
    }
    if (CComboBox* precisions = Combo(*this, kUnitsAnglePrecision)) {
        precisions->ResetContent();
        for (int id = IDP_DECIMALS_0; id <= IDP_DECIMALS_7; ++id)
            CUnitsDlg::AddStringId(*precisions, static_cast<UINT>(id));
    }
    // The lists were still empty during the base class's exchange, so the current names are
    // selected now that their entries exist.
    UpdateData(FALSE);
    return TRUE;
}

void CDimUnitsDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    // The combo boxes are exchanged by text, so an entry must read exactly as the name
    // OnUnitsButton looks up.
    DDX_CBString(pDX, kUnitsLengthUnit, m_lengthUnit);
    DDX_CBString(pDX, kUnitsLengthPrecision, m_lengthPrecision);
    DDX_CBString(pDX, kUnitsAngleUnit, m_angleUnit);
    DDX_CBString(pDX, kUnitsAnglePrecision, m_anglePrecision);
    DDX_Check(pDX, kUnitsShowUnits, m_showUnits);
    DDX_Check(pDX, kUnitsLeadingZero, m_leadingZero);
    // The period is the first button: 0 means period and 1 comma, as OnUnitsButton sets and reads
    // it.
    DDX_Radio(pDX, kUnitsPeriod, m_separator);
}

// ---- Dimension Text Entry --------------------------------------------------------------------

CDimTextInDlg::CDimTextInDlg(CWnd* parent) : CKVDialog(kTemplateDimTextIn, parent) { m_nIDHelp = kPromptDimTextIn; }

// m_text is the whole exchange with the caller: set before DoModal, it holds the edited text after
// OK.
void CDimTextInDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlDimTextEdit, m_text);
}
