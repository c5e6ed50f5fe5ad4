#pragma once
// The names under which the partner programs and this program register the window messages
// of their hand-offs; every window of every running instance gets the same id for a name.
inline constexpr const char* kPartnerMessageMiller = "ProcessIt";
inline constexpr const char* kPartnerMessageEmbroidery = "EmbrosaIt";

// The main frame's partner answer timers and their time-out.
inline constexpr unsigned kMillerAnswerTimerId = 880;
inline constexpr unsigned kEmbroideryAnswerTimerId = 118;
inline constexpr unsigned kPartnerAnswerTimeoutMs = 1000;
