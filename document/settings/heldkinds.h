#pragma once
// The classes that the settings records embed but that other subsystems own: the attach
// record of the view, its locate request, the text shape and the pad. Each record names them
// through the aliases below. While the owning subsystem has not yet built a class with what
// the records use of it, a held stand-in takes its place:
//  - the attach settings are complete (options, target size and their stored bytes), so the
//    drawing settings read and write their real form;
//  - the text styles, the pads and the locate request keep their place in the tool variables
//    but hold no values yet; storing or loading them is refused (the archive exception), so
//    no file is ever written with a wrong layout. They become the real kinds when those land.
// The build system decides (OSTRELA_HELD_ATTACH, OSTRELA_HELD_TOOL_KINDS).
#include "foundation/kvobject.h"
#include "platform/base/wintypes.h"

#if OSTRELA_HELD_ATTACH

// Attach options of the drawing settings: what the cursor may snap to and the size of the
// attach box. The live search record is the shapes' CAttach (shapes/core/locate.h).
class CAttachSettings : public CKVObject {
    DECLARE_SERIAL(CAttachSettings)
public:
    CAttachSettings() { SetDefaults(1); }
    ~CAttachSettings() override = default;
    CAttachSettings(const CAttachSettings&) = delete;
    CAttachSettings& operator=(const CAttachSettings&) = delete;

    void SetDefaults(int fromApp);
    void SetTargetSize(int size);
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    int m_attachOn = 0;
    int m_endPoints = 1;
    int m_midPoints = 0;
    int m_nodes = 1;
    int m_centres = 1;
    int m_nearest = 0;
    int m_perpendicular = 0;
    int m_tangent = 0;
    int m_intersection = 0;
    int m_constructionPoints = 1;
    int m_pads = 1;
    int m_includeText = 1;
    int m_option13 = 1;
    int m_option14 = 1;
    int m_targetSize = 2;     // per cent of the screen height
    int m_targetPixels = 0;   // half the side of the attach box
};
using CDrawSetAttach = CAttachSettings;

#else
#include "view/attach.h"
using CDrawSetAttach = CAttach;
#endif

#if OSTRELA_HELD_TOOL_KINDS

class CPadDefinitions;

// A place kept for a record of a later subsystem: no values, and no stored form yet.
class CHeldRecord : public CKVObject {
public:
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
};

class CHeldText : public CHeldRecord {
public:
    void Reset(int kind, int) { m_kind = kind; }
    void ResetForBoard(int kind, int) { m_kind = kind; }
    void ResetWithStyle(int) {}
    void ApplyReducedSettings() {}
    void ScaleAttributes(double) {}
    int m_kind = 0;
};

class CHeldPad : public CHeldRecord {
public:
    void SetKindDefaults(int kind, double rotation) { m_kind = kind; m_rotation = rotation; }
    void SetDefaults() {}
    void CopyFrom(const CHeldPad& other, int) { m_kind = other.m_kind; m_rotation = other.m_rotation; }
    void ApplyPadDefinitions(CPadDefinitions*) {}
    void UpdatePadStyle(void*) {}
    int m_kind = 0;
    double m_rotation = 0.0;
};

class CHeldLocate : public CHeldRecord {};

using CToolText = CHeldText;
using CToolPad = CHeldPad;
using CToolLocate = CHeldLocate;

#else
#include "board/pad.h"
#include "text/text.h"
#include "view/locate.h"
using CToolText = CText;
using CToolPad = CPad;
using CToolLocate = CLocate;
#endif
