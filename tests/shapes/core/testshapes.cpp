#include "testshapes.h"

#include <new>

#include "foundation/dsize.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CLine, CShape, 1)
IMPLEMENT_SERIAL(CCircle, CShape, 1)
IMPLEMENT_SERIAL(CPath, CShape, 1)

Bytes Hex(const std::string& hex)
{
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

void CLine::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    m_a.SerializeEx(ar, abortMode, abortFlag);
    m_b.SerializeEx(ar, abortMode, abortFlag);
    if (ar.IsLoading())
        Recalc();
}

CShape* CLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new CLine;
    copy->m_a = m_a;
    copy->m_b = m_b;
    copy->m_layer = m_layer;
    copy->SetPen(m_pen);
    if (!withoutFill)
        copy->SetBrush(m_brush);
    return copy;
}

void CLine::ApplyTransformParams(CTransformParams*)
{
    m_storedExtent.SetFromPoints(m_a, m_b);
    RecalcDisplayExtent();
}

BOOL CLine::IsSameAs(const CShape* shape, int) const
{
    const auto* o = dynamic_cast<const CLine*>(shape);
    return o && o->m_a.Equals(m_a) && o->m_b.Equals(m_b);
}

CShape* CLine::MoveCopy(const CDSize& offset, int, int layerId, int* code, CTransformParams*)
{
    auto* copy = static_cast<CLine*>(CreateCopy(FALSE));
    copy->m_a = m_a.Offset(offset);
    copy->m_b = m_b.Offset(offset);
    if (layerId != -1)
        copy->SetLayer(layerId, nullptr);
    copy->Recalc();
    *code = 0;
    return copy;
}

CShape* CLine::AlterSize(const CDPoint& c, double fx, double fy, CSizeVar*, int, int, int* code, CTransformParams*)
{
    auto* copy = static_cast<CLine*>(CreateCopy(FALSE));
    copy->m_a = CDPoint(c.x + (m_a.x - c.x) * fx, c.y + (m_a.y - c.y) * fy);
    copy->m_b = CDPoint(c.x + (m_b.x - c.x) * fx, c.y + (m_b.y - c.y) * fy);
    copy->Recalc();
    *code = 0;
    return copy;
}

void CCircle::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    m_c.SerializeEx(ar, abortMode, abortFlag);
    if (ar.IsStoring())
        ar << m_r;
    else {
        ar >> m_r;
        Recalc();
    }
}

CShape* CCircle::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new CCircle;
    copy->m_c = m_c;
    copy->m_r = m_r;
    copy->m_layer = m_layer;
    copy->SetPen(m_pen);
    if (!withoutFill)
        copy->SetBrush(m_brush);
    return copy;
}

void CCircle::ApplyTransformParams(CTransformParams*)
{
    m_storedExtent = CDRect(m_c.x - m_r, m_c.y + m_r, m_c.x + m_r, m_c.y - m_r);
    RecalcDisplayExtent();
}

void CPath::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
}
