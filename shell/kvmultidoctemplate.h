#pragma once
// The program's document template: opening a file first lets an untouched first drawing give
// way, and the first successful open applies the menu customisation once.
#include "platform/ui/doctemplate.h"

class CKVMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CKVMultiDocTemplate)
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};
