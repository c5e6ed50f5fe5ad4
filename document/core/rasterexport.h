#pragma once
// The drawing, the selection or the drawing media rendered as a picture at a resolution, for
// Export as Bitmap (a picture file) and Copy as Bitmap (the clipboard).
#include "platform/base/wintypes.h"

class CKVImage;
class CString;
class COrlaDoc;

// Renders the part of the drawing (BitmapExportExtent) at dpi dots per inch of the real size on
// a background; 0 when done, else the id of the message that says why not.
int RenderDrawingImage(COrlaDoc& doc, int extents, int dpi, COLORREF background, CKVImage* out);

// The export dialog, then the picture written to the path in the format its extension names
// (BMP for any extension not listed). 1 when the picture is written or the dialog cancelled; 0,
// after the message saying why, when the picture could not be made or written.
int ExportRasterImage(COrlaDoc& doc, const CString& path);

// Whether the export by extension of the path writes a picture.
bool IsRasterExportPath(const CString& path);
