#pragma once
// The tool table: each tool command id goes to one entry of a tool family object. A line of
// the table stands where a document command handler stood, so the handler's name is kept in
// its comment:
//
//     CToolTable table(doc);
//     table.Add(kToolCircArray, &CArrayTools::OnCircularArray);         // COrlaDoc::OnCircularArray
//     table.Add<CLineTools>(kToolNormalOnObject,
//                           [](CLineTools& t, CToolContext& c) { t.OnDrawLineOnObject(c, false); });
//
// The entry runs on the document's own family object (COrlaDoc::Tools()) with the document's
// tool context (ContextOf), each time the command reaches the document: when the tool is chosen and at
// every later event of it.
#include <utility>

#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"

class CToolTable {
public:
    explicit CToolTable(COrlaDoc& doc) : m_doc(doc) {}

    // An entry that takes the context alone.
    template <class T>
    void Add(UINT id, void (T::*entry)(CToolContext&))
    {
        Add<T>(id, [entry](T& tool, CToolContext& ctx) { (tool.*entry)(ctx); });
    }
    // An entry with arguments of its own: call(family, context).
    template <class T, class Call>
    void Add(UINT id, Call call)
    {
        COrlaDoc* doc = &m_doc;
        doc->OnCommandId(id, [doc, call = std::move(call)] { call(doc->Tools().Get<T>(), ContextOf(*doc)); });
    }

private:
    COrlaDoc& m_doc;
};

