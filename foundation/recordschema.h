#pragma once
// The schema word that opens a stored record: the record is written as the schema followed by
// the fields that schema has; on reading, a schema this release does not know is refused as
// the work of a later release, before any field is read.
#include <concepts>

#include "foundation/kvobject.h"
#include "platform/base/exceptions.h"

// Reads the schema word and hands one below oldest or above newest to refuse, which reports it
// and throws; for records whose owner has a refusal of its own. The answer is the schema read.
template <std::invocable Refuse>
WORD ReadSchema(CArchive& ar, WORD oldest, WORD newest, Refuse&& refuse)
{
    WORD schema = 0;
    ar >> schema;
    if (schema < oldest || schema > newest) {
        refuse();
        // A refusal that returns must still not let the fields be read.
        AfxThrowUserException();
    }
    return schema;
}

// Reads the schema word and refuses one below oldest or above newest with the file-format
// message (ThrowTooNewVersion). The answer is the schema read, for the fields that depend on it.
inline WORD ReadSchema(CArchive& ar, WORD oldest, WORD newest, const CObject* beingLoaded = nullptr)
{
    return ReadSchema(ar, oldest, newest, [beingLoaded] { ThrowTooNewVersion(beingLoaded); });
}

// A record that has had one schema only.
inline WORD ReadSchema(CArchive& ar, WORD only, const CObject* beingLoaded = nullptr)
{
    return ReadSchema(ar, only, only, beingLoaded);
}
