#pragma once
// What Explode takes apart: the document copies its Explode options into this record before it
// asks the shapes, so that the shapes need not know the drawing-tool variables.
#include "platform/base/wintypes.h"

class CLayerRules;
class CLineTypeList;

// How far an explode goes.
inline constexpr int kExplodeOneLevel = 0;
inline constexpr int kExplodeFully = 1;

class CExplodeSettings {
public:
    int kind = kExplodeOneLevel;
    // "Explode line styles": styled outlines become their dashes as plain lines.
    BOOL lineStyles = FALSE;
    // "Remove solid/graduated/texture fills".
    BOOL removeFills = FALSE;
    // "Separate multiple fill areas".
    BOOL separateFills = FALSE;
    // A masked object leaves its mask behind as a shape of its own.
    BOOL keepMask = FALSE;
    // The drawing's line types, where the dashes of a styled pen are looked up (borrowed).
    const CLineTypeList* lineTypes = nullptr;
    // The drawing's layers, whose styles the track areas made on the board sides take (borrowed).
    CLayerRules* layers = nullptr;
};
