#pragma once
// A context that writes every call with its arguments, one line per call, for tests of what
// a shape draws. Without a surface it answers queries with fixed values (96 pixels per inch,
// text half as wide as it is high, pixels white).
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/cdc.h"

// The log lines are appended to *log, which must outlive the context.
std::unique_ptr<CDC> CreateLoggingDC(std::vector<std::string>* log);
