// Save As Font: the characters drawn in the Font Grid become the glyphs of a font file.
#include "foundation/stringids.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/safesavefile.h"
#include "text/kvfont.h"

namespace {

constexpr int kFontArchiveBuffer = 4096;

} // namespace

int CKVFont::SaveAsFontFile(CDrawing* drawing, const std::string& path)
{
    int error = 0;
    if (!CaptureGlyphShapes(drawing, &error)) {
        DeleteAllGlyphShapes();
        return error;
    }
    // The font goes to a temporary file beside the target and replaces it only when complete:
    // a failed write keeps the font that was there.
    CSafeSaveFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) {
        DeleteAllGlyphShapes();
        return AFX_IDP_FAILED_TO_SAVE_DOC;
    }
    try {
        CArchive ar(&file, CArchive::store, kFontArchiveBuffer);
        int abort = 0;
        SerializeEx(ar, 0, &abort);
        ar.Close();
        file.Commit();
    } catch (CException&) {
        file.Abort();
        error = AFX_IDP_FAILED_TO_SAVE_DOC;
    }
    DeleteAllGlyphShapes();
    return error;
}
