/*
 * Runs the units dialog: fills its combo boxes with localised texts and moves the choices between
 * the controls, the dialog's members and a CUnits object. LoadFrom copies a unit set into the
 * members, UpdateData carries them to and from the controls through DoDataExchange, and ApplyTo
 * writes them into a unit set. Units, precisions and orientation travel as their displayed names,
 * so a list text has to match the name CUnits uses. Which length and angle units are offered
 * depends on the sets held in UnitSettings().
 */
#include "shell/unitsdlg.h"

#include "foundation/unitids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CUnitsDlg, CKVDialog)

namespace {

// The application's length-unit sets: millimetres and inches, or those with centimetres.
constexpr int kLengthSetMmInch = 1;
constexpr int kLengthSetMmCmInch = 2;
// The angle-unit set that offers degrees and degrees-minutes only.
constexpr int kAngleSetDegreesOnly = 1;

constexpr char kPeriod = '.';
constexpr char kComma = ',';

// Gives null when the control is absent or is not a combo box, so FillLists skips that list
// instead of failing.
CComboBox* Combo(CWnd& dialog, UINT id) { return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

} // namespace

CUnitsDlg::CUnitsDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    m_nIDHelp = kUnitsCommand;
    HelpPromptId = kUnitsCommand;
    OnCommandId(kUnitsSetDefaults, [this] { OnSetDefaults(); });
}

// Without a running application object the text comes straight from the string resources, so the
// list can still be filled.
void CUnitsDlg::AddStringId(CComboBox& list, UINT stringId)
{
    CString text;
    const CKVAppBase* app = CKVAppBase::Current();
    if (app != nullptr)
        app->LoadLocalisedString(stringId, text);
    else
        LoadResourceString(stringId, text);
    list.AddString(text.c_str());
}

// Relies on seven consecutive string ids starting at IDP_HALVES; the list order is the id order.
void CUnitsDlg::AddFractionPrecisions(CComboBox& list)
{
    for (int id = IDP_HALVES; id <= IDP_HALVES + 6; ++id)
        AddStringId(list, static_cast<UINT>(id));
}

void CUnitsDlg::FillLists()
{
    if (CComboBox* lengths = Combo(*this, kUnitsLengthUnit)) {
        lengths->ResetContent();
        AddStringId(*lengths, IDU_MILLIMETRES);
        switch (UnitSettings().m_lengthUnitSet) {
        case kLengthSetMmInch:
            AddStringId(*lengths, IDU_INCHES);
            break;
        case kLengthSetMmCmInch:
            AddStringId(*lengths, IDU_CENTIMETRES);
            AddStringId(*lengths, IDU_INCHES);
            break;
        default:
            // Any other set value lands here. The loop needs the ids from centimetres to miles to
            // be contiguous; point sizes are added separately after it.
            for (int id = IDU_CENTIMETRES; id <= IDU_MILES; ++id)
                AddStringId(*lengths, static_cast<UINT>(id));
            AddStringId(*lengths, IDU_POINT_SIZES);
            break;
        }
    }
    if (CComboBox* precisions = Combo(*this, kUnitsLengthPrecision)) {
        precisions->ResetContent();
        for (int id = IDP_DECIMALS_0; id <= IDP_DECIMALS_7; ++id)
            AddStringId(*precisions, static_cast<UINT>(id));
        AddFractionPrecisions(*precisions);
    }
    if (CComboBox* angles = Combo(*this, kUnitsAngleUnit)) {
        angles->ResetContent();
        AddStringId(*angles, IDU_DEGREES);
        if (UnitSettings().m_angleUnitSet == kAngleSetDegreesOnly) {
            AddStringId(*angles, IDU_DEG_MIN);
        } else {
            // Seconds are never offered; the bearing is offered even where the set lacks it.
            for (int id : {IDU_MINUTES, IDU_DEG_MIN, IDU_DEG_MIN_SEC, IDU_RADIANS, IDU_BEARING})
                AddStringId(*angles, static_cast<UINT>(id));
        }
    }
    if (CComboBox* precisions = Combo(*this, kUnitsAnglePrecision)) {
        precisions->ResetContent();
        for (int id = IDP_DECIMALS_0; id <= IDP_DECIMALS_7; ++id)
            AddStringId(*precisions, static_cast<UINT>(id));
    }
    if (CComboBox* orientations = Combo(*this, kUnitsOrientation)) {
        orientations->ResetContent();
        AddStringId(*orientations, IDU_ORIENT_ANTICLOCKWISE);
        AddStringId(*orientations, IDU_ORIENT_COMPASS);
    }
}

