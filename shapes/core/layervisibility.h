#pragma once
// Which layers show, answered by an index instead of a search of the layer list. A paint asks
// this of every shape it passes, and searching the list for each of 100,000 shapes cost as
// much as a good part of drawing them. The table answers for the list as it stood when it was
// built: a walk builds one for itself and drops it when it ends, so an edit of the layers is
// always seen by the next paint, and nothing holds on to a layer that may be deleted.
#include <optional>
#include <vector>

class CDrawParams;
class CLayerRules;

class CLayerVisibility {
public:
    explicit CLayerVisibility(const CLayerRules& layers);

    const CLayerRules* Source() const { return m_layers; }
    // As CShape::IsOnVisibleLayer: a shape on a layer the list lacks shows, and one on both
    // board sides shows while either side does.
    bool ShowsShapeOn(int id) const
    {
        if (id >= 0 && static_cast<std::size_t>(id) < m_shown.size())
            return m_shown[static_cast<std::size_t>(id)] != 0;
        return !m_idsBeyondTable || ShowsShapeOnBeyondTable(id);
    }

private:
    bool ShowsShapeOnBeyondTable(int id) const;

    const CLayerRules* m_layers;
    // Indexed by layer id, up to the highest id of the list.
    std::vector<unsigned char> m_shown;
    // Ids outside the table that the list holds (negative, or beyond a sane table's size, as a
    // damaged file may give) are searched for instead.
    bool m_idsBeyondTable = false;
};

// Lends a walk's layer table to the context for the walk's length. A walk nested in a shape's
// drawing uses the table of the walk around it; a walk too short to repay the table searches.
class CLayerVisibilityScope {
public:
    CLayerVisibilityScope(CDrawParams* ctx, int members);
    ~CLayerVisibilityScope();
    CLayerVisibilityScope(const CLayerVisibilityScope&) = delete;
    CLayerVisibilityScope& operator=(const CLayerVisibilityScope&) = delete;

private:
    CDrawParams* m_ctx = nullptr;
    const CLayerVisibility* m_previous = nullptr;
    std::optional<CLayerVisibility> m_table;
};

// Whether the layer of a shape on layer id shows in this draw: through the walk's table when
// there is one for the context's layers, otherwise by a search of the list.
bool ContextShowsShapeOn(const CDrawParams* ctx, int id);
