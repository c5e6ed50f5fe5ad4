#pragma once
// The owner-drawn strips of the graduated page: the colour stops drawn as paint pots, the blend
// markers of a custom blend drawn as triangles, and the colour bar that shows the colour
// sequence as a plain left-to-right gradient. The stops and markers work directly on the
// graduated fill of the brush they are given; the dialog hears of selections and drags through
// the callbacks.
#include <functional>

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

class CGradFillPaintPotsButton : public CButton {
    DECLARE_DYNAMIC(CGradFillPaintPotsButton)
public:
    CGradFillPaintPotsButton() = default;
    ~CGradFillPaintPotsButton() override;

    void SetBrush(CShapeBrush* brush);
    void Repaint(int erase);
    // Takes the strip from a client rectangle (the control does this whenever it paints or is
    // pressed, so that a resized control stays right).
    void TakeGeometry(const RECT& client);
    COLORREF GetSelectedColour() const;
    BOOL SetSelectedColour(COLORREF colour);
    float GetSelectedPosition() const;
    BOOL MoveSelected(float position);
    BOOL AddStop(COLORREF colour);
    BOOL RemoveSelected();
    BOOL HitTest(int x, int y, unsigned* index);
    // Only the two end stops count while the fill blends a linear or shaped gradient.
    BOOL IsTwoStopMode() const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    CShapeBrush* Brush = nullptr;
    CGraduatedFillVar* Fill = nullptr;
    CGradStrip Strip;
    int PotTop = 0;
    int PotHeight = 18;
    int RoofHeight = 7;
    int PotWidth = 13;
    int HalfPotWidth = 6;
    int Selected = 0;
    int Dragging = 0;
    // The dialog's answers: the selection changed; a drag changed the fill (erase flag).
    std::function<void()> OnSelected;
    std::function<void(int erase)> OnDragged;

private:
    void DrawPot(CDC& dc, int x, int y, COLORREF colour, bool selected) const;
};

class CGradFillBlendMarkersButton : public CButton {
    DECLARE_DYNAMIC(CGradFillBlendMarkersButton)
public:
    CGradFillBlendMarkersButton() = default;
    ~CGradFillBlendMarkersButton() override;

    void SetBrush(CShapeBrush* brush);
    void Repaint(int erase);
    void TakeGeometry(const RECT& client);
    float GetSelectedPosition() const;
    float GetSelectedFactor() const;
    BOOL SetSelectedFactor(float factor);
    BOOL MoveSelected(float position);
    BOOL AddMarker();
    BOOL RemoveSelected();
    BOOL HitTest(int x, int y, unsigned* index);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    CShapeBrush* Brush = nullptr;
    CGraduatedFillVar* Fill = nullptr;
    CGradStrip Strip;
    int MarkerTop = 0;
    int MarkerHeight = 7;
    int MarkerWidth = 13;
    int HalfMarkerWidth = 6;
    int Selected = 0;
    int Dragging = 0;
    std::function<void()> OnSelected;
    std::function<void()> OnDragged;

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
    CGraduatedFillVar* Fill = nullptr;
    CLineTypeList* LineTypes = nullptr;
    int Margin = 7;
};
