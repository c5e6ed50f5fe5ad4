#pragma once
// Templates, controls and prompts of the import and export option dialogs.
#include "platform/base/wintypes.h"

inline constexpr UINT kTemplateDxfImport = 320;          // "DXF Import Setup"
inline constexpr UINT kTemplateDxfExport = 2096;         // "DXF Export"
inline constexpr int kPromptDxfImport = 18095;           // "Set options for DXF file import"
inline constexpr int kPromptDxfExport = 18117;           // "Set options for DXF file export"

inline constexpr UINT kCtlDxfScale = 868;                // the scale in per cent
inline constexpr UINT kCtlDxfCentre = 872;               // "Centre in window"
inline constexpr UINT kCtlDxfMm = 890;                   // "mm"
inline constexpr UINT kCtlDxfInch = 891;                 // "inch", first of the units group
inline constexpr UINT kCtlDxfExploded = 894;             // first of the dimension choices
inline constexpr UINT kCtlDxfNearest = 895;
inline constexpr UINT kCtlDxfInterpret = 897;            // first of the position modes
inline constexpr UINT kCtlDxfFit = 898;
inline constexpr UINT kCtlDxfGroup = 4031;               // "Load as a Group"
inline constexpr UINT kCtlDxfUseArcs = 2102;             // "Use Arc Command"
