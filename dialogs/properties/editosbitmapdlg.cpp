/*
 * Edits a bitmap's placement both as a box (width, height, left, bottom) and as the four terms of
 * its matrix. Both views come from m_bitmap.m_xform: ShowGeometry derives the texts from it, and
 * ApplyGeometry folds flagged fields back in the order matrix, size, position. Leaving a size or
 * matrix field applies it at once and refreshes the other view, while ApplyValues applies all of
 * them. The runners at the end open the dialog on a copy and return a new shape.
 */
#include "dialogs/properties/editosbitmapdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogs/properties/dialogrunner.h"
#include "foundation/genunit.h"
#include "foundation/parsevalue.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_DYNAMIC(CEditOSBitmapDlg, CBitmapPreviewDlg)

namespace {

using namespace propertyrun;

constexpr UINT kMatrixIds[] = {kCtlBmpM11, kCtlBmpM12, kCtlBmpM21, kCtlBmpM22};
constexpr UINT IDS_LENGTH_ABOVE_ZERO = 20169;   // "Invalid length value entered.  A value greater than 0 is required."
// A typed size this close to the current one is the current one.
constexpr double kSizeTolerance = 1e-6;

// The order of the terms must match kMatrixIds, since both are indexed by the same i. The pointer
// leads into m itself, so it is valid only as long as m is.
double* Term(CKVXForm& m, int i)
{
    double* terms[] = {&m.m11, &m.m12, &m.m21, &m.m22};
    return terms[i];
}

// A term shows the digits a double holds reliably: more would show the binary noise of a scale
// such as 25.4 / 300, and a rotation's near-zero terms as the noise they are. Below this size a
// term is written with fixed decimals.
constexpr int kTermDigits = 15;
constexpr double kTinyTerm = 0.0001;

CString TermText(double value, const CUnits* units)
{
    CString text;
    // Fixed decimals avoid an exponent for small terms: 0.00005 is printed as 0.000050000000000
    // and trimmed to 0.00005. Larger terms take the other branch, where 25.4 / 300 reads
    // 0.0846666666666667.
    if (value > -kTinyTerm && value < kTinyTerm) {
        // The fixed decimals lose their trailing zeros: a zero term reads "0".
        text.Format("%.*f", kTermDigits, value);
        std::string digits = text.str();
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
        // A tiny negative such as -1e-17 rounds to a row of zeros and trims to -0, which is shown
        // as a plain 0.
        if (digits == "-0" || digits.empty())
            digits = "0";
        text = digits.c_str();
    } else {
        text.Format("%.*g", kTermDigits, value);
    }
    if (units)
        CGenUnit::ApplyDecimalChar(text, units->GetNumberDisplay());
    return text;
}

}  // namespace

CEditOSBitmapDlg::CEditOSBitmapDlg(UINT templateId, CWnd* parent) : CBitmapPreviewDlg(templateId, parent)
{
    // One flag serves all four terms, because a change to any of them makes ApplyGeometry read the
    // whole matrix again.
    for (UINT id : kMatrixIds)
        WatchEdit(id, [this] { m_changed[kMatrix] = 1; });
    WatchEdit(kCtlBmpWidth, [this] { m_changed[kWidth] = 1; });
    WatchEdit(kCtlBmpHeight, [this] { m_changed[kHeight] = 1; });
    WatchEdit(kCtlBmpLeft, [this] { m_changed[kLeft] = 1; });
    WatchEdit(kCtlBmpBottom, [this] { m_changed[kBottom] = 1; });
    for (UINT id : {kCtlBmpM11, kCtlBmpM12, kCtlBmpM21, kCtlBmpM22, kCtlBmpWidth, kCtlBmpHeight})
        OnNotify(id, EN_KILLFOCUS, [this, id] { OnGeometryLeft(id); });
    // The Update buttons have no command: pressing one takes the focus out of the field.
    OnCommandId(kCtlBmpBoxUpdate, [] {});
    OnCommandId(kCtlBmpMatrixUpdate, [] {});
}

