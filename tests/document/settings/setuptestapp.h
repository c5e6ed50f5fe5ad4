#pragma once
// An application for the document's setup tests, kept behind its own translation unit: the
// shell's headers and the document's cannot be included together.
#include <memory>
#include <string>

class CKVAppBase;

inline constexpr int kTestEditionMill = 2;    // the short setup form
inline constexpr int kTestEditionBoard = 7;

class SetupTestApp {
public:
    SetupTestApp();
    ~SetupTestApp();
    void SelectEdition(int edition);
    // The program file beside which the ini file lies; the folder also holds the default setup.
    void SetProgramFile(const std::string& path, const std::string& folder);
    std::string IniFile() const;

private:
    std::unique_ptr<CKVAppBase> m_app;
};
