/*
 * Keeps a drawing's layers: numbered, named entries with visible and editable flags, a kind and an
 * optional colour, held in a list that tracks the current layer and the next free user id. Queries
 * and edits by id or name go through FindById and FindByName, which use a hash index on longer
 * lists and otherwise walk the list. Predefined layers have ids in a fixed band that are also the
 * string ids of their names, while user layers get their numbers from AddLayer. Layer settings
 * from the profile decide which layers follow a master layer, which are created by default and
 * what loading changes. Removing layers or taking over ids can leave the current or next id wrong,
 * and ValidateIds puts both right.
 */
#include "shapes/drawing/layer.h"

#include <new>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "platform/base/stringtable.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapeids.h"

IMPLEMENT_SERIAL(CLayer, CKVObject, 1)
IMPLEMENT_SERIAL(CLayerList, CKVObList, 1)
IMPLEMENT_SERIAL(CLayerListD, CLayerList, 1)

namespace {
// Schema 1 of a layer ends after the editable flag; schema 2 adds kind, colour switch and colour.
// The list's own header has the same fields in both of its schemas.
constexpr WORD kLayerSchemaOld = 1;
constexpr WORD kLayerSchemaCurrent = 2;
constexpr WORD kLayerListSchemaOld = 1;
constexpr WORD kLayerListSchemaCurrent = 2;
// Older releases show at most this many characters of a description.
constexpr int kOldDescriptionLength = 40;
// Predefined layers whose stored names are replaced by the running language's names.
constexpr int kLocalisedNameLast = 32639;
// Names of the ids 32512..32536 are reserved for the predefined layers of older drawings.
constexpr int kReservedNameLast = 32536;

// Both ends belong to the band. AddLayer keeps an id inside it and replaces an id outside it.
bool InPredefinedBand(int id) { return id >= kPredefinedLayerFirst && id <= kPredefinedLayerLast; }

// A string that can't be loaded gives empty text. The load and clash code test for that, so a
// missing resource neither blanks a layer's name nor counts as a clash.
CString StringOrEmpty(UINT id)
{
    CString text;
    if (!LoadResourceString(id, text))
        text.Empty();
    return text;
}

// Names are compared without regard to case by lowering both sides; FindByName, in contrast,
// compares them as they stand.
CString Lower(const CString& s)
{
    CString copy(s);
    copy.MakeLower();
    return copy;
}

// The first n characters of UTF-8 text (never cutting a character in two).
CString FirstCharacters(const CString& s, int n)
{
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx). With the bytes C3
    // A9 61 and n = 1, i moves to 1, passes A9 and stops at 2, so the two-byte character stays
    // whole.
    const std::string& bytes = s.str();
    std::size_t i = 0;
    for (int count = 0; i < bytes.size() && count < n; ++count) {
        ++i;
        while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80)
            ++i;
    }
    return CString(bytes.substr(0, i));
}

bool ProfileMakeLayersAsDrawing() { return LayerProfile().makeLayersAsDrawing != FALSE; }
}  // namespace

// ---- CLayer -------------------------------------------------------------------------------------

CLayer::CLayer(const CString& name, const CString& description) : m_name(name), m_description(description) {}

// The constructor takes just the name and description, so a field added to CLayer must be copied
// here too or duplicates lose it. The caller owns the copy.
CKVObject* CLayer::Duplicate() const
{
    auto* copy = new (std::nothrow) CLayer(m_name, m_description);
    if (!copy)
        return nullptr;
    copy->m_id = m_id;
    copy->m_visible = m_visible;
    copy->m_editable = m_editable;
    copy->m_kind = m_kind;
    copy->m_usesColour = m_usesColour;
    copy->m_colour = m_colour;
    return copy;
}