CDRect CEditOSBitmapDlg::FullExtent() const
{
    // The matrix maps image pixels to the page, so the box must use the full picture's pixel size
    // whenever m_fullBitmap is set.
    const SIZE size = m_fullBitmap ? m_fullBitmap->GetImageSize() : m_bitmap.GetImageSize();
    const double w = size.cx, h = size.cy;
    const CKVXForm& m = m_bitmap.m_xform;
    double left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    // All four corners are needed because a rotation can make any of them the extreme one: 300 by
    // 200 pixels turned by 90 degrees at scale 1 give a box 200 wide and 300 high.
    for (const CDPoint& corner : {CDPoint(0, 0), CDPoint(w, 0), CDPoint(0, h), CDPoint(w, h)}) {
        const CDPoint p = m.TransformPoint(corner);
        if (first) {
            left = right = p.x;
            bottom = top = p.y;
            first = false;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Y grows upwards here, so top is the larger value and heights are top minus bottom.
    return CDRect(left, top, right, bottom);
}

void CEditOSBitmapDlg::ShowGeometry()
{
    const CDRect box = FullExtent();
    CString text;
    FormatLength(box.right - box.left, text);
    SetDlgItemText(kCtlBmpWidth, text.c_str());
    FormatLength(box.top - box.bottom, text);
    SetDlgItemText(kCtlBmpHeight, text.c_str());
    FormatLength(box.left, text);
    SetDlgItemText(kCtlBmpLeft, text.c_str());
    FormatLength(box.bottom, text);
    SetDlgItemText(kCtlBmpBottom, text.c_str());
    CKVXForm m = m_bitmap.m_xform;
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(kMatrixIds[i], TermText(*Term(m, i), Units).c_str());
    // What the dialog wrote is no typing.
    m_changed.fill(0);
}

// Gives callers one return statement for a refusal, with or without a message; the result is FALSE
// either way.
BOOL CEditOSBitmapDlg::RefuseIf(BOOL messages, int messageId, UINT controlId)
{
    if (messages)
        Refuse(messageId, controlId);
    return FALSE;
}

// The base class applies its own values only once the geometry has been accepted.
BOOL CEditOSBitmapDlg::ApplyValues(BOOL messages) { return ApplyGeometry(messages) && CBitmapPreviewDlg::ApplyValues(messages); }

BOOL CEditOSBitmapDlg::ApplyGeometry(BOOL messages)
{
    // Taken before anything changes: the corner of this box is what the position step at the end
    // restores.
    const CDRect before = FullExtent();
    const double oldWidth = before.right - before.left, oldHeight = before.top - before.bottom;
    if (m_changed[kMatrix]) {
        // The terms are collected in a separate matrix, so a bad third term leaves the picture's
        // matrix untouched.
        CKVXForm m;
        for (int i = 0; i < 4; ++i) {
            CString text = GetDlgItemText(kMatrixIds[i]);
            double value = 0.0;
            int error = kParseOk;
            if (Units)
                value = Units->ParseNumber(text, &error);
            else
                value = ParseMixedNumber(text, &error);
            if (error != kParseOk || !std::isfinite(value))
                return RefuseIf(messages, IDS_INVALID_VALUE, kMatrixIds[i]);
            *Term(m, i) = value;
        }
        m_bitmap.m_xform = m;
        m_bitmap.Recalc();
        m_changed[kMatrix] = 0;
    }
    // Measured again because a new matrix may have changed the size; the scale must start from the
    // box as it is now.
    const CDRect now = FullExtent();
    const double curWidth = now.right - now.left, curHeight = now.top - now.bottom;
    double width = curWidth, height = curHeight;
    if (m_changed[kWidth] && (!ParseLength(GetDlgItemText(kCtlBmpWidth), oldWidth, width) || !(width > 0.0)))
        return RefuseIf(messages, IDS_LENGTH_ABOVE_ZERO, kCtlBmpWidth);
    if (m_changed[kHeight] && (!ParseLength(GetDlgItemText(kCtlBmpHeight), oldHeight, height) || !(height > 0.0)))
        return RefuseIf(TRUE, IDS_LENGTH_ABOVE_ZERO, kCtlBmpHeight);   // refused as the field is left, too
    // Typing the same size again causes no scaling, and a box with no width or height is left
    // alone, as it would mean dividing by zero.
    if ((m_changed[kWidth] || m_changed[kHeight])
        && (std::fabs(width - curWidth) > kSizeTolerance || std::fabs(height - curHeight) > kSizeTolerance)
        && curWidth > 0.0 && curHeight > 0.0) {
        // A box 50 wide with 100 typed is scaled by 2 across and, if the height was not typed, by
        // 1 upwards. The scale works about the page origin and so also moves the box, which the
        // position step corrects.
        const CKVXForm scale(width / curWidth, 0, 0, height / curHeight, 0, 0);
        CKVXForm::Multiply(m_bitmap.m_xform, m_bitmap.m_xform, scale);
        m_bitmap.Recalc();
    }
    m_changed[kWidth] = m_changed[kHeight] = 0;
    // The box keeps its lower left corner unless a new one was typed.
    double left = before.left, bottom = before.bottom;
    if (m_changed[kLeft] && !ParseLength(GetDlgItemText(kCtlBmpLeft), before.left, left))
        return RefuseIf(messages, IDS_INVALID_VALUE, kCtlBmpLeft);
    if (m_changed[kBottom] && !ParseLength(GetDlgItemText(kCtlBmpBottom), before.bottom, bottom))
        return RefuseIf(messages, IDS_INVALID_VALUE, kCtlBmpBottom);
    const CDRect moved = FullExtent();
    // Only the offset changes, so size and rotation survive. If scaling took the left edge from 10
    // to 20 and no new one was typed, dx drops by 10.
    m_bitmap.m_xform.dx += left - moved.left;
    m_bitmap.m_xform.dy += bottom - moved.bottom;
    m_bitmap.Recalc();
    m_changed[kLeft] = m_changed[kBottom] = 0;
    return TRUE;
}

void CEditOSBitmapDlg::OnGeometryLeft(UINT id)
{
    // Reads the value behind the field that was left, so it can be compared before and after. Only
    // size and matrix ids are registered for this handler, so the search in the default branch
    // finds its entry.
    const auto quantity = [this, id]() {
        const CDRect box = FullExtent();
        switch (id) {
        case kCtlBmpWidth: return box.right - box.left;
        case kCtlBmpHeight: return box.top - box.bottom;
        default: {
            CKVXForm m = m_bitmap.m_xform;
            const auto* at = std::find(std::begin(kMatrixIds), std::end(kMatrixIds), id);
            return *Term(m, static_cast<int>(at - std::begin(kMatrixIds)));
        }
        }
    };
    const double before = quantity();
    // Left and bottom wait for OK: only the size and the matrix are applied here.
    const int left = m_changed[kLeft], bottom = m_changed[kBottom];
    // With these flags down, ApplyGeometry keeps the lower left corner where it is instead of
    // reading the two fields.
    m_changed[kLeft] = m_changed[kBottom] = 0;
    const BOOL applied = ApplyGeometry(FALSE);
    // The controls and the preview are refreshed only when the value really changed, so just
    // tabbing through the fields does not rewrite them.
    if (applied && quantity() != before) {
        ShowValues();
        RedrawPreview();
        return;
    }
    // Nothing was redrawn, so the typed left and bottom are still in their fields and must count
    // as changed when OK reads them.
    m_changed[kLeft] = left;
    m_changed[kBottom] = bottom;
}

namespace {

// The dialog edits a copy of the picture; OK gives a new picture built from it.
CShape* RunBitmapDialog(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code, bool adjust)
{
    const auto* bitmap = EditedAs<COSBitmap>(shape, code);
    if (!bitmap)
        return nullptr;
    CEditOSBitmapDlg dlg;
    CTransformParams params;
    if (!dlg.m_bitmap.CopyFromRecalc(*bitmap, &params))
        return Made(nullptr, code);
    // A copy, so that dropping the layers for the Adjust form does not alter the caller's values.
    CPropertyDialogValues handed = values;
    if (adjust)
        handed.layers = nullptr;
    if (!RunModal(dlg, handed, kFreshFill))
        return nullptr;
    return CopyOf(dlg.m_bitmap, code);
}

CShape* RunBitmapProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunBitmapDialog(shape, values, code, false);
}

CShape* RunBitmapAdjust(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    return RunBitmapDialog(shape, values, code, true);
}

}  // namespace

// The two runners are local to this file and reached through these pointers; they differ only in
// whether layers are handed to the dialog.
const PropertiesDialogRunner kBitmapPropertiesDialog = &RunBitmapProperties;
const PropertiesDialogRunner kBitmapAdjustDialog = &RunBitmapAdjust;
