/*
 * Holds the settings of one transform and a map from old shapes to new ones, kept as a flat list
 * with the old shape first and its replacement right after it. Reset drops the map and makes a new
 * one only on request, while Init keeps a map that exists, pairs included. SetReplacement and
 * FindReplacement step through the list two entries at a time, so the pairing must never slip.
 */
#include "shapes/core/transformparams.h"

#include <new>

#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

IMPLEMENT_DYNAMIC(CTransformParams, CObject)

CTransformParams::CTransformParams(BOOL withShapeMap, int modeDefault) { Reset(withShapeMap, modeDefault); }

CTransformParams::~CTransformParams() { DeleteShapeMap(); }

void CTransformParams::Reset(BOOL withShapeMap, int modeDefault)
{
    DeleteShapeMap();
    m_copyMode = 0;
    for (int& o : m_options)
        o = 1;
    m_mode = modeDefault;
    m_abortMode = 0;
    m_abortFlag = 0;
    m_sizeVar.SetAll();
    m_scale = CDSize(1.0, 1.0);
    m_lockFill = 0;
    if (withShapeMap)
        CreateShapeMap();
}

void CTransformParams::Init(int abortMode)
{
    // Copy mode, sizing options, scale and Lock Fill keep their values here; only Reset sets
    // those.
    for (int& o : m_options)
        o = 1;
    m_abortMode = abortMode;
    m_abortFlag = 0;
    m_mode = 1;
    CreateShapeMap();
}

BOOL CTransformParams::CreateShapeMap()
{
    if (m_shapeMap)
        return FALSE;
    m_shapeMap = new (std::nothrow) CShapeList(10);
    return m_shapeMap != nullptr;
}

BOOL CTransformParams::BeginShapeMap()
{
    m_copyMode = 1;
    const bool had = m_shapeMap != nullptr;
    CreateShapeMap();
    return !had && m_shapeMap != nullptr;
}

void CTransformParams::DeleteShapeMap()
{
    delete m_shapeMap;
    m_shapeMap = nullptr;
}

void CTransformParams::ClearShapeMap()
{
    if (m_shapeMap)
        m_shapeMap->RemoveAll();
}

int CTransformParams::SetReplacement(CShape* oldShape, CShape* newShape)
{
    if (!m_shapeMap)
        return 2;
    POSITION pos = m_shapeMap->GetHeadPosition();
    while (pos) {
        CObject* key = m_shapeMap->GetNext(pos);
        if (!pos)
            break;
        // GetNext moves pos on to the next pair, so the value's own position is saved for SetAt.
        POSITION valuePos = pos;
        m_shapeMap->GetNext(pos);
        if (key == oldShape) {
            m_shapeMap->SetAt(valuePos, newShape);
            return TRUE;
        }
    }
    m_shapeMap->AddShape(oldShape);
    m_shapeMap->AddShape(newShape);
    return FALSE;
}

CShape* CTransformParams::FindReplacement(CShape* key, int* found) const
{
    if (found)
        *found = 0;
    if (!m_shapeMap)
        return key;
    POSITION pos = m_shapeMap->GetHeadPosition();
    while (pos) {
        CObject* oldShape = m_shapeMap->GetNext(pos);
        if (!pos)
            break;
        CObject* newShape = m_shapeMap->GetNext(pos);
        if (oldShape == key) {
            if (found)
                *found = 1;
            return static_cast<CShape*>(newShape);
        }
    }
    // An unmapped shape stands for itself; found is what tells it from a shape mapped to itself.
    return key;
}
