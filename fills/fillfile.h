#pragma once
// Fill files: one brush under a signature of their own. The program ships two beside the
// executable, from which every new pattern and texture fill takes its picture and settings; the
// fill dialog saves and loads fill presets in the same form.
#include "fills/shapebrush.h"

// The file's signature (a counted string) and the only version read.
inline constexpr const char* kFillFileSignature = "osfil";
inline constexpr WORD kFillFileVersion = 1;
// The default fills, in the program's folder.
inline constexpr const char* kDefaultPatternFile = "DefaultPattern.fil";
inline constexpr const char* kDefaultTextureFile = "DefaultTexture.fil";
// "Not a Korvane fill file!"
inline constexpr UINT IDS_NOT_A_FILL_FILE = 20254;

class CKVFillFile : public CKVObject {
public:
    CKVFillFile() = default;
    ~CKVFillFile() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    CShapeBrush brush;
};

// Reads a fill file into the brush; the failure is reported with the program's messages and
// FALSE returned. `report` FALSE leaves the reporting to the caller (the exception is dropped).
BOOL LoadFillFile(const char* path, CShapeBrush* brush, BOOL report = TRUE);
// Writes the brush as a fill file (beside the target first, then moved over it).
BOOL SaveFillFile(const char* path, const CShapeBrush& brush);

// The folder the default fill files are read from: the running program's folder unless one was
// set (the shell's profile names it; tests point it at their data).
CString DefaultFillFolder();
void SetDefaultFillFolder(const CString& folder);

// Loads a default fill file into the fill when it holds a fill of the fill's own kind; TRUE when
// the file was read.
BOOL LoadDefaultFill(const char* fileName, CFillVar* fill);
