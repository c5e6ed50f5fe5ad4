#pragma once
// How far the registry of runtime classes has grown. Registration only ever adds, so a lookup
// built from the registry stays current for as long as this count does not change.
#include <cstddef>

std::size_t RegisteredClassCount();
