#pragma once
// For one test, the poly-curves, paths, groups and double lines that the kinds below them ask
// for come from the given makers (null: none is made), as in a build with stand-ins for those
// kinds or without them. The registered kinds get their own makers back afterwards.
#include <utility>
#include <vector>

#include "platform/base/cobject.h"
#include "shapes/core/kinddescriptor.h"

class ScopedShapeMakers {
public:
    ScopedShapeMakers(PathMaker path, PolyCurveMaker polyCurve, GroupMaker group = nullptr,
                      DoubleLineMaker doubleLine = nullptr)
    {
        for (const CKindDescriptor& kind : RegisteredKinds())
            if (kind.kind != &s_makers && (kind.makePath || kind.makePolyCurve || kind.makeGroup || kind.makeDoubleLine))
                m_saved.push_back(kind);
        for (CKindDescriptor kind : m_saved) {
            kind.makePath = nullptr;
            kind.makePolyCurve = nullptr;
            kind.makeGroup = nullptr;
            kind.makeDoubleLine = nullptr;
            RegisterKind(std::move(kind));
        }
        RegisterKind(Makers(path, polyCurve, group, doubleLine));
    }
    ~ScopedShapeMakers()
    {
        RegisterKind(Makers(nullptr, nullptr, nullptr, nullptr));
        for (const CKindDescriptor& kind : m_saved)
            RegisterKind(kind);
    }
    ScopedShapeMakers(const ScopedShapeMakers&) = delete;
    ScopedShapeMakers& operator=(const ScopedShapeMakers&) = delete;

private:
    // The makers are registered as a kind of their own that no shape is of.
    static CKindDescriptor Makers(PathMaker path, PolyCurveMaker polyCurve, GroupMaker group, DoubleLineMaker doubleLine)
    {
        CKindDescriptor makers(&s_makers, kTypeCodeNotStored);
        makers.makePath = path;
        makers.makePolyCurve = polyCurve;
        makers.makeGroup = group;
        makers.makeDoubleLine = doubleLine;
        return makers;
    }
    static inline const CRuntimeClass s_makers{"ScopedShapeMakers", 0, 0xFFFF, nullptr, nullptr};
    std::vector<CKindDescriptor> m_saved;
};