void CLayer::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // Saving for version 0 writes schema 1, which drops kind and colour and shortens the
        // description; the layer in memory keeps them all.
        const WORD schema = AppSettings().m_saveAsVersion == 0 ? kLayerSchemaOld : kLayerSchemaCurrent;
        ar << schema << m_name;
        ar << (schema == kLayerSchemaOld ? FirstCharacters(m_description, kOldDescriptionLength) : m_description);
        // The field order and widths are the file format: reading below must take the same WORD
        // and BYTE sizes in the same order.
        ar << static_cast<WORD>(m_id) << static_cast<BYTE>(m_visible) << static_cast<BYTE>(m_editable);
        if (schema >= kLayerSchemaCurrent)
            ar << static_cast<WORD>(m_kind) << static_cast<BYTE>(m_usesColour) << static_cast<DWORD>(m_colour);
    } else {
        const WORD schema = ReadSchema(ar, kLayerSchemaOld, kLayerSchemaCurrent, this);
        WORD id = 0;
        BYTE visible = 0, editable = 0;
        ar >> m_name >> m_description >> id >> visible >> editable;
        // The id is stored as 16 bits, and going through SHORT brings the sign back: a stored
        // 65535 becomes -1, not 65535.
        m_id = static_cast<SHORT>(id);
        m_visible = visible;
        m_editable = editable;
        if (schema >= kLayerSchemaCurrent) {
            WORD kind = 0;
            BYTE usesColour = 0;
            DWORD colour = 0;
            ar >> kind >> usesColour >> colour;
            m_kind = static_cast<SHORT>(kind);
            m_usesColour = usesColour;
            m_colour = colour;
        } else if (m_id == kLayerSolderSide || m_id == kLayerComponentSide) {
            // Schema 1 holds no kind or colour, so both are derived from the id. COLORREF keeps
            // red in the low byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
            m_kind = kLayerKindCopper;
            m_usesColour = 1;
            m_colour = m_id == kLayerSolderSide ? 0x0000FF : 0x00FF00;
        } else if (m_id == kLayerBothSides) {
            m_kind = kLayerKindBothSides;
            m_usesColour = 1;
            m_colour = 0xFF0000;
        } else {
            m_kind = kLayerKindDrawing;
            m_usesColour = 0;
            m_colour = 0;
        }
        // The stored name is read first and replaced afterwards, so it remains when the running
        // language has no string for this id. Descriptions stay as stored.
        if (m_id >= kPredefinedLayerFirst && m_id <= kLocalisedNameLast) {
            const CString localised = StringOrEmpty(static_cast<UINT>(m_id));
            if (!localised.IsEmpty())
                m_name = localised;
        }
        // Under scheme 0 the stored flags are overridden, so a layer hidden or locked under
        // another scheme doesn't stay that way after loading.
        if (LayerProfile().layerScheme == 0) {
            m_visible = 1;
            m_editable = 1;
        }
    }
    PollAbort(abortMode, abortFlag);
}

// Tells whether a layer of this kind may take what the request asks for. The equality test runs
// before the switch, so the switch lists just the extra pairs a kind accepts beyond its own
// number.
BOOL CLayer::IsKindCompatible(int request) const
{
    const bool make = ProfileMakeLayersAsDrawing();
    // "Any" accepts each kind except a make layer while make layers are not treated as drawing
    // layers.
    if (request == kLayerRequestAny)
        return !(m_kind == kLayerKindMake && !make);
    if (m_kind == request)
        return TRUE;
    switch (m_kind) {
    case kLayerKindCopper:
        return request == kLayerRequestTrack || request == kLayerRequestPad || request == kLayerRequestOther;
    case kLayerKindDrawing:
        // A drawing layer takes tool paths only while make layers count as drawing layers.
        return request == kLayerRequestOther || (request == kLayerRequestToolPath && make);
    case kLayerKindMake:
        return (request == kLayerRequestDrawing || request == kLayerRequestOther) && make;
    // Kinds without a case above, kLayerKindBothSides among them, match just their own number or
    // the "any" request.
    default:
        return FALSE;
    }
}

BOOL CLayer::IsCutLinesName() const
{
    // The predefined layer itself never counts as a namesake. AdoptNamedPrintAndCutLayers relies
    // on this, as it deletes the layers for which this returns TRUE.
    if (m_id == kLayerCutLines)
        return FALSE;
    // These are fixed English names whatever the running language; FindUserCutLinesLayer compares
    // with the localised name instead.
    const CString name = Lower(m_name);
    return name == "cut lines" || name == "cutlines" || name == "score and cut";
}

BOOL CLayer::IsGraphicsName() const
{
    if (m_id == kLayerGraphics)
        return FALSE;
    const CString name = Lower(m_name);
    return name == "graphics" || name == "print";
}

// ---- CLayerList: lookups --------------------------------------------------------------------

CLayerList::CLayerList(int blockSize) : CKVObList(blockSize) {}

// The plain list drops its entries here without going through DeleteAll, so the layers must have
// another owner or have been deleted before.
CLayerList::~CLayerList() { RemoveAll(); }

CLayerListD::CLayerListD(int blockSize) : CLayerList(blockSize) {}

// The owning variant deletes its layers first; the base destructor then finds an empty list. The
// call is qualified because virtual dispatch no longer reaches a derived class from a destructor.
CLayerListD::~CLayerListD() { CLayerList::DeleteAll(); }

// Rebuilds both maps when the list has changed since they were filled. The stamp follows changes
// to the list, not edits to a layer's m_id or m_name, which is why the finders check each hit
// again.
void CLayerList::RefreshIndex() const
{
    if (IndexIsCurrent())
        return;
    m_byName.clear();
    m_byId.clear();
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* layer = GetNextLayer(pos);
        if (!layer)
            continue;
        m_byName.emplace(layer->m_name.str(), layer);
        m_byId.emplace(layer->m_id, layer);
    }
    // Stamped last, so if an insertion throws, the half-filled maps still count as stale.
    m_indexStamp = ChangeCount();
}

