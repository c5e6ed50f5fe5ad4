/*
 * Holds a copper pad's values, fits them to the drawing's pad definitions, copies them, and stores
 * and loads them. The outline is derived from the values, so the setters and CopyAll leave it as
 * it was until a recalculation. A definition is itself a CPad in a list, and the searches take the
 * first one that matches. Newer file levels store the values and rebuild the outline on loading;
 * older ones store just the outline.
 */
#include "board/pad.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "platform/base/stringtable.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/drawing/storelayers.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CPad, CShape, 1)

namespace {

// Calls f on the pads of the list in order until f returns true, which means found. Entries that
// are not pads are passed over. Null definitions look to the caller like a search without a match.
template <typename F>
void ForEachDefinition(const CPadDefinitions* definitions, F&& f)
{
    if (!definitions)
        return;
    const CShapeList& list = definitions->List();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* pad = dynamic_cast<const CPad*>(list.GetNextShape(pos));
        if (pad && f(*pad))
            return;
    }
}

} // namespace

CPad::CPad()
{
    ResetToDefaults();
}

CPad::CPad(int kind, UINT sizeNameId, double sizeX, double sizeY, double holeDiameter)
{
    ResetToDefaults();
    m_kind = kind;
    SetSizeName(sizeNameId);
    m_sizeX = sizeX;
    m_sizeY = sizeY;
    m_holeDiameter = holeDiameter;
}

CPad::~CPad() = default;

// userName counts only with IDS_PAD_SIZE_USER; for other ids, custom included, it is ignored and
// the string table gives the name.
void CPad::SetSizeName(UINT id, const CString& userName)
{
    m_sizeNameId = id;
    m_sizeName = id != IDS_PAD_SIZE_USER ? LoadStringOrMissing(id) : userName;
}

void CPad::ResetToDefaults()
{
    m_kind = kPadCircular;
    m_centre = CDPoint();
    m_drilled = 1;
    m_holeDiameter = kPadDefaultHole;
    SetSizeName(IDS_PAD_MEDIUM);
    m_angle = 0.0;
    m_sizeX = m_sizeY = kPadDefaultSize;
    m_pen.SetDefault();
    m_pen.SetPlainColour(kPadDefaultColour);
    m_brush.SetSolidColour(kPadDefaultColour);
    m_layer = kLayerSolderSide;
    m_degenerate = FALSE;
}

void CPad::SetKindDefaults(int kind, double angle)
{
    ResetToDefaults();
    m_kind = kind;
    m_angle = angle;
    switch (kind) {
    case kPadEllipse:
    case kPadRoundRect:
    case kPadRect:
        m_sizeX = kPadOblongLength;
        m_sizeY = kPadOblongWidth;
        m_holeDiameter = kPadOblongHole;
        break;
    case kPadEdgeConnector:
        // The zero flag marks the pad as undrilled, although a hole diameter is still set below.
        m_drilled = 0;
        m_sizeX = kPadEdgeLength;
        m_sizeY = kPadEdgeWidth;
        m_holeDiameter = kPadOblongHole;
        break;
    default:
        break;
    }
}

void CPad::CopyValuesFrom(const CPad& other)
{
    // The cast narrows the assignment to the size part, so kind, centre and angle stay this pad's
    // own.
    static_cast<CPadSizeValues&>(*this) = other;
}

void CPad::CopyAll(const CPad& other)
{
    static_cast<CPadValues&>(*this) = other;
    CopyLayerPenBrushFrom(other);
    m_degenerate = other.m_degenerate;
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
}

void CPad::CopyFrom(const CPad& other, BOOL keepOutline)
{
    CopyAll(other);
    if (keepOutline)
        return;
    // When the other pad has no outline, or it cannot be duplicated, this pad's old outline is
    // dropped too, so it does not stay beside values it was not built from.
    CKVObject* copy = other.m_outline ? other.m_outline->Duplicate() : nullptr;
    m_outline.reset(dynamic_cast<CShape*>(copy));
}

int CPad::GetSizeValueCount() const { return m_kind == kPadCircular || m_kind == kPadSquare ? 1 : 2; }

BOOL CPad::HasSameSizes(const CPad& other) const
{
    // The sizes must be exactly equal, with no tolerance. The drilled flag takes no part.
    return m_kind == other.m_kind && m_sizeX == other.m_sizeX && m_sizeY == other.m_sizeY
        && m_holeDiameter == other.m_holeDiameter;
}

