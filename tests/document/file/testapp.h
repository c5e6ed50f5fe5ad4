#pragma once
// The running application with its edition profile (the board edition), for tests of what the
// edition decides; kept out of line because the shell's command ids and the document's share
// names.
#include <memory>

class CTestApplication {
public:
    CTestApplication();
    ~CTestApplication();
    CTestApplication(const CTestApplication&) = delete;
    CTestApplication& operator=(const CTestApplication&) = delete;

    void SelectEdition(int edition);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
