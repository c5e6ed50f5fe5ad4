#pragma once
// Data files compiled into the program (string table, dialog templates, menus, icons).
#include <cstddef>
#include <span>
#include <string_view>

struct EmbeddedResource {
    const char* name;              // path relative to resources/, e.g. "strings.txt"
    const unsigned char* data;
    std::size_t size;
};

// Defined by the generated source of the resources library.
std::span<const EmbeddedResource> EmbeddedResources();

// The bytes of the named resource, or an empty view when there is none.
std::string_view FindResourceData(std::string_view name);
