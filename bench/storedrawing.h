#pragma once
// Writes a benchmark's drawing to a file as the program saves it, and empties the document.
#include <string>

#include "document/core/orladoc.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

namespace benchfile {

inline bool StoreDrawing(COrlaDoc& doc, const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return false;
    doc.FileState().partialSave = 0;
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    doc.Serialize(ar);
    ar.Close();
    file.Close();
    doc.DeleteContents();
    return true;
}

}  // namespace benchfile
