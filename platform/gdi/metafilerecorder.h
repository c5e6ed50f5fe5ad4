#pragma once
// A device context that records what is drawn into it, and the metafiles made from the record:
// an enhanced metafile, or a Windows metafile (16-bit coordinates; curves and paths become
// point lists, as the Windows form has no records for them). Queries about text are answered
// by a memory surface, so text is measured as it would be on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/cdc.h"

// One recorded call in the enhanced form: its record type and 32-bit parameters.
struct CMetafileCall {
    std::uint32_t type = 0;
    std::vector<std::uint32_t> words;
};

class CMetafileRecording {
public:
    // The placeable header's signature and the enhanced header's.
    static constexpr std::uint32_t kPlaceableSignature = 0x9AC6CDD7u;
    static constexpr std::uint32_t kEnhancedSignature = 0x464D4520u;

    const std::vector<CMetafileCall>& Calls() const { return m_calls; }
    std::vector<CMetafileCall>& Calls() { return m_calls; }
    // The most objects that were alive at once.
    int MaxObjects() const { return m_maxObjects; }
    void SetMaxObjects(int count) { m_maxObjects = count; }

    // The enhanced metafile: frame in hundredths of a millimetre (left, top, right, bottom) and
    // the description (UTF-16 code units, its NULs included).
    std::vector<BYTE> EnhancedBytes(const RECT& frame, const std::u16string& description) const;
    // Pixels per logical unit of the pictures painted areas are recorded as (0: the recorder's
    // own choice).
    void SetPictureResolution(double pixelsPerUnit) { m_pictureResolution = pixelsPerUnit; }
    double PictureResolution() const { return m_pictureResolution; }
    // Curves the Windows form holds as point lists are cut into chords no further than this
    // many logical units from them; 0 keeps a fixed number of chords to each curve.
    void SetCurveTolerance(double units) { m_curveTolerance = units; }
    // The Windows metafile; with a box and its units per inch, the placeable header in front.
    std::vector<BYTE> WindowsBytes() const;
    static std::vector<BYTE> PlaceableHeader(const RECT& box, int unitsPerInch);

private:
    std::vector<CMetafileCall> m_calls;
    int m_maxObjects = 0;
    double m_curveTolerance = 0.0;
    double m_pictureResolution = 0.0;
};

// A context recording into the given recording, which must outlive it.
std::unique_ptr<CDC> CreateMetafileDC(CMetafileRecording* recording);
