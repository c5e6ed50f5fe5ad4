/*
 * Wraps a whole shell application and passes edition, program path and ini file requests to its
 * profile. The destructor stands here because unique_ptr needs the complete CKVAppBase to delete
 * it.
 */
#include "setuptestapp.h"

#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"

SetupTestApp::SetupTestApp() : m_app(std::make_unique<CKVAppBase>()) {}
SetupTestApp::~SetupTestApp() = default;

void SetupTestApp::SelectEdition(int edition) { m_app->Profile.SelectEdition(edition); }

void SetupTestApp::SetProgramFile(const std::string& path, const std::string& folder)
{
    m_app->Profile.ProgramFile = path;
    m_app->Profile.ProgramFolder = folder.c_str();
}

std::string SetupTestApp::IniFile() const { return m_app->Profile.IniFile(); }
