#pragma once
// The classes that the tool variables and the attribute request embed but that other
// subsystems own: the locate request, the text shape and the pad. The records name
// them through the aliases below. While the owning subsystems have not yet built them with
// what the records use, held stand-ins keep their places: they hold no values, and storing or
// loading them is refused (the archive exception), so that no file is ever written in a
// layout that could differ from theirs. The build system decides (OSTRELA_HELD_TOOL_KINDS).
#include "foundation/kvobject.h"
#include "platform/base/wintypes.h"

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
    void UpdatePadStyle(CPadDefinitions*) {}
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
#include "shapes/core/locate.h"
using CToolText = CText;
using CToolPad = CPad;
using CToolLocate = CLocate;
#endif
