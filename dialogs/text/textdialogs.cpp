/*
 * Connects the text shapes with the running program: it builds their environment from the
 * application and its profile, and runs the text entry dialog as a text's properties. The dialog
 * works on a copy, and an accepted edit comes back as a new shape, so the given shape stays as it
 * was. Without an application the environment keeps its built-in defaults.
 */
#include "dialogs/text/textdialogs.h"

#include <new>

#include "dialogs/text/txtindlg.h"
#include "shapes/core/propertydialogs.h"
#include "shell/kvappbase.h"

namespace {

// The placement the settings offer for a text of each form.
constexpr int kPlacementEnvelope = 3;

CShape* RunTextProperties(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code)
{
    // The code starts as done, so a cancelled dialog returns null with kResultDone. Null with
    // kResultNoMemory comes only from a failed duplicate or std::bad_alloc.
    if (code)
        *code = kResultDone;
    const auto* text = dynamic_cast<const CText*>(&shape);
    if (!text) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    try {
        CTxtInDlg dlg;
        dlg.m_text.CopyFrom(*text);
        dlg.m_placementKind = text->IsEnveloped() || text->m_kind == kTextEnveloped ? kPlacementEnvelope
                                                                                      : text->m_kind;
        dlg.TakeValues(values);
        dlg.TakeAttributes(*text);
        if (dlg.DoModal() != IDOK)
            return nullptr;
        dlg.GiveValues(values);
        dlg.m_text.Recalc();
        if (auto* copy = static_cast<CShape*>(dlg.m_text.Duplicate()))
            return copy;
    } catch (const std::bad_alloc&) {
    }
    if (code)
        *code = kResultNoMemory;
    return nullptr;
}

}  // namespace

namespace {

// The environment's text height, without the rest of it.
double ProgramTextHeight()
{
    const CKVAppBase* app = CKVAppBase::Current();
    // A default of zero or less counts as not set.
    if (app && app->Profile.LengthDefault09 > 0.0)
        return app->Profile.LengthDefault09;
    return CTextEnvironment{}.textHeight;
}

}  // namespace

CTextEnvironment ProgramTextEnvironment()
{
    CTextEnvironment env;
    const CKVAppBase* app = CKVAppBase::Current();
    if (!app)
        return env;
    const CKVProgInfo& profile = app->Profile;
    env.textHeight = ProgramTextHeight();
    if (profile.LengthDefault15 > 0.0)
        env.dimensionTextHeight = profile.LengthDefault15;
    env.textDialogId = profile.TextDlgId;
    env.shadowAllowed = profile.TextOptionsSwitch != 0;
    env.inchVectorFonts = profile.UsesInchLengths();
    env.sharedFontFolder = profile.FontsCommonFolder.c_str();
    env.userFontFolder = profile.FontsUserFolder.c_str();
    env.programFolder = profile.ProgramFolder.c_str();
    env.defaultFontFile = app->DefaultFontFallback;
    return env;
}

void InstallProgramTextEnvironment()
{
    // Functions are installed, not values, so a change in the profile shows up the next time the
    // environment is asked for.
    InstallTextEnvironment(&ProgramTextEnvironment);
    InstallTextHeightSource(&ProgramTextHeight);
}

const PropertiesDialogRunner kTextPropertiesDialog = &RunTextProperties;
