/*
 * Gives the About box its runtime class information, derived from CDialog.
 */
#include "shell/aboutdlg.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)
