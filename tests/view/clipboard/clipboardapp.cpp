/*
 * Builds an application object and sets its profile from the two constructor flags.
 */
#include "clipboardapp.h"

#include "shell/kvappbase.h"

namespace {
constexpr int kNonBoardEdition = 0;
}  // namespace

struct ClipboardTestApp::Impl {
    CKVAppBase app;
};

ClipboardTestApp::ClipboardTestApp(bool extraFormats, bool boardEdition) : m_impl(std::make_unique<Impl>())
{
    CKVProgInfo& profile = m_impl->app.Profile;
    profile.CopyExtraFormat = extraFormats ? 1 : 0;
    profile.Edition = kNonBoardEdition;
    profile.LayerScheme = boardEdition ? kLayerSchemeBoard : kLayerSchemeOrdinary;
}

// Must stay in this file, where Impl is complete, because unique_ptr's deleter rejects an
// incomplete type.
ClipboardTestApp::~ClipboardTestApp() = default;
