#pragma once
// The schema word that opens a stored record: the record is written as the schema followed by
// the fields that schema has; on reading, a schema this release does not know is refused as
// the work of a later release, before any field is read.
#include "foundation/kvobject.h"

// Reads the schema word and refuses one below oldest or above newest with the file-format
// message (ThrowTooNewVersion). The answer is the schema read, for the fields that depend on it.
inline WORD ReadSchema(CArchive& ar, WORD oldest, WORD newest, const CObject* beingLoaded = nullptr)
{
    WORD schema = 0;
    ar >> schema;
    if (schema < oldest || schema > newest)
        ThrowTooNewVersion(beingLoaded);
    return schema;
}

// A record that has had one schema only.
inline WORD ReadSchema(CArchive& ar, WORD only, const CObject* beingLoaded = nullptr)
{
    return ReadSchema(ar, only, only, beingLoaded);
}
