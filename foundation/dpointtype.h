#pragma once
// A point with a node type: the nodes of poly-curves and the hits of intersection and crossing
// lists. The meaning of the type belongs to the list that holds the node.
#include "foundation/dpoint.h"

class CDPointType : public CKVObject {
    DECLARE_SERIAL(CDPointType)
public:
    CDPointType() = default;
    CDPointType(const CDPoint& p, int nodeType) : x(p.x), y(p.y), type(nodeType) {}
    CDPointType(double px, double py, int nodeType) : x(px), y(py), type(nodeType) {}
    CDPointType(const CDPointType& other) : CKVObject(), x(other.x), y(other.y), type(other.type) {}
    CDPointType& operator=(const CDPointType& other)
    {
        x = other.x;
        y = other.y;
        type = other.type;
        return *this;
    }

    CKVObject* Duplicate() const override;
    // Stored bare: x, y, then the type's low 16 bits (sign-extended on loading). A pending abort
    // returns at once, but the flag is not cleared: nodes are archived by the thousand inside
    // a list that owns the flag.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // FALSE only when the types are equal and both coordinates lie within 1e-6.
    BOOL NotEquals(const CDPointType& other) const;
    CDPoint GetPoint() const { return {x, y}; }

    double x = 0.0;
    double y = 0.0;
    int type = 0;
};
