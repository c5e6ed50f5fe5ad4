/*
 * Archives the design font record with one field order for both directions: version, frame
 * settings, the four script sizes, then the frame counts and advances. An abort flagged on the way
 * ends the record after the sizes, and a load checks the numbers it has read before going on.
 */
#include "shapes/drawing/designfontrecord.h"

#include "foundation/finitecheck.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"

namespace {

void ArchiveSize(CArchive& ar, CDSize& size)
{
    if (ar.IsStoring())
        ar << size.cx << size.cy;
    else
        ar >> size.cx >> size.cy;
}

} // namespace

void CDesignFontRecord::Serialize(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    // A caller without a flag gets a local one, so the tests below can read *abortFlag freely.
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kDesignFontRecordVersion << m_showFrames << m_firstCode << m_lastCode << m_frameWidth << m_cellXOffset
           << m_defaultAdvance << m_margin << m_heightAboveBase << m_baseLine << m_frameHeight << m_topLine;
    } else {
        ReadSchema(ar, kDesignFontRecordVersion);
        ar >> m_showFrames >> m_firstCode >> m_lastCode >> m_frameWidth >> m_cellXOffset >> m_defaultAdvance
            >> m_margin >> m_heightAboveBase >> m_baseLine >> m_frameHeight >> m_topLine;
    }
    // One loop serves storing and loading, so the order of the four sizes cannot differ between
    // them.
    for (CDSize* size : {&m_subscriptOffset, &m_subscriptSize, &m_superscriptOffset, &m_superscriptSize})
        ArchiveSize(ar, *size);
    // Stands before the abort test, so the settings are checked even when the load stops there.
    if (ar.IsLoading())
        RequireWithinRange({m_frameWidth, m_cellXOffset, m_defaultAdvance, m_margin, m_heightAboveBase,
                            m_baseLine, m_frameHeight, m_topLine, m_subscriptOffset.cx, m_subscriptOffset.cy,
                            m_subscriptSize.cx, m_subscriptSize.cy, m_superscriptOffset.cx, m_superscriptOffset.cy,
                            m_superscriptSize.cx, m_superscriptSize.cy});
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << m_framesPerRow << m_rows << static_cast<WORD>(m_advances.size());
        for (double a : m_advances)
            ar << a;
        return;
    }
    WORD count = 0;
    // With 80 bytes left a count of 10 passes and 11 throws, before anything is allocated.
    ar >> m_framesPerRow >> m_rows >> count;
    // The count comes from the file: it is believed only when its advances are really there.
    if (count > ar.GetBytesRemaining() / sizeof(double))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Replaces the earlier advances as a whole; a count of 0 leaves the list empty.
    m_advances.assign(count, 0.0);
    for (double& a : m_advances) {
        ar >> a;
        RequireWithinRange({a});
    }
}
