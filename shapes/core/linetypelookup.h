#pragma once
// How a shape's walk finds the dash pattern its pen names. The patterns are the drawing's list
// (stored with it, ids handed out to imports); a draw only looks one up by id and hands it to
// the shape, which is all the shape core asks of it.
class CLineType;

class CLineTypeLookup {
public:
    virtual ~CLineTypeLookup() = default;

    virtual CLineType* FindById(int id) const = 0;

protected:
    CLineTypeLookup() = default;
    CLineTypeLookup(const CLineTypeLookup&) = default;
    CLineTypeLookup& operator=(const CLineTypeLookup&) = default;
};