// A miss in the index is final and the list isn't walked, so an id changed in place is found under
// its new value only once the index has been rebuilt or passed over.
CLayer* CLayerList::FindById(int id) const
{
    if (GetCount() >= kIndexedFrom) {
        RefreshIndex();
        const auto it = m_byId.find(id);
        if (it == m_byId.end())
            return nullptr;
        // The hit may be outdated: a layer indexed under 5 whose id is now 7 fails this test,
        // which marks the index stale and falls through to the walk.
        if (it->second->m_id == id)
            return it->second;
        // An id changed in place: walk the list as it is now.
        m_indexStamp = kIndexStale;
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* layer = GetNextLayer(pos);
        if (layer && layer->m_id == id)
            return layer;
    }
    return nullptr;
}

BOOL CLayerList::IsVisible(int id) const
{
    const CLayer* layer = FindById(id);
    // An unknown id counts as visible, and IsEditable treats it the same way, so shapes on a layer
    // the list doesn't hold aren't hidden or locked.
    return layer ? layer->m_visible : TRUE;
}

BOOL CLayerList::ShowsShapeOn(int id) const
{
    if (IsVisible(id))
        return TRUE;
    // A shape on the both-sides layer also shows while either single side is visible, even if its
    // own layer is hidden.
    return id == kLayerBothSides && (IsVisible(kLayerSolderSide) || IsVisible(kLayerComponentSide));
}

BOOL CLayerList::IsEditable(int id) const
{
    const CLayer* layer = FindById(id);
    return layer ? layer->m_editable : TRUE;
}

int CLayerList::GetLayerKind(int id) const
{
    const CLayer* layer = FindById(id);
    return layer ? layer->m_kind : -1;
}

// The pointer leads into the layer itself: it is valid only while that layer exists and shows
// later renames.
const CString* CLayerList::GetLayerName(int id) const
{
    const CLayer* layer = FindById(id);
    return layer ? &layer->m_name : nullptr;
}

int CLayerList::UsesColour(int id) const
{
    const CLayer* layer = FindById(id);
    return layer ? layer->m_usesColour : 0;
}

// FALSE means an unknown layer or one without its own colour, and *out is then left untouched. out
// may be null to ask just whether there is a colour.
BOOL CLayerList::GetLayerColour(int id, COLORREF* out) const
{
    const CLayer* layer = FindById(id);
    if (!layer || !layer->m_usesColour)
        return FALSE;
    if (out)
        *out = layer->m_colour;
    return TRUE;
}

BOOL CLayerList::HasGraphicsName(int id) const
{
    const CLayer* layer = FindById(id);
    return layer && layer->IsGraphicsName();
}

BOOL CLayerList::HasCutLinesName(int id) const
{
    const CLayer* layer = FindById(id);
    return layer && layer->IsCutLinesName();
}

// Stops at the first visit that returns false. The position has already moved to the next entry
// while visit runs, so the callback must not remove that entry.
void CLayerList::ForEachLayer(const std::function<bool(int id, BOOL visible)>& visit) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CLayer* layer = GetNextLayer(pos);
        if (layer && !visit(layer->m_id, layer->m_visible))
            return;
    }
}

BOOL CLayerList::MakeLayersAsDrawing() const { return ProfileMakeLayersAsDrawing() ? TRUE : FALSE; }

const CString* CLayerList::GetCurrentLayerName() const { return GetLayerName(m_currentId); }

int CLayerList::CurrentUsesColour() const { return UsesColour(m_currentId); }

BOOL CLayerList::GetCurrentColour(COLORREF* out) const
{
    const CLayer* layer = FindCurrent();
    if (!layer || !layer->m_usesColour)
        return FALSE;
    if (out)
        *out = layer->m_colour;
    return TRUE;
}

CLayer* CLayerList::FindByName(const CString& name) const
{
    if (GetCount() >= kIndexedFrom) {
        RefreshIndex();
        const auto it = m_byName.find(name.str());
        if (it == m_byName.end())
            return nullptr;
        if (it->second->m_name == name)
            return it->second;
        m_indexStamp = kIndexStale;
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* layer = GetNextLayer(pos);
        if (layer && layer->m_name == name)
            return layer;
    }
    return nullptr;
}

// Not found gives 0, whereas the two FindUser... searches below give -1.
int CLayerList::FindIdByName(const CString& name) const
{
    const CLayer* layer = FindByName(name);
    return layer ? layer->m_id : 0;
}

