#pragma once
// A document whose tool dialogs really open: a stage that routes the frame's commands to the
// document, millimetres and degrees without unit names, and a scripted message answerer.
#include <memory>

#include "document/core/opentooldialog.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "toolfixture.h"
#include "uistage.h"

class ToolDialogTest : public ToolDocTest {
protected:
    void SetUp() override
    {
        stage = std::make_unique<UiStage>([this](unsigned id) { return doc.OnCmdMsg(id, nullptr); });
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
        units.SetShowUnit(FALSE);
    }
    void TearDown() override
    {
        COpenToolDialog::Close();
        stage.reset();
        InstallUnitSettings(nullptr);
    }

    std::unique_ptr<UiStage> stage;
    CScriptedAnswerer answers;
    CKVUnitSettings settings;
};
