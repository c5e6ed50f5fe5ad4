/*
 * Edits the settings of a CPersp effect, as a Properties or an Adjust dialog, and returns a
 * changed copy while the source shape stays untouched. The constructor copies the settings into
 * m_working, ShowValues turns them into texts, and ReadFields parses the edited texts back. The
 * type decides which fields take part: a revolve has a step angle and ellipses, an extrude neither
 * these nor depths, and the other types have depths and a right-hand choice. After OK,
 * RunPerspDialog puts m_working into a new copy of the shape and recalculates it.
 */
#include "dialogs/properties/perspdlg.h"

#include <cmath>
#include <memory>
#include <new>

#include "dialogs/properties/dialogrunner.h"
#include "dialogs/properties/roundfields.h"
#include "foundation/promptids.h"
#include "dialogs/tools/toolids.h"
#include "foundation/stringids.h"
#include "platform/ui/dialog.h"

IMPLEMENT_DYNAMIC(CEditPerspDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CAdjustPerspDlg, CEditPerspDlg)

namespace {

// The order must match the field indexes kStart, kFinish, kAngle and kStep, because the
// constructor uses a position in this array as the index into m_changed.
constexpr UINT kFieldIds[] = {kCtlPerspStartDepth, kCtlPerspFinishDepth, kCtlPerspArcAngle, kCtlPerspStepAngle};

int PromptFor(UINT templateId)
{
    switch (templateId) {
    case kTemplateEditExtrude: return kPromptEditExtrude;
    case kTemplateEditRevolve: return kPromptEditRevolve;
    case kTemplateAdjustPersp: return kPromptAdjustPersp;
    case kTemplateAdjustExtrude: return kPromptAdjustExtrude;
    case kTemplateAdjustRevolve: return kPromptAdjustRevolve;
    default: return kPromptEditPersp;
    }
}

// A step angle turned into the range a revolve can take.
double WrapStep(double degrees)
{
    // fmod keeps the sign: 450 gives 90 and -450 gives -90. Exactly 360 passes unchanged, while
    // 720 becomes 0, which ReadFields refuses.
    return std::fabs(degrees) > 360.0 ? std::fmod(degrees, 360.0) : degrees;
}

} // namespace

UINT CEditPerspDlg::TemplateFor(int type)
{
    if (type == kPerspRevolve)
        return kTemplateEditRevolve;
    if (type == kPerspExtrude)
        return kTemplateEditExtrude;
    return kTemplateEditPersp;
}

UINT CEditPerspDlg::AdjustTemplateFor(int type)
{
    if (type == kPerspRevolve)
        return kTemplateAdjustRevolve;
    if (type == kPerspExtrude)
        return kTemplateAdjustExtrude;
    return kTemplateAdjustPersp;
}

CEditPerspDlg::CEditPerspDlg(const CPersp& effect, CWnd* parent)
    : CEditPerspDlg(effect, TemplateFor(effect.GetType()), parent)
{
}

CAdjustPerspDlg::CAdjustPerspDlg(const CPersp& effect, CWnd* parent)
    : CEditPerspDlg(effect, AdjustTemplateFor(effect.GetType()), parent)
{
    HideAttributeGroups();
}

CEditPerspDlg::CEditPerspDlg(const CPersp& effect, UINT templateId, CWnd* parent)
    : CEditShapeDlg(templateId, PromptFor(templateId), parent), m_type(effect.GetType())
{
    m_working.CopySettings(effect, FALSE);
    // The marks let ReadFields skip untouched fields, so their values in m_working stay exact
    // instead of being read back from formatted text.
    for (int f = 0; f < kFieldCount; ++f)
        WatchEdit(kFieldIds[f], [this, f] { m_changed[static_cast<size_t>(f)] = 1; });
    OnCommandId(kCtlPerspJoin, [this] {
        // UpdateEnabling looks at m_join and m_ellipses, so the new state of the box has to be
        // fetched first.
        UpdateData(TRUE);
        UpdateEnabling();
    });
    OnCommandId(kCtlPerspEllipses, [this] {
        UpdateData(TRUE);
        UpdateEnabling();
    });
    OnCommandId(kCtlPerspMaxPrecision, [this] {
        // The box changes only when the fields can be read: a refused field puts it back.
        const int old = m_maxPrecision;
        if (!ReadFields()) {
            m_maxPrecision = old;
            ReloadControls();
            return;
        }
        // Typed values are in m_working by now, so every text can be written again at the new
        // precision.
        ShowValues();
    });
}

void CEditPerspDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlPerspArcAngle, m_texts[kAngle]);
    DDX_Check(pDX, kCtlPerspJoin, m_join);
    if (m_type == kPerspRevolve) {
        DDX_Text(pDX, kCtlPerspStepAngle, m_texts[kStep]);
        DDX_Check(pDX, kCtlPerspEllipses, m_ellipses);
    } else if (m_type != kPerspExtrude) {
        DDX_Text(pDX, kCtlPerspStartDepth, m_texts[kStart]);
        DDX_Text(pDX, kCtlPerspFinishDepth, m_texts[kFinish]);
        DDX_Check(pDX, kCtlPerspRightHand, m_rightHand);
        DDX_Check(pDX, kCtlPerspMaxPrecision, m_maxPrecision);
    }
}

void CEditPerspDlg::ShowValues()
{
    const bool max = m_maxPrecision != 0;
    // The start value has two meanings: a depth for the types with depth fields, the step angle
    // for a revolve. A revolve therefore fills kStep from it below, and its kStart text never
    // reaches a control.
    roundfields::FormatLength(Units, max, m_working.GetStartValue(), m_texts[kStart]);
    roundfields::FormatLength(Units, max, m_working.GetFinishDepth(), m_texts[kFinish]);
    roundfields::FormatAngle(Units, max, m_working.GetArcAngle(), m_texts[kAngle]);
    if (m_type == kPerspRevolve)
        FormatSignedAngle(m_working.GetStartValue(), m_texts[kStep]);
    // One flag of the effect serves both boxes. Both members take it, but DoDataExchange connects
    // at most one of them for a given type.
    m_rightHand = m_working.GetViewFlag();
    m_ellipses = m_working.GetViewFlag();
    m_join = m_working.GetJoinFlag();
    m_changed.fill(0);
    ReloadControls();
}

void CEditPerspDlg::UpdateEnabling()
{
    if (m_type == kPerspRevolve) {
        // Joining only matters for the ellipses of a revolve.
        EnableControl(kCtlPerspJoin, m_ellipses != 0);
        // With ellipses off, a revolve greys the angle even if the join box is still ticked.
        EnableControl(kCtlPerspArcAngle, m_ellipses != 0 && m_join != 0);
    } else {
        EnableControl(kCtlPerspArcAngle, m_join != 0);
    }
}

BOOL CEditPerspDlg::OnInitDialog()
{
    ShowValues();
    TakeAttributes(m_working);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    // The controls are loaded again after the base call, and enabling comes last, going by the
    // flags that ShowValues set.
    ReloadControls();
    if (m_type == kPerspOnePoint)
        EnableControl(kCtlPerspRightHand, FALSE);
    UpdateEnabling();
    return result;
}

