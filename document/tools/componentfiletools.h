#pragma once
// Save As Component: the drawing, or only its selection, written as a component library file
// that Load Component brings into other drawings.
#include "document/core/tool.h"

class CToolContext;

class CComponentFileTools final : public CTool {
public:
    void OnSaveAsComponent(CToolContext& ctx);
};
