// Holds velmora's single-instance segment until its standard input closes (then
// releases it) or it is killed (then leaves it behind as a crash would).
#include <cstdio>

#include "app/singleinstance.h"

int main() {
    korvex::app::SingleInstance instance;
    if (!instance.acquire()) {
        std::puts("busy");
        return 2;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
