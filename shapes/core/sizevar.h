#pragma once
// The sizing options of the size commands: whether sizing also scales line thickness and
// pitch, double-line parameters, dimension parameters, and two further options. The transform
// parameters carry one, so it lives with the shape model rather than with the document.
#include "foundation/kvobject.h"

class CSizeVar : public CKVObject {
    DECLARE_SERIAL(CSizeVar)
public:
    CSizeVar() { Clear(); }
    CSizeVar(const CSizeVar& other) : CKVObject() { Copy(other); }
    CSizeVar& operator=(const CSizeVar& other)
    {
        Copy(other);
        return *this;
    }

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    void Copy(const CSizeVar& other);
    void Clear();
    void ClearValues() { Clear(); }
    void SetAll();
    void Reset();

    // "Size line thickness / pitch": pens are scaled with their shape.
    BOOL ScalesPens() const { return m_options[0] != 0; }

    int m_options[5] = {};
};
