/*
 * Holds a CKVAppBase behind Impl, whose full type the defaulted destructor needs here to delete
 * it.
 */
#include "tests/document/file/testapp.h"

#include "shell/kvappbase.h"

struct CTestApplication::Impl {
    CKVAppBase app;
};

CTestApplication::CTestApplication() : m_impl(std::make_unique<Impl>()) {}
CTestApplication::~CTestApplication() = default;

void CTestApplication::SelectEdition(int edition) { m_impl->app.Profile.SelectEdition(edition); }