BOOL CUnitsDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    // Must come before UpdateData(FALSE): DDX_CBString selects a text by finding it among the
    // list's items.
    FillLists();
    UpdateData(FALSE);
    return TRUE;
}

void CUnitsDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kUnitsLengthUnit, LengthUnit);
    DDX_CBString(pDX, kUnitsLengthPrecision, LengthPrecision);
    DDX_CBString(pDX, kUnitsAngleUnit, AngleUnit);
    DDX_CBString(pDX, kUnitsAnglePrecision, AnglePrecision);
    DDX_Check(pDX, kUnitsShowUnits, ShowUnits);
    DDX_Check(pDX, kUnitsLeadingZero, ShowLeadingZero);
    // The value is the button's index in the radio group that starts at kUnitsPeriod: 0 is the
    // period, 1 the comma, and -1 leaves neither chosen.
    DDX_Radio(pDX, kUnitsPeriod, DecimalSeparator);
    DDX_CBString(pDX, kUnitsOrientation, Orientation);
    DDX_Check(pDX, kUnitsPadHoleMm, PadHoleAlwaysMm);
}

void CUnitsDlg::LoadFrom(const CUnits& units)
{
    LengthUnit = units.GetLengthUnitName();
    LengthPrecision = units.GetLengthPrecisionName();
    AngleUnit = units.GetAngleUnitName();
    AnglePrecision = units.GetAnglePrecisionName();
    Orientation = units.GetOrientationName();
    ShowUnits = units.GetShowUnit() ? 1 : 0;
    ShowLeadingZero = units.GetLeadingZero() ? 1 : 0;
    // Any character other than a period shows as the comma choice.
    DecimalSeparator = units.GetDecimalChar() != kPeriod ? kSeparatorComma : kSeparatorPeriod;
    PadHoleAlwaysMm = units.GetPadHoleAlwaysMm() ? 1 : 0;
}

void CUnitsDlg::ApplyTo(CUnits& units) const
{
    units.SelectLengthUnitByName(LengthUnit);
    units.SelectLengthPrecisionByName(LengthPrecision);
    units.SelectAngleUnitByName(AngleUnit);
    units.SelectAnglePrecisionByName(AnglePrecision);
    units.SelectOrientationByName(Orientation);
    units.SetShowUnit(ShowUnits);
    units.SetLeadingZero(ShowLeadingZero);
    // kSeparatorNone (-1) is not the comma value, so an unset choice is written as a period.
    units.SetDecimalChar(DecimalSeparator == kSeparatorComma ? kComma : kPeriod);
    units.SetPadHoleAlwaysMm(PadHoleAlwaysMm);
}

// Works on a temporary unit set, so only the members and controls change here; a caller's CUnits
// is altered only through ApplyTo.
void CUnitsDlg::OnSetDefaults()
{
    CUnits defaults;
    defaults.Rebuild(FALSE);
    defaults.SelectDefaults(TRUE);
    LoadFrom(defaults);
    // Set after LoadFrom, which would otherwise overwrite it with the temporary set's flag.
    PadHoleAlwaysMm = 1;
    // Shows the new members at once; otherwise the next transfer from the controls would bring the
    // old choices back.
    UpdateData(FALSE);
}
