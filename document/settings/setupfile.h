#pragma once
// Setup files: the user's working environment apart from any drawing. A setup file holds the
// drawing settings, the main frame's bars and menu customisation, the display settings, the
// pad sizes, the output devices and the print and output offsets; the default setup file is
// read for every new drawing, and only its drawing settings are taken then.
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CArchive;
class CDrawDisplay;
class CDrawSet;
class CKVProgInfo;
class CODevices;
class CShapeList;
struct CSetupOptions;

// Versions of the setup file: what each added.
inline constexpr WORD kSetupVersionFirst = 1;
inline constexpr WORD kSetupVersionListForm = 2;      // object lists in their type-coded form
inline constexpr WORD kSetupVersionMillDisplay = 3;   // the mill edition's display settings
inline constexpr WORD kSetupVersionPadSizes = 4;
inline constexpr WORD kSetupVersionFineLine = 5;
inline constexpr WORD kSetupVersionLast = 5;
inline constexpr WORD kSetupVersionWritten = kSetupVersionLast;

// Object-list read levels that a setup file's version selects.
inline constexpr WORD kSetupListLevelOld = 1;
inline constexpr WORD kSetupListLevelTyped = 2;

// How a read ended; a version out of range is refused with the too-new exception instead.
enum SetupReadResult : int {
    kSetupReadDone = 0,
    kSetupNoSetupFiles = 1,    // the edition has none: nothing was read
    kSetupWrongSignature = 2,  // not a setup file of this edition: nothing more was read
    kSetupReadAborted = 3,     // the user stopped the read part-way
};

// The parts of a setup file that belong to others: the main frame's records, the program's
// display settings, the drawing's pad sizes and the device list, and what follows their
// loading. The document gives the real ones; tests give their own.
class CSetupFileParts {
public:
    virtual ~CSetupFileParts() = default;
    virtual void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag) = 0;
    virtual void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag) = 0;
    virtual CDrawDisplay& Display() = 0;
    virtual CShapeList& PadSizes() = 0;
    virtual CODevices& Devices() = 0;
    // Every pad takes its size from the list just read, and so do the pad templates.
    virtual void PadSizesLoaded() {}
    // The predefined board layers take their colours from the display settings just read and
    // the shapes their layer styles.
    virtual void BoardLayerColoursLoaded() {}
    // The drawing-file options that follow the current device, after the device list.
    virtual void DeviceOptionsLoaded() {}
};

// Reads and writes the two forms of a setup file for one edition: the full form (type 5 of
// the document's file code) and the default-file form (type 7), which reads only the
// signature, the version and the drawing settings.
class CSetupFile {
public:
    CSetupFile(const CKVProgInfo& profile, CDrawSet& drawSet, CSetupFileParts& parts, CSetupOptions& options)
        : m_profile(profile), m_drawSet(drawSet), m_parts(parts), m_options(options)
    {
    }

    BOOL HasSetupFiles() const;
    // The mill edition keeps a short form: no frame records, pads, devices or offsets.
    BOOL IsShortForm() const;

    // A SetupReadResult.
    int Read(CArchive& ar, int abortMode, int* abortFlag);
    void Write(CArchive& ar, int abortMode, int* abortFlag);
    int ReadDefault(CArchive& ar, int abortMode, int* abortFlag);
    void WriteDefault(CArchive& ar, int abortMode, int* abortFlag);

    // The message of a wrong signature: the full form's, or the default file's.
    int WrongSignatureMessage(BOOL defaultFile) const;

    // The version of the last file read.
    WORD m_version = 0;

private:
    BOOL ReadHeader(CArchive& ar, BOOL defaultFile);
    void ReadFullForm(CArchive& ar, int abortMode, int* abortFlag);
    void ReadOffsets(CArchive& ar);
    void WriteOffsets(CArchive& ar) const;

    const CKVProgInfo& m_profile;
    CDrawSet& m_drawSet;
    CSetupFileParts& m_parts;
    CSetupOptions& m_options;
};
