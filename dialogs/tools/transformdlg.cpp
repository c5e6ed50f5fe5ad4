/*
 * Runs the settings dialogs of the move, distort, mirror, mould, rotate, stretch, shear and size
 * tools on one shared flow. CTransformDlg handles the Replace/Repeat choice and the repeats count;
 * a derived dialog adds its own numbers by formatting, exchanging and reading them. Values are
 * turned into text before the controls are loaded, the exchange moves only that text, and OnOK
 * parses it back. A number that is refused keeps its old value and leaves the dialog open.
 */
#include "dialogs/tools/transformdlg.h"

#include <cmath>

#include "dialogs/tools/polygondlg.h"
#include "dialogs/tools/toolids.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CTransformDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CMoveDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CDistortDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CMirrorDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CMouldDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CRotateDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CStretchDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CShearDlg, CTransformDlg)
IMPLEMENT_DYNAMIC(CSizeDlg, CTransformDlg)

namespace {
// The size dialog's Set Default.
constexpr double kDefaultSizeFactor = 2.0;
constexpr int kDefaultSizeRepeats = 1;
} // namespace

// A repeatsId of 0 means the template has no repeats edit; every use of the id tests for that
// first.
CTransformDlg::CTransformDlg(UINT templateId, int promptId, UINT repeatsId, CWnd* parent)
    : CToolDlg(templateId, promptId, parent), m_repeatsId(repeatsId)
{
    OnCommandId(kCtlTransformReplace, [this] { OnMode(); });
    OnCommandId(kCtlTransformRepeat, [this] { OnMode(); });
    if (m_repeatsId != 0)
        WatchEdit(m_repeatsId, [this] { EnableFrame(); });
}

void CTransformDlg::DoDataExchange(CDataExchange* pDX)
{
    ExchangeOwnFields(pDX);
    // DDX_Radio stores the index of the chosen button in the group that starts at Replace, so the
    // mode constants have to follow the order of the buttons.
    DDX_Radio(pDX, kCtlTransformReplace, m_mode);
    if (m_repeatsId != 0)
        DDX_Text(pDX, m_repeatsId, m_repeatsText);
}

// Relies on m_mode being current: callers first read the controls or set the member.
void CTransformDlg::ShowRepeatsEnabled()
{
    if (m_repeatsId != 0)
        EnableControl(m_repeatsId, m_mode == kRepeat);
}

BOOL CTransformDlg::OnInitDialog()
{
    // The texts have to be ready before the base call, which loads the controls from them.
    // Enabling the repeats edit has to wait until after it, when the control exists.
    FormatOwnFields();
    if (m_repeatsId != 0)
        m_repeatsText = FormatCount(m_repeats);
    const BOOL result = CToolDlg::OnInitDialog();
    ShowRepeatsEnabled();
    return result;
}

void CTransformDlg::OnMode()
{
    // Brings in the newly chosen mode. The edits are copied as plain text and not parsed, so a
    // half-typed number raises no message here.
    UpdateData(TRUE);
    ShowRepeatsEnabled();
    if (m_modeMarksPending)
        EnableFrame();
}

bool CTransformDlg::ParseRepeats(const CString& text, int& repeats) const { return ParseCount(text, repeats); }

