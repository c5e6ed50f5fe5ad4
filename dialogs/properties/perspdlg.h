#pragma once
// The Properties dialogs of a 3D effect: the depths, view and joining of the projections
// (3D Effect Object Properties), the joining of an extrusion (Extruded Object Properties), and
// the step angle, ellipses and joining of a revolve (Revolve Object Properties), each with the
// layer, line and fill of the shape dialogs, and their Adjust forms, which show the settings
// only. They edit a working copy of the settings.
#include <array>

#include "dialogs/properties/editshapedlg.h"
#include "platform/base/cstring.h"
#include "shapes/compound/persp.h"
#include "shapes/core/propertydialogs.h"

enum PerspDialogTemplate : UINT {
    kTemplateEditPersp = 18213,
    kTemplateEditExtrude = 18215,
    kTemplateEditRevolve = 18217,
    kTemplateAdjustPersp = 18214,
    kTemplateAdjustExtrude = 18216,
    kTemplateAdjustRevolve = 18218,
};

enum PerspDialogControl : UINT {
    kCtlPerspArcAngle = 18243,
    kCtlPerspFinishDepth = 18244,
    kCtlPerspJoin = 18245,
    kCtlPerspStartDepth = 18246,
    kCtlPerspRightHand = 18248,
    kCtlPerspEllipses = 18251,
    kCtlPerspStepAngle = 18252,
    kCtlPerspMaxPrecision = 18199,
};

enum PerspDialogPrompt : int {
    kPromptEditPersp = 18086,     // "Edit 3D effect object"
    kPromptEditExtrude = 18088,   // "Edit extruded object"
    kPromptEditRevolve = 18090,   // "Edit revolved object"
    kPromptAdjustPersp = 18087,   // "Adjust 3D effect object"
    kPromptAdjustExtrude = 18089, // "Adjust extruded object"
    kPromptAdjustRevolve = 18091, // "Adjust revolved object"
};

// One class serves the three dialogs: the template, chosen by the effect's type, says which
// fields there are.
class CEditPerspDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditPerspDlg)
public:
    explicit CEditPerspDlg(const CPersp& effect, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    static UINT TemplateFor(int type);
    static UINT AdjustTemplateFor(int type);

    CPersp m_working;   // settings only: the sources stay with the effect
    int m_maxPrecision = 0;
    int m_rightHand = 0;
    int m_join = 0;
    int m_ellipses = 0;

protected:
    CEditPerspDlg(const CPersp& effect, UINT templateId, CWnd* parent);

private:
    enum Field : int { kStart = 0, kFinish, kAngle, kStep, kFieldCount };
    void ShowValues();
    void UpdateEnabling();
    BOOL ReadFields();
    int m_type = 0;
    std::array<CString, kFieldCount> m_texts;
    std::array<int, kFieldCount> m_changed{};
};

// The Adjust forms of the three: the same settings, without the layer, line and fill.
class CAdjustPerspDlg : public CEditPerspDlg {
    DECLARE_DYNAMIC(CAdjustPerspDlg)
public:
    explicit CAdjustPerspDlg(const CPersp& effect, CWnd* parent = nullptr);
};

// The Properties and Adjust forms of a 3D effect, for its kind's descriptor.
extern const PropertiesDialogRunner kPerspPropertiesDialog;
extern const PropertiesDialogRunner kPerspAdjustDialog;
