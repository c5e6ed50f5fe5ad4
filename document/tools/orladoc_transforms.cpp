// The transform commands of the document: each is its tool family's handler
// (transformtool.cpp), and the settings dialogs exchange their values with the tool variables.
#include "dialogs/fills/matrixdlg.h"
#include "dialogs/tools/transformdlg.h"
#include "document/core/orladoc.h"
#include "document/tools/distortids.h"
#include "document/tools/transformids.h"
#include "document/tools/transformtool.h"

// Each handler builds a CTransformTool for this one call and drops it when the statement ends, so
// nothing kept in the tool object itself reaches the next call.
void COrlaDoc::OnMoveCopy() { CTransformTool(*this, TransformKind::kMove).Run(); }
void COrlaDoc::OnMirrorImage() { CTransformTool(*this, TransformKind::kMirror).Run(); }
void COrlaDoc::OnRotate() { CTransformTool(*this, TransformKind::kRotate).Run(); }
void COrlaDoc::OnAlterSize() { CTransformTool(*this, TransformKind::kSize).Run(); }
void COrlaDoc::OnStretch() { CTransformTool(*this, TransformKind::kStretch).Run(); }
void COrlaDoc::OnShear() { CTransformTool(*this, TransformKind::kShear).Run(); }
void COrlaDoc::OnMatrixTransformation() { CTransformTool(*this, TransformKind::kMatrix).RunOnce(); }

namespace {

// The mode and the repeats, both ways; a dialog without a repeats edit leaves them alone.
void ExchangeMode(CTransformDlg& dlg, int& repeat, int* count, BOOL apply)
{
    if (apply) {
        repeat = dlg.m_mode == CTransformDlg::kRepeat ? 1 : 0;
        // The count is stored whatever the mode is: kReplace with 3 repeats gives repeat 0 and
        // count 3, so the 3 is shown again at the next load.
        if (count)
            *count = dlg.m_repeats;
        return;
    }
    dlg.m_mode = repeat ? CTransformDlg::kRepeat : CTransformDlg::kReplace;
    if (count)
        dlg.m_repeats = *count;
}

} // namespace

// Loads the dialog from the tool variables when apply is false and stores its values back when it
// is true. The settings id alone picks the class the dialog is cast to, and static_cast checks
// nothing at run time, so the id must belong to the dialog passed in.
void COrlaDoc::ExchangeTransform(int settingsId, CKVDialog& dialog, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    // The dialog gets the address of the document's units, not a copy, so the document must
    // outlive its use of them.
    if (!apply)
        dialog.Units = &m_drawSet.m_units;
    // Handled before the shared cast below, because this dialog is reached as
    // CMatrixTransformationDlg and not as CTransformDlg.
    if (settingsId == kSettingsMatrix) {
        auto& dlg = static_cast<CMatrixTransformationDlg&>(dialog);
        if (apply) {
            v.m_matrix = dlg.m_matrix;
            v.m_matrixRepeat = dlg.m_mode;
            v.m_matrixCount = dlg.m_repeats;
        } else {
            dlg.m_matrix = v.m_matrix;
            // The store keeps m_mode as it is, but loading turns any nonzero value into 1.
            dlg.m_mode = v.m_matrixRepeat ? 1 : 0;
            dlg.m_repeats = v.m_matrixCount;
        }
        return;
    }
    auto& dlg = static_cast<CTransformDlg&>(dialog);
    switch (settingsId) {
    case kSettingsMove: ExchangeMode(dlg, v.m_moveRepeat, &v.m_moveCount, apply); break;
    case kSettingsMirror: ExchangeMode(dlg, v.m_mirrorRepeat, nullptr, apply); break;
    case kSettingsDistort: ExchangeMode(dlg, v.m_distortRepeat, &v.m_distortCount, apply); break;
    case kSettingsMould: ExchangeMode(dlg, v.m_mouldRepeat, nullptr, apply); break;
    // r and dlg are one object: ExchangeMode handles the shared mode and repeats, and the derived
    // reference reaches the angle.
    case kSettingsRotate: {
        auto& r = static_cast<CRotateDlg&>(dlg);
        ExchangeMode(dlg, v.m_rotateRepeat, &v.m_rotateCount, apply);
        if (apply)
            v.m_rotateAngle = r.m_angle;
        else
            r.m_angle = v.m_rotateAngle;
        break;
    }
    case kSettingsStretch: {
        auto& s = static_cast<CStretchDlg&>(dlg);
        ExchangeMode(dlg, v.m_stretchRepeat, &v.m_stretchCount, apply);
        if (apply)
            v.m_stretchFactor = s.m_factor;
        else
            s.m_factor = v.m_stretchFactor;
        break;
    }
    case kSettingsShear: {
        auto& s = static_cast<CShearDlg&>(dlg);
        ExchangeMode(dlg, v.m_shearRepeat, &v.m_shearCount, apply);
        if (apply)
            v.m_shearAngle = s.m_angle;
        else
            s.m_angle = v.m_shearAngle;
        break;
    }
    case kSettingsSize: {
        auto& s = static_cast<CSizeDlg&>(dlg);
        ExchangeMode(dlg, v.m_sizeRepeat, &v.m_sizeCount, apply);
        if (apply) {
            v.m_sizeX = s.m_x;
            v.m_sizeY = s.m_y;
            // The options go by position: 0 line widths, 1 m_sizeDblLines, 2 dimensions. The load
            // below must keep the same order or the choices swap.
            v.m_sizeOptions.m_options[0] = s.m_sizeLineWidths;
            v.m_sizeOptions.m_options[1] = s.m_sizeDblLines;
            v.m_sizeOptions.m_options[2] = s.m_sizeDimensions;
        } else {
            s.m_x = v.m_sizeX;
            s.m_y = v.m_sizeY;
            s.m_sizeLineWidths = v.m_sizeOptions.m_options[0];
            s.m_sizeDblLines = v.m_sizeOptions.m_options[1];
            s.m_sizeDimensions = v.m_sizeOptions.m_options[2];
        }
        break;
    }
    // An unknown id exchanges no values, though a load has already set Units.
    default: break;
    }
}
