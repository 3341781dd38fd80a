// The start-up benchmark's baseline: a bare dialog of the toolkit, the size
// of the main window, built with the program's own flags. It shows and waits
// to be ended.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Tarnby");
    dialog.resize(640, 660);
    dialog.show();
    return app.exec();
}
