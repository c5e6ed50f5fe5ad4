#pragma once
// Class type codes: the 16-bit value that names a stored class in object-list archives and in
// single fields that hold an object of any stored class. The table of code -> class name lives
// in typecodes.cpp; a class takes part simply by being linked in with IMPLEMENT_SERIAL.
#include "platform/base/cobject.h"
#include "platform/base/wintypes.h"

enum TypeCode : WORD {
    kTypeCodeNull = 0,              // a null member; no data follows
    kTypeCodeLayer = 1,
    kTypeCodeLineType = 2,
    kTypeCodeDPointType = 3,
    kTypeCodeSinglePoint = 4,
    kTypeCodeLine = 5,
    kTypeCodeCircle = 6,
    kTypeCodeArc = 7,
    kTypeCodeCurve = 8,
    kTypeCodePolyCurve = 9,
    kTypeCodePath = 10,
    kTypeCodeChar = 11,
    kTypeCodeText = 12,
    kTypeCodeDim = 13,
    kTypeCodeGroup = 14,
    kTypeCodePersp = 15,
    kTypeCodeODevice = 16,
    kTypeCodePlotterPen = 17,
    kTypeCodeMillerStep = 18,
    kTypeCodeMillerTool = 19,
    kTypeCodePlotterSetup = 20,
    kTypeCodeMillerSingleSetup = 21,
    kTypeCodeMillerMultiSetup = 22,
    kTypeCodeDblLine = 23,
    kTypeCodePad = 24,
    kTypeCodePCBEngraveSetup = 25,
    kTypeCodePCBPlotSetup = 26,
    kTypeCodeOSBitmap = 27,
    kTypeCodeKVFontChar = 28,
    kTypeCodeLast = kTypeCodeKVFontChar,
    // Never written for a member: "not stored" when computing codes, "later release" when read.
    kTypeCodeNotStored = 0xFFFF,
};

// The class name that a code stands for (codes 1..28), or nullptr.
const char* TypeCodeClassName(WORD code);

// The runtime class of a code when that class is linked into the program, else nullptr.
const CRuntimeClass* TypeCodeClass(WORD code);
