#pragma once
// The remembered states of the tool dialogs whose numeric fields a tool may leave for the
// mouse. Each state is the dialog's remembered place too; the document owns one of each and
// resets it for the tool that is selected, and the tool reads the free flags back.
#include "shell/kvpopupstate.h"

// One numeric field: whether the current tool uses it, whether it may be left empty, and
// whether it is left empty now (the tool then takes the value from the mouse).
struct CFreeField {
    int applies = 0;
    int mayBeFree = 0;
    int isFree = 0;

    void Set(int a, int m, int f)
    {
        applies = a;
        mayBeFree = m;
        isFree = f;
    }
    bool operator==(const CFreeField&) const = default;
};

class CLineDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CLineDlgState)
public:
    CLineDlgState() { ResetForTool(0); }
    void ResetForTool(int toolId);

    CFreeField m_length;
    CFreeField m_angle;
};

class CArcDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CArcDlgState)
public:
    CArcDlgState() { ResetForTool(0); }
    void ResetForTool(int toolId);

    CFreeField m_radius;
    CFreeField m_start;
    CFreeField m_included;
    int m_directionApplies = 0;
    int m_arcTypeApplies = 0;
};

class CCircleDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CCircleDlgState)
public:
    CCircleDlgState() { ResetForTool(0); }
    void ResetForTool(int toolId);

    CFreeField m_radius;
    CFreeField m_start;
    int m_directionApplies = 0;
};

// Its flags stay clear until a polygon tool is first selected: other tools leave them alone.
class CRegPolyDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CRegPolyDlgState)
public:
    CRegPolyDlgState() { ResetForTool(0); }
    void ResetForTool(int toolId);

    CFreeField m_start;
    CFreeField m_side;
    CFreeField m_inner;
    CFreeField m_outer;
    int m_directionApplies = 0;
};

// The line-at-angle and line-divider dialogs know only whether the length is left free;
// every selection of their tool starts with it free.
class CLineAngleLineDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CLineAngleLineDlgState)
public:
    CLineAngleLineDlgState() { ResetForTool(0); }
    void ResetForTool(int) { m_lengthFree = 1; }

    int m_lengthFree = 1;
};

class CLineDividerDlgState : public CKVPopUpState {
    DECLARE_DYNAMIC(CLineDividerDlgState)
public:
    CLineDividerDlgState() { ResetForTool(0); }
    void ResetForTool(int) { m_lengthFree = 1; }

    int m_lengthFree = 1;
};
