#include "document/tools/picturefiletools.h"

#include "document/core/toolcontext.h"
#include "dialogs/fills/filldlgids.h"
#include "document/tools/insertids.h"

void CPictureFileTools::OnExportBitmap(CToolContext& ctx)
{
    // The default extension "bmp" is the one string the texture files' dialog uses too.
    ctx.SavePictureFile(kStrExportBitmapTitle, kStrTextureExtension, kStrExportBitmapFilter);
}
