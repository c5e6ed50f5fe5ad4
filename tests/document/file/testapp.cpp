#include "tests/document/file/testapp.h"

#include "shell/kvappbase.h"

struct CTestApplication::Impl {
    CKVAppBase app;
};

CTestApplication::CTestApplication() : m_impl(std::make_unique<Impl>()) {}
CTestApplication::~CTestApplication() = default;
