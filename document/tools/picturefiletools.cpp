#include "document/tools/picturefiletools.h"

#include "document/core/toolcontext.h"
#include "document/tools/insertids.h"

void CPictureFileTools::OnExportBitmap(CToolContext& ctx)
{
    ctx.SavePictureFile(kStrExportBitmapTitle, kStrExportBitmapExtension, kStrExportBitmapFilter);
}