int CLayerList::FindUserGraphicsLayer() const
{
    // Looks for a user layer that bears the predefined layer's name in the running language,
    // ignoring case. The -1 for none is what RemovePrintAndCutLayers takes as "leave this one
    // alone".
    const CString wanted = Lower(StringOrEmpty(kLayerGraphics));
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CLayer* layer = GetNextLayer(pos);
        if (layer && layer->m_id != kLayerGraphics && Lower(layer->m_name) == wanted)
            return layer->m_id;
    }
    return -1;
}

int CLayerList::FindUserCutLinesLayer() const
{
    const CString wanted = Lower(StringOrEmpty(kLayerCutLines));
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CLayer* layer = GetNextLayer(pos);
        if (layer && layer->m_id != kLayerCutLines && Lower(layer->m_name) == wanted)
            return layer->m_id;
    }
    return -1;
}

// ---- CLayerList: changes ------------------------------------------------------------------------

CLayer* CLayerList::NewLayer(const CString& name, const CString& description)
{
    // Failures from the allocation or from copying the strings all become nullptr, so callers have
    // one case to test.
    try {
        return new CLayer(name, description);
    } catch (...) {
        return nullptr;
    }
}

// Finds the lowest free user id, jumping over the predefined band. With ids 1, 2 and 4 in use the
// result is 3. The search ends at kLayerIdMax even if that id is taken.
void CLayerList::SearchNextIdFromStart()
{
    m_nextId = 1;
    while ((Contains(m_nextId) || InPredefinedBand(m_nextId)) && m_nextId < kLayerIdMax) {
        ++m_nextId;
        if (m_nextId == kPredefinedLayerFirst)
            m_nextId = kUserLayerAfterBand;
    }
}

// On FALSE the caller still owns the layer, though its id and m_nextId may already have changed.
// An id in the predefined band isn't checked for duplicates here; EnsurePredefined does that check
// before it adds.
BOOL CLayerList::AddLayer(CLayer* layer)
{
    if (!layer)
        return FALSE;
    if (!InPredefinedBand(layer->m_id)) {
        layer->m_id = m_nextId;
        ++m_nextId;
        if (m_nextId == kPredefinedLayerFirst)
            m_nextId = kUserLayerAfterBand;
    }
    // Must be read before the layer is added, since adding changes the count that the stamp is
    // compared with.
    const bool indexed = IndexIsCurrent();
    if (!AddTailSafe(layer))
        return FALSE;
    // A current index is extended by the one new layer rather than rebuilt, which keeps adding
    // many layers in a row cheap.
    if (indexed) {
        try {
            m_byName.emplace(layer->m_name.str(), layer);
            m_byId.emplace(layer->m_id, layer);
            m_indexStamp = ChangeCount();
        } catch (const std::bad_alloc&) {
            // The index stays stale and is rebuilt, or passed over, at the next lookup.
        }
    }
    // Leaves m_nextId free for the next call. If 3 was just given out and 4 is already in the
    // list, the search starts again from 1.
    if (Contains(m_nextId) || InPredefinedBand(m_nextId))
        SearchNextIdFromStart();
    return TRUE;
}

// Takes ownership in each case: the layer is added, or deleted when the name exists or adding
// fails. After the call the caller must use the returned id, not its pointer.
int CLayerList::AddOrFindByName(CLayer* layer)
{
    if (!layer)
        return 0;
    if (const CLayer* existing = FindByName(layer->m_name)) {
        const int id = existing->m_id;
        delete layer;
        return id;
    }
    if (!AddLayer(layer)) {
        delete layer;
        throw std::bad_alloc();
    }
    return layer->m_id;
}

BOOL CLayerList::DeleteById(int id)
{
    // The current layer can't be deleted, so m_currentId keeps naming a listed layer. Code that
    // wants it gone must first make another layer current.
    if (id == m_currentId)
        return FALSE;
    CLayer* layer = FindById(id);
    if (!layer)
        return FALSE;
    RemoveIfPresent(layer);
    delete layer;
    return TRUE;
}

void CLayerList::DeleteByIds(const std::unordered_set<int>& ids)
{
    if (ids.empty())
        return;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // The position is kept before GetNextLayer moves on, so removing this entry leaves pos
        // valid. A current layer among the ids is skipped without notice.
        POSITION here = pos;
        CLayer* layer = GetNextLayer(pos);
        if (layer && layer->m_id != m_currentId && ids.count(layer->m_id)) {
            RemoveAt(here);
            delete layer;
        }
    }
}

BOOL CLayerList::DeleteByName(const CString& name)
{
    CLayer* layer = FindByName(name);
    if (!layer || layer->m_id == m_currentId)
        return FALSE;
    RemoveIfPresent(layer);
    delete layer;
    return TRUE;
}

