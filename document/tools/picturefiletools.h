#pragma once
// Export as Bitmap: the drawing written as a picture file chosen in a file dialog.
#include "document/core/tool.h"

class CToolContext;

class CPictureFileTools final : public CTool {
public:
    void OnExportBitmap(CToolContext& ctx);
};
