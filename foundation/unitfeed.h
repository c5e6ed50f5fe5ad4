/*
 * Declares the feed units, each a serial class that turns a typed value into millimetres per
 * second with ToInternal and writes a stored one with FormatFromInternal.
 */
#pragma once
// The feed-rate units. Internal feeds are millimetres per second.
#include "foundation/genunit.h"

// Ends in public access and without a semicolon after the last declaration's own, so it can fill a
// class body on one line.
#define OSTRELA_FEED_UNIT_MEMBERS(name)                                                     \
    DECLARE_SERIAL(name)                                                                    \
public:                                                                                     \
    name();                                                                                 \
    void FormatFromInternal(double mmPerSecond, CString& text, const CPrecision* precision, \
                            const CNumberDisplay& display) const override;                  \
    double ToInternal(double value) const override;

class Cmmps : public CFeedUnit { OSTRELA_FEED_UNIT_MEMBERS(Cmmps) };
class Cmmpm : public CFeedUnit { OSTRELA_FEED_UNIT_MEMBERS(Cmmpm) };
class Cinps : public CFeedUnit { OSTRELA_FEED_UNIT_MEMBERS(Cinps) };
class Cinpm : public CFeedUnit { OSTRELA_FEED_UNIT_MEMBERS(Cinpm) };
