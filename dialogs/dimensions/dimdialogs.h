#pragma once
// Makes Dimension Settings the Properties dialog of dimensions.
void RegisterDimDialogs();