BOOL CEditPerspDlg::ReadFields()
{
    UpdateData(TRUE);
    double v = 0.0;
    // This compares by order: the types with depth fields must be numbered up to kPerspTwoPoint,
    // in step with the type tests in DoDataExchange.
    if (m_type <= kPerspTwoPoint) {
        if (m_changed[kStart]) {
            if (!roundfields::ParseLength(Units, m_texts[kStart], v))
                return Refuse(IDS_INVALID_VALUE, kCtlPerspStartDepth);
            m_working.SetStartValue(v);
            // Each mark is cleared as its value is taken, so after a later field is refused the
            // next attempt does not parse this one again.
            m_changed[kStart] = 0;
        }
        if (m_changed[kFinish]) {
            if (!roundfields::ParseLength(Units, m_texts[kFinish], v))
                return Refuse(IDS_INVALID_VALUE, kCtlPerspFinishDepth);
            m_working.SetFinishDepth(v);
            m_changed[kFinish] = 0;
        }
    }
    if (m_type == kPerspRevolve && m_changed[kStep]) {
        // A revolve must advance: a step of zero would never come round.
        if (!ParseSignedAngle(m_texts[kStep], v) || WrapStep(v) == 0.0)
            return Refuse(kMsgInvalidAngle, kCtlPerspStepAngle);
        // For example, -400 wraps to -40 and is stored as 40.
        v = WrapStep(v);
        // The effect turns one way only; a step typed the other way round takes its size.
        m_working.SetStartValue(std::fabs(v));
        m_changed[kStep] = 0;
    }
    // An angle that is not in use is not checked, so a bad text in the greyed field cannot block
    // OK. Its mark stays set, and the text is read once joining applies again.
    const bool joinMatters = m_type != kPerspRevolve || m_ellipses;
    if (m_changed[kAngle] && m_join && joinMatters) {
        if (!roundfields::ParseAngleValue(Units, m_texts[kAngle], v) || v <= 0.0)
            return Refuse(IDS_INVALID_POSITIVE_ANGLE, kCtlPerspArcAngle);
        m_working.SetArcAngle(v);
        m_changed[kAngle] = 0;
    }
    // The flag is written from the box this type shows; an extrude shows neither and keeps the
    // flag it came with.
    if (m_type == kPerspRevolve)
        m_working.SetViewFlag(m_ellipses);
    else if (m_type != kPerspExtrude)
        m_working.SetViewFlag(m_rightHand);
    m_working.SetJoinFlag(m_join);
    return TRUE;
}

void CEditPerspDlg::OnOK()
{
    // A refused field leaves the dialog open, because the base OnOK is not reached.
    if (!ReadFields())
        return;
    CEditShapeDlg::OnOK();
    ApplyAttributes(m_working);
}

namespace {

// The dialog runs on the settings of the effect; OK gives a full copy that takes them.
template <class Dialog>
CShape* RunPerspDialog(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code, unsigned trade)
{
    const CPersp* effect = AsPersp(&shape);
    if (!effect)
        return propertyrun::NotSupported(code);
    // Set before the dialog runs, so a cancelled dialog returns null with kResultDone, which tells
    // it apart from an unsupported shape.
    if (code)
        *code = kResultDone;
    Dialog dlg(*effect);
    if (!propertyrun::RunModal(dlg, values, trade))
        return nullptr;
    try {
        std::unique_ptr<CShape> copy(effect->CreateCopy(FALSE));
        auto* result = AsPersp(copy.get());
        // A copy that is missing or is no CPersp takes the same path as running out of memory.
        if (!result)
            throw std::bad_alloc();
        result->CopySettings(dlg.m_working, TRUE);
        result->Recalc();
        // Until this point the unique_ptr owns the copy and frees it if a step above throws; from
        // here the caller owns it.
        return copy.release();
    } catch (const std::bad_alloc&) {
        return propertyrun::Made(nullptr, code);
    }
}

// The precision choice is not handed over: the Properties dialog always opens without it.
CShape* RunPerspProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunPerspDialog<CEditPerspDlg>(shape, values, code, propertyrun::kTradeNone);
}

// The Adjust form of the 3D effect carries the remembered precision in and out; the extrude and
// revolve forms have no such choice.
CShape* RunPerspAdjust(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunPerspDialog<CAdjustPerspDlg>(shape, values, code, propertyrun::kPrecisionBoth);
}

} // namespace

// A const at namespace scope is private to its source file unless an extern declaration comes
// first, so the declarations of these two pointers must stay visible here.
const PropertiesDialogRunner kPerspPropertiesDialog = &RunPerspProperties;
const PropertiesDialogRunner kPerspAdjustDialog = &RunPerspAdjust;
