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

inline constexpr UINT kTemplateHpglImport = 295;         // "HPGL Import Setup"
inline constexpr int kPromptHpglImport = 18092;          // "Set pens for HPGL Plot file"
inline constexpr UINT kCtlHpglPens = 510;                // the pen list
inline constexpr UINT kCtlHpglLoadPens = 513;            // "Load pens..."
inline constexpr UINT kCtlHpglSavePens = 515;            // "Save pens..."
inline constexpr UINT kCtlHpglColour = 570;              // "Colour..."
inline constexpr UINT kCtlHpglSwatch = 571;              // the selected pen's colour
inline constexpr UINT kCtlHpglDiameter = 572;            // the selected pen's diameter
inline constexpr UINT kCtlHpglInvisible = 866;           // "Invisible Pen"
inline constexpr UINT kCtlHpglIgnoreWidths = 867;        // "Ignore pen diameters in file"
inline constexpr UINT kCtlImportScale = 868;             // the scale in per cent
inline constexpr UINT kCtlImportCentre = 872;            // "Centre in window"
inline constexpr UINT kCtlImportGroup = 4031;            // "Group"

inline constexpr UINT kTemplateWmfImport = 299;          // "Import Setup"
inline constexpr int kPromptWmfImport = 18094;           // "Set options for import"
inline constexpr UINT kTemplateWmfExport = 298;          // "Windows Metafile"
inline constexpr int kPromptWmfExport = 18093;           // "Select type of Windows metafile"
inline constexpr UINT kCtlWmfRetainText = 879;           // "Retain text properties"
inline constexpr UINT kCtlWmfPlaceable = 871;            // "Placeable metafile"
inline constexpr UINT kCtlWmfBitmaps = 4580;             // "Include bitmaps"
