#pragma once
// The remembered place of a modeless dialog, and the base of the drawing tools' remembered
// dialog states: the window rectangle relative to the parent's top-left corner, in pixels.
#include "platform/base/cobject.h"

class CKVPopUpState : public CObject {
    DECLARE_DYNAMIC(CKVPopUpState)
public:
    CKVPopUpState() = default;
    ~CKVPopUpState() override = default;

    // Never archived: a position belongs to one run of the program.
    void Serialize(CArchive&) override {}

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Known = 0;   // 0 until the dialog has been placed once
};
