// The yardstick for velmora's start-up: a Qt Widgets program that creates its
// application object and exits.
#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    return 0;
}
