#pragma once
// The registration marks of the sheet: three corner marks of a rectangle laid out on the page,
// by which a printed sheet is lined up again on a cutter or a board machine. The corner left
// without a mark shows the sheet's orientation. The drawing record owns one; it is derived from
// the document's sheet and is never picked, edited or listed with the drawing's shapes.
#include <array>

#include "document/settings/shpreset.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

// The stored schema, and the block size of the owned mark list.
inline constexpr WORD kRegMarksSchema = 1;
inline constexpr int kRegMarksListBlock = 100;

// The mark kinds of the sheet preset's style; any other style gives no marks.
enum RegMarkKind : int {
    kRegMarkCornerLines = 0,
    kRegMarkDots = 1,
};

// The corners of the mark rectangle, in the order they are kept.
enum RegMarkCorner : int {
    kRegCornerLowerLeft = 0,
    kRegCornerLowerRight = 1,
    kRegCornerUpperRight = 2,
    kRegCornerUpperLeft = 3,
};

class CRegMarks : public CExtentShape {
    DECLARE_SERIAL(CRegMarks)
public:
    CRegMarks();
    ~CRegMarks() override;
    CRegMarks(const CRegMarks&) = delete;
    CRegMarks& operator=(const CRegMarks&) = delete;

    // The sheet rectangle in drawing units, the preset that holds the mark settings, and the
    // drawing scale that every mark length is multiplied by; rebuilds the marks.
    void Set(const CDRect& sheetRect, const CShPreset& preset, double scale);

    void ApplyTransformParams(CTransformParams* params) override;
    int Draw(CDrawParams* ctx) override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;

    const CShapeList& Marks() const { return m_marks; }
    const CDPoint& Corner(int index) const { return m_corner[static_cast<size_t>(index)]; }

    CDRect m_sheetRect;
    double m_scale = 1.0;
    CShPreset m_preset;

private:
    void BuildCornerLines(const CShapePen& pen, double length);
    void BuildDots(double diameter);
    void AddMark(CShape* mark);

    CShapeListD m_marks{kRegMarksListBlock};
    std::array<CDPoint, 4> m_corner{};
};

// Gives every drawing its marks from now on; part of the program's start-up registration.
void RegisterRegMarksKind();