void CLayerList::DeleteAll()
{
    CKVObList::DeleteAll();
    // 0 stands for no current layer, which ResetToDefaults tests for, and user numbering starts
    // again at 1.
    m_currentId = 0;
    m_nextId = 1;
}

BOOL CLayerList::SetCurrentById(int id)
{
    CLayer* layer = FindById(id);
    if (!layer)
        return FALSE;
    m_currentId = layer->m_id;
    // With protection on, the current layer must be visible and editable, so choosing a hidden or
    // locked one turns both on. SetFlags and ToggleVisibleById refuse to undo it.
    if (LayerProfile().protectCurrentLayer) {
        layer->m_visible = 1;
        layer->m_editable = 1;
    }
    return TRUE;
}

BOOL CLayerList::SetCurrentByName(const CString& name)
{
    const CLayer* layer = FindByName(name);
    return layer ? SetCurrentById(layer->m_id) : FALSE;
}

// Sets a layer's flags and, when it is the master of the active scheme, those of its followers.
// Hiding also locks, since visibleToo writes both flags; without it just the editable flag
// changes.
BOOL CLayerList::SetFlags(CLayer* layer, int value, bool visibleToo)
{
    if (!layer)
        return FALSE;
    const CLayerProfile& profile = LayerProfile();
    if (value == 0 && layer->m_id == m_currentId && profile.protectCurrentLayer)
        return FALSE;
    auto apply = [&](CLayer* l) {
        if (visibleToo)
            l->m_visible = value;
        l->m_editable = value;
    };
    apply(layer);
    int bandFirst = 0, bandLast = -1;
    // Followers are the layers with positive ids outside the band. When make layers count as
    // drawing layers the band ends at kLayerDrawing, so ids above it up to kLayerMakeComponentSide
    // follow the Drawing layer too.
    if (profile.layerScheme == 2 && layer->m_id == kLayerDrawing) {
        bandFirst = kLayerSolderSide;
        bandLast = MakeLayersAsDrawing() ? kLayerDrawing : kLayerMakeComponentSide;
    } else if (profile.layerScheme == 3 && layer->m_id == kLayerGraphics) {
        bandFirst = kLayerGraphics;
        bandLast = kLayerCutLines;
    } else {
        return TRUE;
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* l = GetNextLayer(pos);
        if (l && l != layer && l->m_id > 0 && (l->m_id < bandFirst || l->m_id > bandLast))
            apply(l);
    }
    return TRUE;
}

BOOL CLayerList::SetVisibleById(int id, int value) { return SetFlags(FindById(id), value, true); }

BOOL CLayerList::SetVisibleByName(const CString& name, int value) { return SetFlags(FindByName(name), value, true); }

BOOL CLayerList::SetEditableByName(const CString& name, int value) { return SetFlags(FindByName(name), value, false); }

BOOL CLayerList::ToggleVisibleById(int id)
{
    CLayer* layer = FindById(id);
    const CLayerProfile& profile = LayerProfile();
    if (!layer || (layer->m_id == m_currentId && profile.protectCurrentLayer))
        return FALSE;
    layer->m_visible = !layer->m_visible;
    // Editable takes the new visibility, so showing a layer also unlocks it, whatever its editable
    // flag was before.
    layer->m_editable = layer->m_visible;
    if (profile.layerScheme == 2 && id == kLayerDrawing)
        SyncUserLayersWithDrawing();
    else if (profile.layerScheme == 3 && id == kLayerGraphics)
        SyncUserLayersWithGraphics();
    return TRUE;
}

// Writes the flags directly, without SetFlags' test for the current layer and without touching
// followers. A make layer the list lacks is passed over.
void CLayerList::SetMakeLayersState(int visible, int editable)
{
    for (int id : {kLayerMakeSolderSide, kLayerMakeComponentSide}) {
        if (CLayer* layer = FindById(id)) {
            layer->m_visible = visible;
            layer->m_editable = editable;
        }
    }
}

// Changes the stored colour but not m_usesColour, so a layer with that switch off still reports no
// colour. Absent layers are skipped and the result is TRUE all the same.
BOOL CLayerList::SetBoardLayerColours(COLORREF c1, COLORREF c2, COLORREF c3)
{
    const std::pair<int, COLORREF> colours[] = {{kLayerSolderSide, c1}, {kLayerComponentSide, c2}, {kLayerBothSides, c3}};
    for (const auto& [id, colour] : colours) {
        if (CLayer* layer = FindById(id))
            layer->m_colour = colour;
    }
    return TRUE;
}

