// The program's entry point. Start-up grows into the application object's initialisation.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle("Ostrela");
    frame.resize(1024, 768);
    frame.show();
    return app.exec();
}
