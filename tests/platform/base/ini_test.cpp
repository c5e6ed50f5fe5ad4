/*
 * Checks the reading rules of CIniFile on text parsed from memory, and the defaults the
 * GetPrivateProfile functions give when the file does not exist.
 */
#include <gtest/gtest.h>

#include "platform/base/inifile.h"

TEST(IniFile, PrivateProfileSemantics)
{
    CIniFile ini;
    ini.Parse("; comment\n[Files]\n  DrawingDirectory =  my documents\\Drawings  \r\n"
              "Quoted=\"  spaced  \"\nCount=12abc\nNeg=-7\nEmpty=\nCount=99\n[MFOPTS]\nUSEnglish=true\n");
    // Section and key match in any case, and blanks around the key and the value are dropped.
    EXPECT_EQ(ini.GetString("files", "drawingdirectory", "x"), "my documents\\Drawings");
    // Quotes are removed but keep the blanks inside them.
    EXPECT_EQ(ini.GetString("FILES", "Quoted", "x"), "  spaced  ");
    // A default is trimmed like a stored value.
    EXPECT_EQ(ini.GetString("Files", "Missing", "  fallback "), "fallback");
    EXPECT_EQ(ini.GetString("Nowhere", "Key", "d"), "d");
    EXPECT_EQ(ini.GetInt("Files", "Count", 5), 12);   // the first occurrence wins
    EXPECT_EQ(ini.GetInt("Files", "Neg", 5), -7);
    EXPECT_EQ(ini.GetInt("Files", "Empty", 5), 0);    // present but not a number
    EXPECT_EQ(ini.GetInt("Files", "Missing", 5), 5);
    EXPECT_EQ(ini.GetString("mfopts", "usenglish", ""), "true");
}

TEST(IniFile, MissingFileGivesDefaults)
{
    CString out;
    GetPrivateProfileString("Files", "Key", "dflt", out, "/nonexistent/ostrela.ini");
    EXPECT_EQ(out, "dflt");
    EXPECT_EQ(GetPrivateProfileInt("Files", "Key", 3, "/nonexistent/ostrela.ini"), 3u);
}