BOOL CPad::IsSamePadType(const CPad& other) const
{
    if (m_kind != other.m_kind)
        return FALSE;
    // Lowered copies make the comparison ignore case, so "Medium" and "MEDIUM" are one type
    // whatever their sizes.
    CString a = m_sizeName;
    CString b = other.m_sizeName;
    a.MakeLower();
    b.MakeLower();
    return a == b;
}

// ---- definitions -----------------------------------------------------------------------------

void CPad::LookUpDefinition(const CPadDefinitions* definitions)
{
    if (m_sizeNameId == IDS_PAD_SIZE_CUSTOM) {
        // A custom pad without a hole takes the hole of a definition of its sizes.
        if (m_kind == kPadEdgeConnector || m_drilled || m_holeDiameter != 0.0)
            return;
        ForEachDefinition(definitions, [&](const CPad& d) {
            if (d.m_kind != m_kind || d.m_sizeX != m_sizeX || d.m_sizeY != m_sizeY)
                return false;
            m_holeDiameter = d.m_holeDiameter;
            return true;
        });
        return;
    }
    // A named pad is matched by kind and name and takes sizes and hole. Without a match it stays
    // as it is. The outline is not recalculated here, unlike in ApplyPadDefinitions.
    ForEachDefinition(definitions, [&](const CPad& d) {
        if (d.m_kind != m_kind || d.m_sizeName != m_sizeName)
            return false;
        m_sizeX = d.m_sizeX;
        m_sizeY = d.m_sizeY;
        m_holeDiameter = d.m_holeDiameter;
        return true;
    });
}

void CPad::ApplyPadDefinitions(CPadDefinitions* definitions)
{
    ForEachDefinition(definitions, [&](const CPad& d) {
        if (d.m_kind != m_kind || d.m_sizeName != m_sizeName)
            return false;
        m_sizeX = d.m_sizeX;
        m_sizeY = d.m_sizeY;
        m_holeDiameter = d.m_holeDiameter;
        // The names already match, so only the id has to follow. Recalc comes last because the
        // outline is built from the values set above.
        m_sizeNameId = d.m_sizeNameId;
        Recalc();
        return true;
    });
}

// Makes the size name follow the sizes, which stay unchanged, so no recalculation is needed. Say a
// pad named medium has size 2 and the medium definition now has 3: the first search does not keep
// the name, the second takes the name of a definition with the pad's sizes, and failing that the
// pad becomes custom. Null definitions also turn a named pad into a custom one.
void CPad::UpdatePadStyle(CPadDefinitions* definitions)
{
    const auto* list = definitions;
    if (m_sizeNameId == IDS_PAD_SIZE_CUSTOM)
        return;
    bool keep = false;
    ForEachDefinition(list, [&](const CPad& d) {
        if (d.m_kind != m_kind || d.m_sizeNameId != m_sizeNameId || d.m_sizeName != m_sizeName)
            return false;
        keep = HasSameSizes(d);
        return true;
    });
    if (keep)
        return;
    bool found = false;
    ForEachDefinition(list, [&](const CPad& d) {
        if (!HasSameSizes(d))
            return false;
        m_sizeNameId = d.m_sizeNameId;
        m_sizeName = d.m_sizeName;
        found = true;
        return true;
    });
    if (!found)
        SetSizeName(IDS_PAD_SIZE_CUSTOM);
}

// ---- shape operations ------------------------------------------------------------------------

CShape* CPad::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CPad;
    if (!copy)
        return nullptr;
    // A pad is always copied with its fill: the copper is what it is. The caller recalculates.
    (void)withoutFill;
    // The copy has no outline yet, whereas Duplicate brings one along.
    copy->CopyAll(*this);
    return copy;
}

