#pragma once
// Small stored classes that stand in for the shape and device classes of later libraries:
// they register under the real class names so that the type-code factory creates them, and
// keep C++ names of their own so that they never clash with the real kinds.
#include "foundation/kvobject.h"
#include "tests/support/standinclass.h"

// Counts live stand-ins so that tests can see ownership at work.
inline int g_liveStandIns = 0;

class CStandIn : public CKVObject {
public:
    CStandIn() { ++g_liveStandIns; }
    explicit CStandIn(double v) : value(v) { ++g_liveStandIns; }
    CStandIn(const CStandIn& other) : CKVObject(), value(other.value) { ++g_liveStandIns; }
    ~CStandIn() override { --g_liveStandIns; }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override
    {
        if (AbortPending(abortMode, abortFlag))
            return;
        if (ar.IsStoring())
            ar << WORD(1) << value;
        else {
            WORD schema = 0;
            ar >> schema >> value;
        }
    }
    double value = 0.0;
};

#define OSTRELA_STANDIN(name, base)                                              \
    class name : public base {                                                   \
        DECLARE_SERIAL(name)                                                     \
    public:                                                                      \
        name() = default;                                                        \
        explicit name(double v) { value = v; }                                   \
        CKVObject* Duplicate() const override { return new name(value); }        \
    };

OSTRELA_STANDIN(TestLine, CStandIn)
OSTRELA_STANDIN(TestCircle, CStandIn)
OSTRELA_STANDIN(TestPath, CStandIn)
OSTRELA_STANDIN(TestPad, TestPath)          // a pad built on a path must still be stored as a pad
OSTRELA_STANDIN(TestBitmap, CStandIn)

// A member that list archives leave out.
class CUnsaveableStandIn : public CStandIn {
    DECLARE_SERIAL(CUnsaveableStandIn)
public:
    BOOL IsSaveable() const override { return FALSE; }
};

// A member that cannot be copied.
class CUncopyableStandIn : public CStandIn {
    DECLARE_SERIAL(CUncopyableStandIn)
};
