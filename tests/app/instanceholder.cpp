// Holds velmora's single-instance segment until its standard input closes (then
// releases it) or it is killed (then leaves it behind as a crash would).
#include <cstdio>

#include "app/singleinstance.h"

int main() {
    korvex::app::SingleInstance instance;
    switch (instance.acquire()) {
        case korvex::app::SingleInstance::Result::OtherInstance:
            std::puts("busy");
            return 2;
        case korvex::app::SingleInstance::Result::Failed:
            std::printf("failed: %s\n", instance.error().c_str());
            return 3;
        case korvex::app::SingleInstance::Result::Acquired:
            break;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
