#include "platform/hive/registryoperation.h"

#include <atomic>

namespace korvex::platform {

namespace {

// Numbers are never reused, so a file checked in an operation that has ended never
// counts as checked in a later one, on any thread.
std::atomic<uint64_t> lastOperation{0};
thread_local uint64_t openOperation = 0;
thread_local int depth = 0;

}  // namespace

RegistryOperation::RegistryOperation() {
    if (depth++ == 0) {
        openOperation = ++lastOperation;
    }
}

RegistryOperation::~RegistryOperation() {
    if (--depth == 0) {
        openOperation = 0;
    }
}

uint64_t RegistryOperation::current() {
    return openOperation;
}

}  // namespace korvex::platform
