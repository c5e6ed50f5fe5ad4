#pragma once
// Numbers in text, always in the C locale: what the program writes and reads never depends
// on the user's desktop language.

// strtod in the C locale.
double StrToDouble(const char* text, char** end = nullptr);
// strtol in the C locale.
long StrToLong(const char* text, char** end = nullptr, int base = 10);
// atof and atoi as the C library has them, in the C locale.
double AtoF(const char* text);
int AtoI(const char* text);
