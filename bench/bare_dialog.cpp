// The start-up benchmark's baselines, built with the program's own flags:
// a bare dialog of the toolkit, the size of the main window, that shows and
// waits to be ended; with --text, the same dialog holding a line of text and
// a text box, the least a dialog with words in it needs (the toolkit then
// sets up its fonts, which a bare dialog never does).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Tarnby");
    dialog.resize(640, 660);
    if (withText) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel("Domain name or IP address:", &dialog));
        layout->addWidget(new QLineEdit(&dialog));
        layout->addStretch();
    }
    dialog.show();
    return app.exec();
}
