// Whether the system offers a face by name: the face itself, or a stand-in that the font
// configuration names for it (Liberation Sans for Arial). The fallbacks that every unknown
// name is given do not count, or no face would ever be missing.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fonts/fontface.h"

namespace {

// A family no system has: what the configuration adds to it is added to every name.
constexpr const char* kNoSuchFamily = "ostrela-no-such-family";

std::vector<std::string> ConfiguredFamilies(const std::string& family)
{
    std::vector<std::string> out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        out.emplace_back(reinterpret_cast<const char*>(name));
    FcPatternDestroy(pattern);
    return out;
}

bool FamilyInstalled(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool found = false;
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            found = set->nfont > 0;
            FcFontSetDestroy(set);
        }
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

}  // namespace

BOOL CFontFace::IsFaceOffered(const char* faceName)
{
    const std::string face = faceName ? faceName : "";
    if (face.empty() || !FcInit())
        return FALSE;
    if (FamilyInstalled(face))
        return TRUE;
    const std::vector<std::string> fallbacks = ConfiguredFamilies(kNoSuchFamily);
    for (const std::string& family : ConfiguredFamilies(face)) {
        if (family == face || std::find(fallbacks.begin(), fallbacks.end(), family) != fallbacks.end())
            continue;
        if (FamilyInstalled(family))
            return TRUE;
    }
    return FALSE;
}
