// Tarnby's entry: the framework's entry runs theApp and ends the process.
#include "app/TarnbyApp.h"

int main(int argc, char** argv) {
    RunApplication(argc, argv);
}