namespace {
// Copies the master's visibility into both flags of the layers with positive ids outside the
// inclusive band; the master's own editable flag plays no part. FALSE means the master isn't in
// the list.
BOOL SyncWithMaster(CLayerList& list, int masterId, int bandFirst, int bandLast)
{
    const CLayer* master = list.FindById(masterId);
    if (!master)
        return FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CLayer* layer = list.GetNextLayer(pos);
        if (layer && layer->m_id > 0 && (layer->m_id < bandFirst || layer->m_id > bandLast)) {
            layer->m_visible = master->m_visible;
            layer->m_editable = master->m_visible;
        }
    }
    return TRUE;
}
}  // namespace

BOOL CLayerList::SyncUserLayersWithDrawing()
{
    // Under another scheme there is nothing to follow, which counts as success.
    if (LayerProfile().layerScheme != 2)
        return TRUE;
    return SyncWithMaster(*this, kLayerDrawing, kLayerSolderSide, kLayerMakeComponentSide);
}

BOOL CLayerList::SyncUserLayersWithGraphics()
{
    if (LayerProfile().layerScheme != 3)
        return TRUE;
    return SyncWithMaster(*this, kLayerGraphics, kLayerGraphics, kLayerCutLines);
}

// Makes the current id name a listed layer, taking the first one if needed, and the next id a free
// one. An empty list keeps its current id. TRUE means something changed.
BOOL CLayerList::ValidateIds()
{
    BOOL changed = FALSE;
    if (!Contains(m_currentId)) {
        POSITION pos = GetHeadPosition();
        if (const CLayer* first = pos ? GetNextLayer(pos) : nullptr) {
            m_currentId = first->m_id;
            changed = TRUE;
        }
    }
    if (Contains(m_nextId) || InPredefinedBand(m_nextId)) {
        SearchNextIdFromStart();
        changed = TRUE;
    }
    return changed;
}

void CLayerList::AppendFrom(CLayerList* other)
{
    if (!other)
        return;
    AddTailList(other);
    // Both ids are taken over without comparing them with the layers already here; ValidateIds
    // makes that comparison.
    m_currentId = other->m_currentId;
    m_nextId = other->m_nextId;
}

void CLayerList::Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag)
{
    CKVObList::Copy(source, deleteFirst, failFlag);
    // Just a layer list carries these two ids; after copying from another kind of list this list
    // keeps its own.
    if (const auto* layers = dynamic_cast<const CLayerList*>(source)) {
        m_currentId = layers->m_currentId;
        m_nextId = layers->m_nextId;
    }
}

void CLayerList::CopyFrom(const CLayerList& source)
{
    int fail = 0;
    Copy(&source, TRUE, &fail);
}

// The id doubles as the string id of the name. A layer already present is left exactly as it is,
// so the Ensure methods can run again on a loaded drawing and add just what it lacks. If memory
// runs out the layer is simply not added.
void CLayerList::EnsurePredefined(int id, UINT descriptionId, int kind, int usesColour, COLORREF colour, int visible)
{
    if (Contains(id))
        return;
    CLayer* layer = NewLayer(StringOrEmpty(static_cast<UINT>(id)), StringOrEmpty(descriptionId));
    if (!layer)
        return;
    layer->m_id = id;
    layer->m_kind = kind;
    layer->m_usesColour = usesColour;
    layer->m_colour = colour;
    layer->m_visible = visible;
    layer->m_editable = visible;
    if (!AddTailSafe(layer))
        delete layer;
}

void CLayerList::EnsureBoardLayers(BOOL withMake)
{
    COLORREF c[3];
    DefaultLayerColours(c);
    EnsurePredefined(kLayerSolderSide, IDS_DESC_SOLDER_SIDE, kLayerKindCopper, 1, c[0], 1);
    EnsurePredefined(kLayerComponentSide, IDS_DESC_COMPONENT_SIDE, kLayerKindCopper, 1, c[1], 1);
    EnsurePredefined(kLayerBothSides, IDS_DESC_BOTH_SIDES, kLayerKindBothSides, 1, c[2], 1);
    EnsurePredefined(kLayerBoardProfile, IDS_DESC_BOARD_PROFILE, kLayerKindDrawing, 0, 0, 1);
    EnsurePredefined(kLayerSilkScreen, IDS_DESC_SILK_SCREEN, kLayerKindDrawing, 0, 0, 1);
    // The picture layer starts hidden, and therefore locked, as do the two make layers below.
    EnsurePredefined(kLayerPicture, IDS_DESC_PICTURE, kLayerKindDrawing, 0, 0, 0);
    EnsurePredefined(kLayerSchematic, IDS_DESC_SCHEMATIC, kLayerKindDrawing, 0, 0, 1);
    EnsurePredefined(kLayerDrawing, IDS_DESC_DRAWING, kLayerKindDrawing, 0, 0, 1);
    if (withMake) {
        EnsurePredefined(kLayerMakeSolderSide, IDS_DESC_MAKE_SOLDER_SIDE, kLayerKindMake, 0, 0, 0);
        EnsurePredefined(kLayerMakeComponentSide, IDS_DESC_MAKE_COMPONENT_SIDE, kLayerKindMake, 0, 0, 0);
    }
}

