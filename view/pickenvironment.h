#pragma once
// Connects the pick records of the shape core to the running program (screen and edition).
void InstallProgramPickEnvironment();
