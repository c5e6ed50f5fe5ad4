// Finding a vector font by name in the shared and user font folders, the fallbacks, and the
// glyph queries of the layout.
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/exceptionreport.h"
#include "foundation/extentunion.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/stringtable.h"
#include "text/kvfont.h"
#include "text/textconst.h"
#include "text/textenvironment.h"
#include "text/textstringids.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontExtension = ".osf";
constexpr const char* kDefaultFontFile = "defaultkvfont.osf";
constexpr int kFontArchiveBuffer = 4096;

// A name from a drawing or from the user is a bare file name: anything that would lead out of
// the font folder is refused.
bool IsBareName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// The path of the name's file in a folder, when the file exists there and lies inside it.
bool FileInFolder(const std::string& folder, const std::string& fileName, fs::path* out)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec)
        return false;
    const fs::path candidate = fs::weakly_canonical(base / fileName, ec);
    if (ec || !fs::is_regular_file(candidate, ec))
        return false;
    // Links that point out of the folder do not count as its fonts.
    const auto rel = candidate.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..")
        return false;
    *out = candidate;
    return true;
}

CString SharedMark()
{
    return CString(" (") + LoadStringOrMissing(IDS_SHARED_FONT) + CString(")");
}

} // namespace

void CKVFont::BuildBuiltInDefault()
{
    ResetToDefaults();
    CreateEmptyGlyphs();
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos))->MakeCrossGlyph(m_frameHeight);
}

BOOL CKVFont::LoadByName(const CString& name, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (abortMode && *abortFlag)
        return FALSE;
    *abortFlag = 0;
    const CTextEnvironment env = TextEnvironment();
    const std::string mark = SharedMark().c_str();
    std::string base = name.c_str();
    bool shared = false;
    if (base.size() > mark.size() && base.compare(base.size() - mark.size(), mark.size(), mark) == 0) {
        base.resize(base.size() - mark.size());
        shared = true;
    }
    fs::path path;
    bool found = false;
    if (IsBareName(base)) {
        const std::string file = base + kFontExtension;
        const std::string& first = shared ? env.sharedFontFolder : env.userFontFolder;
        const std::string& second = shared ? env.userFontFolder : env.sharedFontFolder;
        found = FileInFolder(first, file, &path) || FileInFolder(second, file, &path);
    }
    CFile file;
    bool opened = found && file.Open(path.string().c_str(), CFile::modeRead | CFile::shareDenyWrite);
    if (!opened && env.defaultFontFile && FileInFolder(env.programFolder, kDefaultFontFile, &path))
        opened = file.Open(path.string().c_str(), CFile::modeRead | CFile::shareDenyWrite);
    if (!opened) {
        BuildBuiltInDefault();
        return TRUE;
    }
    try {
        CArchive ar(&file, CArchive::load, kFontArchiveBuffer);
        SerializeEx(ar, abortMode, abortFlag);
        ar.Close();
        file.Close();
        return TRUE;
    } catch (CException& e) {
        // A refusal the reader has already explained stays silent; a damaged file, a read
        // error or a lack of memory is told with the path in the words of its kind.
        file.Abort();
        CExceptionReport().ReportSaveLoadException(path.string().c_str(), e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, TRUE);
    }
    return FALSE;
}

CKVFontChar* CKVFont::FindGlyph(UINT code) const
{
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
        auto* glyph = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos));
        if (glyph && glyph->m_code == code)
            return glyph;
    }
    return nullptr;
}

BOOL CKVFont::GetAdvance(UINT code, double* advance) const
{
    const CKVFontChar* glyph = FindGlyph(code);
    if (advance)
        *advance = glyph ? glyph->m_advance : 0.0;
    return glyph != nullptr;
}

BOOL CKVFont::GetGlyphMetrics(UINT code, double* left, double* width, double* right, double* advance) const
{
    const CKVFontChar* glyph = FindGlyph(code);
    double l = 0.0, w = m_frameWidth, r = 0.0, a = m_frameWidth;
    if (glyph) {
        a = glyph->m_advance;
        w = a;
        if (glyph->HasShapes()) {
            CDRect ink;
            bool any = false;
            for (POSITION pos = glyph->Shapes()->GetHeadPosition(); pos;) {
                if (const CShape* s = glyph->Shapes()->GetNextShape(pos))
                    AddToExtent(ink, any, s->DisplayExtent());
            }
            l = ink.left;
            w = ink.right - ink.left;
            r = a - ink.right;
        }
    }
    if (left) *left = l;
    if (width) *width = w;
    if (right) *right = r;
    if (advance) *advance = a;
    return glyph != nullptr;
}

double CKVFont::GetAverageAdvance() const
{
    if (m_glyphs.IsEmpty())
        return 0.0;
    double sum = 0.0;
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        sum += static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos))->m_advance;
    return sum / m_glyphs.GetCount();
}