void CLayerList::EnsurePrintAndCutLayers()
{
    EnsurePredefined(kLayerGraphics, IDS_DESC_GRAPHICS, kLayerKindDrawing, 0, 0, 1);
    EnsurePredefined(kLayerCutLines, IDS_DESC_CUT_LINES, kLayerKindDrawing, 0, 0, 1);
}

void CLayerList::EnsureDrawingLayer() { EnsurePredefined(kLayerDrawing, IDS_DESC_DRAWING, kLayerKindDrawing, 0, 0, 1); }

// Uses fixed red and green for the copper sides, where EnsureBoardLayers asks DefaultLayerColours.
void CLayerList::EnsureMinimalBoardLayers()
{
    // Each layer's name doubles as its description here.
    EnsurePredefined(kLayerSolderSide, kLayerSolderSide, kLayerKindCopper, 1, 0x0000FF, 1);
    EnsurePredefined(kLayerComponentSide, kLayerComponentSide, kLayerKindCopper, 1, 0x00FF00, 1);
    EnsurePredefined(kLayerDrawing, kLayerDrawing, kLayerKindDrawing, 0, 0, 1);
}

void CLayerList::ResetToDefaults()
{
    DeleteAll();
    const CLayerProfile& profile = LayerProfile();
    if (profile.layerScheme == 2) {
        EnsureBoardLayers(TRUE);
        // Finds the layer by name because EnsurePredefined has just named it from the same string.
        SetCurrentByName(StringOrEmpty(kLayerSolderSide));
        return;
    }
    if (profile.layerScheme == 3) {
        EnsurePrintAndCutLayers();
        SetCurrentByName(StringOrEmpty(kLayerGraphics));
        return;
    }
    // The other schemes start with three user layers, the localised word followed by 1, 2 and 3.
    // DeleteAll reset the numbering, so they get ids 1, 2 and 3 when all are added.
    const CString word = StringOrEmpty(IDS_LAYER_WORD);
    for (const char* suffix : {" 1", " 2", " 3"}) {
        const CString name = word + suffix;
        CLayer* layer = NewLayer(name, name);
        if (!layer)
            continue;
        if (!AddLayer(layer)) {
            delete layer;
            continue;
        }
        // The first layer that was really added becomes current, even if an earlier one failed.
        if (m_currentId == 0)
            SetCurrentById(layer->m_id);
    }
    if (profile.boardLayers)
        EnsureBoardLayers(TRUE);
    if (profile.printAndCutLayers)
        EnsurePrintAndCutLayers();
}

// Works in two passes: layers bearing the name of another reserved id get a suffix, then later
// layers with the same name as an earlier one are deleted. Both ignore case. TRUE means the list
// was changed.
BOOL CLayerList::ResolveNameClashes()
{
    BOOL changed = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* layer = GetNextLayer(pos);
        if (!layer)
            continue;
        const CString lower = Lower(layer->m_name);
        for (int id = kPredefinedLayerFirst; id <= kReservedNameLast; ++id) {
            // A predefined layer may bear its own name; only the name of a different reserved id
            // is a clash.
            if (id == layer->m_id)
                continue;
            const CString text = StringOrEmpty(static_cast<UINT>(id));
            if (text.IsEmpty() || Lower(text) != lower)
                continue;
            layer->m_name = layer->m_name + " (" + StringOrEmpty(IDS_USER_SUFFIX) + ")";
            LayerRenamed();
            changed = TRUE;
            break;
        }
    }
    // Runs after the renaming, so two layers that have just received the same suffixed name are
    // caught as well. The earlier one stays.
    for (POSITION pos = GetHeadPosition(); pos;) {
        CLayer* layer = GetNextLayer(pos);
        if (!layer)
            continue;
        const CString lower = Lower(layer->m_name);
        for (POSITION later = pos; later;) {
            POSITION here = later;
            CLayer* other = GetNextLayer(later);
            if (other && Lower(other->m_name) == lower) {
                // The outer loop's next entry may be the one about to go. With A, a, B, pos stands
                // on a while A is compared; moving it on to B first keeps the outer loop off a
                // removed entry.
                if (pos == here)
                    pos = later;
                RemoveAt(here);
                delete other;
                changed = TRUE;
            }
        }
    }
    // The current layer may be among those deleted, so the ids are checked again.
    if (changed)
        ValidateIds();
    return changed;
}

