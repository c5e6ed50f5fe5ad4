#pragma once
// The owner-drawn strips of the graduated page: the colour stops drawn as paint pots, the blend
// markers of a custom blend drawn as triangles, and the colour bar that shows the colour
// sequence as a plain left-to-right gradient. The stops and markers work directly on the
// graduated fill of the brush they are given; the dialog hears of selections and drags through
// the callbacks.
#include <functional>
#include <vector>

#include "fills/shapebrush.h"
#include "shell/kvbutton.h"

class CGraduatedFillVar;
class CLineTypeList;

// The strip geometry the stops and markers share, taken from the client rectangle.
struct CGradStrip {
    int margin = 7;
    int stripStart = 0;
    int stripWidth = 1;
    int originX = 0;
    void Take(const RECT& client, int halfWidth);
    int LeftEdge(float position) const { return originX + static_cast<int>(position * static_cast<float>(stripWidth)); }
    float PositionAt(int x) const { return static_cast<float>(x - stripStart) / static_cast<float>(stripWidth); }
};

// What the stop and marker strips share: the graduated fill they edit, the selected entry along
// the strip, and picking and dragging an entry with the mouse.
class CGradStripButton : public CButton {
    DECLARE_DYNAMIC(CGradStripButton)
public:
    void SetBrush(CShapeBrush* brush);
    void Repaint(int erase);
    // Takes the strip from a client rectangle (the control does this whenever it paints or is
    // pressed, so that a resized control stays right).
    virtual void TakeGeometry(const RECT& client) = 0;
    virtual BOOL HitTest(int x, int y, unsigned* index) = 0;

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    CShapeBrush* Brush = nullptr;
    CGradStrip Strip;
    int Selected = 0;
    int Dragging = 0;
    // The dialog's answer to a changed selection.
    std::function<void()> OnSelected;

protected:
    // The graduated fill the strip edits, the brush's own. Asked of the brush each time, not
    // kept: a brush that another has since copied takes a copy of its own fill when changed.
    CGraduatedFillVar* Fill() const;
    // The positions of the entries the strip shows (empty without a fill).
    virtual std::vector<float>* Positions() const = 0;
    // Selects the entry whose box, `width` wide from its left edge, holds x.
    BOOL PickAlong(int x, int width, unsigned* index);
    // Moves the selected entry to `position`, carrying its partner value, so the list stays in
    // order; `slack` lets an entry dropped onto another's place go behind it.
    template <class T>
    BOOL MoveSelectedAlong(std::vector<T>& partners, float position, float slack);
    // Where a new entry goes: halfway between the selected one and its right-hand neighbour.
    int InsertPlace() const;
    template <class T>
    BOOL RemoveSelectedAlong(std::vector<T>& partners, int fewest);
    static void DrawSelectedMark(CDC& dc, const POINT* points, int count);
};

class CGradFillPaintPotsButton : public CGradStripButton {
    DECLARE_DYNAMIC(CGradFillPaintPotsButton)
public:
    CGradFillPaintPotsButton() = default;
    ~CGradFillPaintPotsButton() override;

    void TakeGeometry(const RECT& client) override;
    COLORREF GetSelectedColour() const;
    BOOL SetSelectedColour(COLORREF colour);
    float GetSelectedPosition() const;
    BOOL MoveSelected(float position);
    BOOL AddStop(COLORREF colour);
    BOOL RemoveSelected();
    BOOL HitTest(int x, int y, unsigned* index) override;
    // Only the two end stops count while the fill blends a linear or shaped gradient.
    BOOL IsTwoStopMode() const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    int PotTop = 0;
    int PotHeight = 18;
    int RoofHeight = 7;
    int PotWidth = 13;
    int HalfPotWidth = 6;
    // A drag changed the fill (erase flag).
    std::function<void(int erase)> OnDragged;

protected:
    std::vector<float>* Positions() const override;

private:
    void DrawPot(CDC& dc, int x, int y, COLORREF colour, bool selected) const;
};

class CGradFillBlendMarkersButton : public CGradStripButton {
    DECLARE_DYNAMIC(CGradFillBlendMarkersButton)
public:
    CGradFillBlendMarkersButton() = default;
    ~CGradFillBlendMarkersButton() override;

    void TakeGeometry(const RECT& client) override;
    float GetSelectedPosition() const;
    float GetSelectedFactor() const;
    BOOL SetSelectedFactor(float factor);
    BOOL MoveSelected(float position);
    BOOL AddMarker();
    BOOL RemoveSelected();
    BOOL HitTest(int x, int y, unsigned* index) override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    int MarkerTop = 0;
    int MarkerHeight = 7;
    int MarkerWidth = 13;
    int HalfMarkerWidth = 6;
    std::function<void()> OnDragged;

protected:
    std::vector<float>* Positions() const override;

private:
    bool UsesBlends() const;
    bool UsesCustomBlend() const;
};

class CGradFillColourBarButton : public CButton {
    DECLARE_DYNAMIC(CGradFillColourBarButton)
public:
    CGradFillColourBarButton() = default;
    ~CGradFillColourBarButton() override;

    void SetBrush(CShapeBrush* brush);
    void Repaint(int erase);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The brush the bar paints: a copy turned into a plain left-to-right gradient.
    static void MakeBarBrush(const CShapeBrush& source, CShapeBrush& bar);

    CShapeBrush* Brush = nullptr;
    CLineTypeList* LineTypes = nullptr;
    int Margin = 7;
};