CKVObject* CPad::Duplicate() const
{
    auto* copy = new (std::nothrow) CPad;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void CPad::StoreOutline(CArchive& ar, int abortMode, int* abortFlag)
{
    // On a layer with its own colour the copper is written in that colour, its line in the pad's
    // pen. The layers are those of the drawing being stored, which the drawing hands its archive.
    const CLayerList* layers = StoreLayersOf(ar);
    const CLayer* layer = layers ? layers->FindById(m_layer) : nullptr;
    if (layer && layer->m_usesColour) {
        // Recolours a duplicate so that the pad's own outline keeps its colours. m_outline must
        // exist, which SerializeEx checks before calling. If no duplicate can be made, the outline
        // itself is written below.
        if (std::unique_ptr<CShape> copy(dynamic_cast<CShape*>(m_outline->Duplicate())); copy) {
            CShapeBrush brush;
            brush.CopyFrom(m_brush);
            brush.SetFillColour(layer->m_colour);
            copy->SetPenAndBrushRecalc(m_pen, brush);
            // The copy has its colours: the outline's own recolouring by layer stays out of it.
            const CStoreLayers asGiven(ar, nullptr);
            copy->SerializeEx(ar, abortMode, abortFlag);
            return;
        }
    }
    m_outline->SerializeEx(ar, abortMode, abortFlag);
}

void CPad::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (ar.IsStoring() && AppSettings().m_saveAsVersion < kSaveAsFirstPadRecord) {
        if (AbortPending(abortMode, abortFlag))
            return;
        // The outline may not have been built yet. If it is still null after Recalc, the empty
        // path below is written instead.
        if (!m_outline)
            Recalc();
        if (m_outline) {
            StoreOutline(ar, abortMode, abortFlag);
            return;
        }
        // The list has announced a path: an empty one keeps the file readable.
        CShape::SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar << kOldPathSchema << kOldPathFixedByte << kOldPathFixedByte;
        CShapeListD noSegments;
        noSegments.SerializeEx(ar, abortMode, abortFlag);
        return;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        // Order and widths must match the reading below: kind and name id take 16 bits, the
        // drilled flag 8.
        ar << kPadSchema << static_cast<WORD>(m_kind);
        m_centre.SerializeEx(ar, abortMode, abortFlag);
        ar << static_cast<BYTE>(m_drilled) << m_holeDiameter << static_cast<WORD>(m_sizeNameId);
        // Other names are found again from their id. The reader makes the same test; if the two
        // differed, the values after the name would be read from the wrong place.
        if (m_sizeNameId == IDS_PAD_SIZE_USER)
            ar << m_sizeName;
        ar << m_angle << m_sizeX << m_sizeY;
        PollAbort(abortMode, abortFlag);
        return;
    }
    ReadSchema(ar, kPadSchema, this);
    WORD w = 0;
    BYTE b = 0;
    ar >> w;
    m_kind = static_cast<SHORT>(w);
    m_centre.SerializeEx(ar, abortMode, abortFlag);
    ar >> b >> m_holeDiameter >> w;
    m_drilled = b;
    const UINT nameId = w;
    CString name;
    if (nameId == IDS_PAD_SIZE_USER)
        ar >> name;
    SetSizeName(nameId, name);
    ar >> m_angle >> m_sizeX >> m_sizeY;
    RequireWithinRange({m_centre.x, m_centre.y, m_holeDiameter, m_angle, m_sizeX, m_sizeY});
    // Outline and definitions are chosen by kind; a kind the program has no outline for is
    // damage, not a newer pad (newer pads have a newer schema). The record is read whole: the
    // drawing may leave the pad out and read on.
    if (!ReadsBack()) {
        // Leaves a valid kind in the refused pad. The return comes before the rebuild, so no
        // outline is built for it.
        m_kind = kPadCircular;
        RefuseReadRecord();
        return;
    }
    // The rebuild polls for an abort of its own; what the load saw is what the caller gets.
    const int before = *abortFlag;
    // The file held only values, so a transform that changes nothing is applied to build the
    // outline from them.
    CTransformParams identity;
    identity.m_abortMode = abortMode;
    identity.m_abortFlag = *abortFlag;
    ApplyTransformParams(&identity);
    *abortFlag = before;
    PollAbort(abortMode, abortFlag);
}

bool CPad::ReadsBack() const
{
    // Judges the kind as a file would give it back, cut to 16 bits and read as signed: 65537
    // counts as 1, and 65535 as -1.
    const auto kind = static_cast<SHORT>(static_cast<WORD>(m_kind));
    return kind >= kPadCircular && kind < kPadKindCount;
}

// The centre is tested where place puts it, the hole and sizes as scaled. The angle is tested with
// a factor of 1.0, since scaling does not change it.
bool CPad::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    // A turned pad's sizes are kept as they were before the turn, wider than its extent.
    return PlacedPointWithinRange(place, m_centre) && ScaledWithinRange(scale, {m_holeDiameter, m_sizeX, m_sizeY}) &&
           ScaledWithinRange(1.0, {m_angle});
}
