#include "app/singleinstance.h"

namespace korvex::app {

SingleInstance::SingleInstance(const QString &key) : key_(key), segment_(key) {}

bool SingleInstance::acquire() {
    if (segment_.create(kSingleInstanceSize, QSharedMemory::ReadWrite)) {
        return true;
    }
    if (segment_.error() != QSharedMemory::AlreadyExists) {
        return false;
    }
    {
        // A System V segment survives an owner that crashed. Attaching and detaching
        // removes it when nobody else is attached, and leaves a live owner's alone.
        QSharedMemory leftover(key_);
        if (leftover.attach()) {
            leftover.detach();
        }
    }
    return segment_.create(kSingleInstanceSize, QSharedMemory::ReadWrite);
}

}  // namespace korvex::app