// Reads a plain number without a unit. The result is written only on success, so a caller's value
// survives a refused text.
bool CTransformDlg::ParseFactor(const CString& text, double& value) const
{
    int error = 1;
    double v = 0.0;
    if (Units) {
        v = Units->ParseNumber(text, &error);
    } else {
        CString t = text;
        t.Trim();
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        // The whole text must be a number: "2.5" passes, while "2.5x" stops at the x and an empty
        // text has nothing to read.
        error = t.IsEmpty() || *end != '\0' ? 1 : 0;
    }
    // strtod also accepts "inf" and "nan", which must not become factors.
    if (error || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Takes the same route as ParseFactor, through Units when there is one, so that a shown factor can
// be read back. Otherwise %g drops trailing zeros and 2.0 appears as "2".
void CTransformDlg::FormatFactor(double value, CString& text) const
{
    if (Units)
        Units->FormatNumber(value, text);
    else
        text.Format("%g", value);
}

// Checks the dialog's own fields first, then the repeats, and reaches the base OnOK only when all
// were accepted. ReadOwnFields reports its own refusal, so a plain return is enough here.
void CTransformDlg::OnOK()
{
    UpdateData(TRUE);
    if (!ReadOwnFields())
        return;
    // Replace never reads the repeats: the stored count stays as it was.
    if (m_repeatsId != 0 && m_mode == kRepeat) {
        int repeats = 0;
        // Text that is no count and a count outside the limits get the same message, which names
        // the limits.
        if (!ParseRepeats(m_repeatsText, repeats) || repeats < kMinTransformRepeats ||
            repeats > kMaxTransformRepeats) {
            ReportInvalidNumber(kMinTransformRepeats, kMaxTransformRepeats, kMinTransformRepeats,
                                kMaxTransformRepeats, kInvalidPlain, GetDlgItem(m_repeatsId), 0);
            return;
        }
        m_repeats = repeats;
    }
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// The members without numbers of their own

CMoveDlg::CMoveDlg(CWnd* parent)
    : CTransformDlg(kTemplateMoveSettings, kPromptMoveSettings, kCtlTransformRepeats, parent)
{
}

CDistortDlg::CDistortDlg(CWnd* parent)
    : CTransformDlg(kTemplateDistortSettings, kPromptDistortSettings, kCtlTransformRepeats, parent)
{
}

// The 0 stands for no repeats edit, so only the mode is exchanged and OnOK skips the count.
CMirrorDlg::CMirrorDlg(CWnd* parent) : CTransformDlg(kTemplateMirrorSettings, kPromptMirrorSettings, 0, parent) {}

// A mould's choice waits for the mould itself: choosing it does not hold the frame.
CMouldDlg::CMouldDlg(CWnd* parent) : CTransformDlg(kTemplateMouldSettings, kPromptMouldSettings, 0, parent)
{
    m_modeMarksPending = false;
}

// ---------------------------------------------------------------------------
// Rotate Settings

CRotateDlg::CRotateDlg(CWnd* parent)
    : CTransformDlg(kTemplateRotateSettings, kPromptRotateSettings, kCtlTransformRepeats, parent)
{
    WatchEdit(kCtlRotateAngle, [this] { EnableFrame(); });
    // The first list is for lengths, of which there are none; listing the edit under angles makes
    // it show the angle unit when empty.
    SetUnitFields({}, {kCtlRotateAngle});
}

void CRotateDlg::FormatOwnFields() { FormatSignedAngle(m_angle, m_angleText); }

void CRotateDlg::ExchangeOwnFields(CDataExchange* pDX) { DDX_Text(pDX, kCtlRotateAngle, m_angleText); }

bool CRotateDlg::ReadOwnFields()
{
    double angle = m_angle;
    // Any finite angle is accepted, with no range as for shear. Refuse answers FALSE, so the
    // comparison yields false and OnOK stops.
    if (!ParseSignedAngle(m_angleText, angle) || !std::isfinite(angle))
        return Refuse(kMsgInvalidAngle, kCtlRotateAngle) != FALSE;
    m_angle = angle;
    return true;
}

// ---------------------------------------------------------------------------
// Stretch Settings: the factor and repeats edits swap their ids.

CStretchDlg::CStretchDlg(CWnd* parent)
    : CTransformDlg(kTemplateStretchSettings, kPromptStretchSettings, kCtlStretchRepeats, parent)
{
    WatchEdit(kCtlStretchFactor, [this] { EnableFrame(); });
}

void CStretchDlg::FormatOwnFields() { FormatFactor(m_factor, m_factorText); }

void CStretchDlg::ExchangeOwnFields(CDataExchange* pDX) { DDX_Text(pDX, kCtlStretchFactor, m_factorText); }

bool CStretchDlg::ReadOwnFields()
{
    double factor = 0.0;
    // A factor of 0 would flatten the object to nothing in the stretched direction. Negative
    // factors pass.
    if (!ParseFactor(m_factorText, factor) || factor == 0.0)
        return Refuse(IDS_INVALID_VALUE, kCtlStretchFactor) != FALSE;
    m_factor = factor;
    return true;
}

// ---------------------------------------------------------------------------
// Shear Settings

CShearDlg::CShearDlg(CWnd* parent)
    : CTransformDlg(kTemplateShearSettings, kPromptShearSettings, kCtlTransformRepeats, parent)
{
    WatchEdit(kCtlShearAngle, [this] { EnableFrame(); });
    SetUnitFields({}, {kCtlShearAngle});
}

void CShearDlg::FormatOwnFields() { FormatSignedAngle(m_angle, m_angleText); }

void CShearDlg::ExchangeOwnFields(CDataExchange* pDX) { DDX_Text(pDX, kCtlShearAngle, m_angleText); }

bool CShearDlg::ReadOwnFields()
{
    double angle = 0.0;
    // Both limits are themselves allowed. The finite test is needed beside them because a NaN
    // compares false with either limit and would slip through.
    if (!ParseSignedAngle(m_angleText, angle) || !std::isfinite(angle) || angle < -kMaxShearAngle ||
        angle > kMaxShearAngle) {
        ReportInvalidNumber(-kMaxShearAngle, kMaxShearAngle, 0, 0, kInvalidAngle, GetDlgItem(kCtlShearAngle), 0);
        return false;
    }
    m_angle = angle;
    return true;
}

// ---------------------------------------------------------------------------
// Size Settings

CSizeDlg::CSizeDlg(UINT templateId, CWnd* parent)
    : CTransformDlg(templateId, kPromptSizeSettings, kCtlTransformRepeats, parent)
{
    WatchEdit(kCtlSizeX, [this] { EnableFrame(); });
    WatchEdit(kCtlSizeY, [this] { EnableFrame(); });
    OnCommandId(kCtlSizeSetDefault, [this] { OnSetDefault(); });
}

void CSizeDlg::FormatOwnFields()
{
    FormatFactor(m_x, m_xText);
    FormatFactor(m_y, m_yText);
}

void CSizeDlg::ExchangeOwnFields(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlSizeX, m_xText);
    DDX_Text(pDX, kCtlSizeY, m_yText);
    // The template is chosen by the caller and may lack the sizing options. The line width box
    // stands for all three, so a template must have all of them or none.
    if (GetDlgItem(kCtlSizeLineWidths)) {
        DDX_Check(pDX, kCtlSizeLineWidths, m_sizeLineWidths);
        DDX_Check(pDX, kCtlSizeDblLines, m_sizeDblLines);
        DDX_Check(pDX, kCtlSizeDimensions, m_sizeDimensions);
    }
}

bool CSizeDlg::ReadOwnFields()
{
    double x = 0.0;
    if (!ParseFactor(m_xText, x) || x == 0.0)
        return Refuse(IDS_INVALID_VALUE, kCtlSizeX) != FALSE;
    double y = 0.0;
    if (!ParseFactor(m_yText, y) || y == 0.0)
        return Refuse(IDS_INVALID_VALUE, kCtlSizeY) != FALSE;
    // Stored only after both factors were accepted: a bad Y leaves the old X in place too.
    m_x = x;
    m_y = y;
    return true;
}

// Accepts a fraction and cuts it off, so "3.7" gives 3. The upper test is against the maximum plus
// 1, which lets a fraction above the maximum through to be cut down to it. Both tests come before
// the cast, so the value is known to fit an int.
bool CSizeDlg::ParseRepeats(const CString& text, int& repeats) const
{
    double value = 0.0;
    if (!ParseFactor(text, value) || value < kMinTransformRepeats || value >= kMaxTransformRepeats + 1.0)
        return false;
    repeats = static_cast<int>(value);
    return true;
}

// The factors, the repeats and the mode go back to their first values; the sizing options
// stay as they are.
void CSizeDlg::OnSetDefault()
{
    // Saves the sizing options as they are ticked now; without this the reload below would put
    // their older member values back.
    UpdateData(TRUE);
    m_x = kDefaultSizeFactor;
    m_y = kDefaultSizeFactor;
    m_repeats = kDefaultSizeRepeats;
    m_mode = kReplace;
    // The controls are loaded from the texts, not the numbers, so the texts must be rebuilt before
    // the reload.
    FormatOwnFields();
    m_repeatsText = FormatCount(m_repeats);
    // Reloading this way keeps the watched edits from reporting a change. The mode is Replace by
    // now, so the next call disables the repeats edit.
    ReloadControls();
    ShowRepeatsEnabled();
}
