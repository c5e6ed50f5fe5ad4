#pragma once
// The compound kinds: the path, the group, the double line and the 3D effect. Each meets other
// kinds through its members.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor PathDescriptor();
CKindDescriptor GroupDescriptor();
CKindDescriptor DblLineDescriptor();
CKindDescriptor PerspDescriptor();
