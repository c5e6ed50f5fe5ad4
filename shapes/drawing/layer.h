#pragma once
// Layers: the record that names a layer id with its flags and colour, and the drawing's list of
// them with the current layer, the id hand-out and the predefined board and print-and-cut sets.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "foundation/kvoblist.h"
#include "platform/base/cstring.h"
#include "shapes/core/layerrules.h"

// Requests of the kind test: the sort of object to be put on a layer.
enum LayerRequest : int {
    kLayerRequestDrawing = 0,
    kLayerRequestTrack = 1,
    kLayerRequestPad = 2,
    kLayerRequestOther = 4,
    kLayerRequestToolPath = 5,
    kLayerRequestAny = 6,
};

class CLayer : public CKVObject {
    DECLARE_SERIAL(CLayer)
public:
    CLayer() = default;
    CLayer(const CString& name, const CString& description);
    ~CLayer() override = default;

    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    BOOL IsKindCompatible(int request) const;
    BOOL IsCutLinesName() const;
    BOOL IsGraphicsName() const;

    CString m_name;
    CString m_description;
    int m_id = 0;
    int m_visible = 1;
    int m_editable = 1;
    int m_kind = kLayerKindDrawing;
    int m_usesColour = 0;
    COLORREF m_colour = 0;
};

class CLayerList : public CKVObList, public CLayerRules {
    DECLARE_SERIAL(CLayerList)
public:
    explicit CLayerList(int blockSize = 10);
    ~CLayerList() override;

    // The list copy (every layer duplicated) plus the current and next ids.
    void Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag) override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    void CopyFrom(const CLayerList& source);

    // ---- lookups -------------------------------------------------------------------------
    CLayer* FindById(int id) const override;
    BOOL Contains(int id) const override { return FindById(id) != nullptr; }
    BOOL IsVisible(int id) const override;
    BOOL ShowsShapeOn(int id) const override;
    BOOL IsEditable(int id) const override;
    int GetLayerKind(int id) const override;
    const CString* GetLayerName(int id) const;
    int UsesColour(int id) const override;
    BOOL GetLayerColour(int id, COLORREF* out) const override;
    BOOL HasGraphicsName(int id) const override;
    BOOL HasCutLinesName(int id) const override;
    int CurrentId() const override { return m_currentId; }
    void ForEachLayer(const std::function<bool(int id, BOOL visible)>& visit) const override;
    BOOL MakeLayersAsDrawing() const override;
    CLayer* FindCurrent() const { return FindById(m_currentId); }
    const CString* GetCurrentLayerName() const;
    int CurrentUsesColour() const;
    BOOL GetCurrentColour(COLORREF* out) const;
    CLayer* FindByName(const CString& name) const;
    int FindIdByName(const CString& name) const;
    int FindUserGraphicsLayer() const;
    int FindUserCutLinesLayer() const;

    // ---- changes -------------------------------------------------------------------------
    static CLayer* NewLayer(const CString& name, const CString& description);
    // FALSE when the list cannot take the layer, which then stays the caller's. Throws
    // (std::bad_alloc, from its index) only once it has taken the layer.
    BOOL AddLayer(CLayer* layer);
    // Takes the layer: deletes it when one of its name is listed, and throws std::bad_alloc
    // (having deleted it) when the list cannot take it.
    int AddOrFindByName(CLayer* layer);
    BOOL DeleteById(int id);
    // Deletes every layer with one of the ids (not the current one) in one pass over the list.
    void DeleteByIds(const std::unordered_set<int>& ids);
    BOOL DeleteByName(const CString& name);
    // Deletes every layer; current id 0, next id 1.
    void DeleteAll();
    BOOL SetCurrentById(int id);
    BOOL SetCurrentByName(const CString& name);
    BOOL SetVisibleById(int id, int value);
    BOOL SetVisibleByName(const CString& name, int value);
    BOOL SetEditableByName(const CString& name, int value);
    BOOL ToggleVisibleById(int id);
    void SetMakeLayersState(int visible, int editable);
    BOOL SetBoardLayerColours(COLORREF c1, COLORREF c2, COLORREF c3);
    BOOL SyncUserLayersWithDrawing();
    BOOL SyncUserLayersWithGraphics();
    BOOL ValidateIds();
    void AppendFrom(CLayerList* other);
    void EnsureBoardLayers(BOOL withMake);
    void EnsurePrintAndCutLayers();
    void EnsureDrawingLayer() override;
    void EnsureMinimalBoardLayers();
    void ResetToDefaults();
    BOOL ResolveNameClashes();
    BOOL RemovePrintAndCutLayers(int graphicsId, int cutId);
    BOOL AdoptNamedPrintAndCutLayers();

    CLayer* GetNextLayer(POSITION& pos) const { return static_cast<CLayer*>(GetNext(pos)); }
    // A layer of this list was renamed in place: its name lookup must not trust the old name.
    void LayerRenamed() const { m_indexStamp = kIndexStale; }

    int m_currentId = 0;
    int m_nextId = 1;

private:
    // Lookups by name and id go through maps built from the list (the first layer of each
    // name and id wins, as a walk would find it), so that lists of many thousand layers stay
    // quick. The maps are rebuilt when the list's nodes changed since they were made; a found
    // layer is checked against the key, so an entry changed in place is never answered.
    static constexpr unsigned kIndexStale = ~0u;
    // A list this short is walked: cheaper than keeping maps of it.
    static constexpr int kIndexedFrom = 32;
    bool IndexIsCurrent() const { return m_indexStamp != kIndexStale && m_indexStamp == ChangeCount(); }
    void RefreshIndex() const;
    mutable std::unordered_map<std::string, CLayer*> m_byName;
    mutable std::unordered_map<int, CLayer*> m_byId;
    mutable unsigned m_indexStamp = kIndexStale;

    void SearchNextIdFromStart();
    BOOL SetFlags(CLayer* layer, int value, bool visibleToo);
    // Adds a predefined layer when its id is missing.
    void EnsurePredefined(int id, UINT descriptionId, int kind, int usesColour, COLORREF colour, int visible);
};

class CLayerListD : public CLayerList {
    DECLARE_SERIAL(CLayerListD)
public:
    explicit CLayerListD(int blockSize = 10);
    ~CLayerListD() override;
};