// Replaces the predefined layers by the user layers given, with -1 meaning no replacement. The
// current id must move first, because DeleteById refuses the current layer. The result tells
// whether a replacement was given, not whether a layer was deleted.
BOOL CLayerList::RemovePrintAndCutLayers(int graphicsId, int cutId)
{
    if (graphicsId != -1) {
        if (m_currentId == kLayerGraphics)
            m_currentId = graphicsId;
        DeleteById(kLayerGraphics);
    }
    if (cutId != -1) {
        if (m_currentId == kLayerCutLines)
            m_currentId = cutId;
        DeleteById(kLayerCutLines);
    }
    return graphicsId != -1 || cutId != -1;
}

// The opposite direction: user layers with the known English names give way to the predefined
// layer, but just where that layer exists.
BOOL CLayerList::AdoptNamedPrintAndCutLayers()
{
    BOOL changed = FALSE;
    const bool hasCut = Contains(kLayerCutLines);
    const bool hasGraphics = Contains(kLayerGraphics);
    // The current id moves to the predefined layer before the loop, so the loop can delete
    // namesakes without testing for the current one.
    if (const CLayer* current = FindCurrent()) {
        if (current->IsCutLinesName() && hasCut) {
            m_currentId = kLayerCutLines;
            changed = TRUE;
        } else if (current->IsGraphicsName() && hasGraphics) {
            m_currentId = kLayerGraphics;
            changed = TRUE;
        }
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        CLayer* layer = GetNextLayer(pos);
        if (layer && ((hasCut && layer->IsCutLinesName()) || (hasGraphics && layer->IsGraphicsName()))) {
            RemoveAt(here);
            delete layer;
            changed = TRUE;
        }
    }
    return changed;
}

// ---- CLayerList: archive ------------------------------------------------------------------------

void CLayerList::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // A local flag stands in for a null pointer, so the code below can read *abortFlag without
    // testing the pointer.
    int localFlag = 0;
    if (!abortFlag)
        abortFlag = &localFlag;
    if (ar.IsStoring()) {
        if (AbortPending(abortMode, abortFlag))
            return;
        const bool old = AppSettings().m_saveAsVersion == 0;
        int currentId = m_currentId;
        CLayer* drawing = nullptr;
        int savedVisible = 0, savedEditable = 0;
        if (old) {
            // Older releases know no board layer as the current one, and must be able to see
            // and edit the Drawing layer that takes its place.
            if (currentId == kLayerSolderSide || currentId == kLayerComponentSide || currentId == kLayerBothSides)
                currentId = kLayerDrawing;
            drawing = FindById(kLayerDrawing);
            if (drawing) {
                savedVisible = drawing->m_visible;
                savedEditable = drawing->m_editable;
                drawing->m_visible = 1;
                drawing->m_editable = 1;
            }
        }
        // The destructor puts the Drawing layer's own flags back on leaving the block, also when
        // writing throws, so saving for an older release doesn't alter the open drawing.
        struct Restore {
            CLayer* layer;
            int visible, editable;
            ~Restore()
            {
                if (layer) {
                    layer->m_visible = visible;
                    layer->m_editable = editable;
                }
            }
        } restore{drawing, savedVisible, savedEditable};
        ar << (old ? kLayerListSchemaOld : kLayerListSchemaCurrent) << static_cast<WORD>(currentId)
           << static_cast<WORD>(m_nextId);
        CKVObList::SerializeEx(ar, abortMode, abortFlag);
        return;
    }

    if (AbortPending(abortMode, abortFlag))
        return;
    DeleteAll();
    // Versions from 0 are accepted and the result isn't needed, because the two words that follow
    // are read the same way for each version.
    ReadSchema(ar, 0, kLayerListSchemaCurrent, this);
    WORD currentId = 0, nextId = 0;
    ar >> currentId >> nextId;
    m_currentId = static_cast<SHORT>(currentId);
    m_nextId = static_cast<SHORT>(nextId);
    CKVObList::SerializeEx(ar, abortMode, abortFlag);
    // Only layers belong here; anything else makes the archive malformed.
    RemoveNulls();
    for (POSITION pos = GetHeadPosition(); pos;) {
        CObject* member = GetNext(pos);
        // The member can be used without a null test because RemoveNulls ran just before.
        if (!member->IsKindOf(RUNTIME_CLASS(CLayer))) {
            // Emptied before throwing, so no object of another class remains where the other
            // methods expect a CLayer. The throw also ends the loop, whose position is no longer
            // valid.
            DeleteAll();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }
    // An aborted read keeps the layers read so far and skips the additions below.
    if (*abortFlag)
        return;
    const CLayerProfile& profile = LayerProfile();
    if (profile.boardLayers)
        EnsureBoardLayers(TRUE);
    if (profile.printAndCutLayers)
        EnsurePrintAndCutLayers();
    // Make layers are hidden and locked after each full load while they don't count as drawing
    // layers, whatever flags the file held.
    if (!profile.makeLayersAsDrawing)
        SetMakeLayersState(0, 0);
}
