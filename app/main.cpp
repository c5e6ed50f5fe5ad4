// The program's entry point: the start-up with the program's own main frame, drawing
// document and drawing view.
#include "app/drawingclasses.h"
#include "shell/appmain.h"
#include "shell/mainframe.h"

int main(int argc, char** argv)
{
    ApplicationParts parts;
    parts.documentClass = DrawingDocumentClass();
    parts.viewClass = DrawingViewClass();
    parts.mainFrameFactory = [] { return new CMainFrame; };
    return RunApplication(argc, argv, parts);
}
