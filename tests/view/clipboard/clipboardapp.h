#pragma once
// The program's application object for one test, with the edition options the clipboard copy
// reads; the test itself needs none of the shell's headers.
#include <memory>

class ClipboardTestApp {
public:
    ClipboardTestApp(bool extraFormats, bool boardEdition);
    ~ClipboardTestApp();
    ClipboardTestApp(const ClipboardTestApp&) = delete;
    ClipboardTestApp& operator=(const ClipboardTestApp&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
