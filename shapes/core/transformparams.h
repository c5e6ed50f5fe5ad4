#pragma once
// The parameters every transform command builds on the stack and hands through the shape
// operations: option flags, the mode, the abort state, sizing options, scale factors and an
// optional old-to-new shape map (pairs in consecutive entries; the map does not own shapes).
#include "foundation/dsize.h"
#include "platform/base/cobject.h"
#include "shapes/core/sizevar.h"

class CShape;
class CShapeList;

// The option that asks a transformed shape to lay its fill geometry (hatch lines, tiles) again.
inline constexpr int kFillGeometryOption = 1;

class CTransformParams : public CObject {
    DECLARE_DYNAMIC(CTransformParams)
public:
    // modeDefault is what the edition profile (or the document) gives as the transform mode.
    explicit CTransformParams(BOOL withShapeMap = FALSE, int modeDefault = 0);
    ~CTransformParams() override;
    CTransformParams(const CTransformParams&) = delete;
    CTransformParams& operator=(const CTransformParams&) = delete;

    void Reset(BOOL withShapeMap, int modeDefault = 0);
    void Init(int abortMode);
    // TRUE when a map exists afterwards; FALSE without change when one already existed.
    BOOL CreateShapeMap();
    // Copy mode on and a map made; TRUE when this call made it (the caller deletes it).
    BOOL BeginShapeMap();
    void DeleteShapeMap();
    void ClearShapeMap();
    // 2 without a map; TRUE when an existing pair was updated; FALSE when a pair was added.
    int SetReplacement(CShape* oldShape, CShape* newShape);
    CShape* FindReplacement(CShape* key, int* found) const;

    BOOL IsAbortPending() const { return m_abortMode != 0 && m_abortFlag != 0; }
    CShapeList* GetShapeMap() const { return m_shapeMap; }

    int m_copyMode = 0;
    int m_options[4] = {1, 1, 1, 1};   // the second asks for transformed fill geometry
    int m_mode = 0;
    CShapeList* m_shapeMap = nullptr;
    int m_abortMode = 0;
    int m_abortFlag = 0;
    CSizeVar m_sizeVar;
    CDSize m_scale{1.0, 1.0};
    // Lock Fill: the fills of the new shapes follow the transform with their shapes; off, a
    // fill keeps its place on the page and the new shape takes it over as it is.
    int m_lockFill = 0;
};
