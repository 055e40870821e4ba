#include "app/singleinstance.h"

#include <QThread>

#include "platform/system/paths.h"

namespace korvex::app {

namespace {
// A killed owner's segment can show an attachment for tens of milliseconds after the
// owner was reaped.
constexpr int kSegmentAttempts = 20;
constexpr unsigned long kSegmentRetryMs = 10;
}  // namespace

SingleInstance::SingleInstance() : lock_(platform::instanceLockPath()) {
    // Qt would derive the segment's key file from the temporary folder; beside the lock it
    // is one for the whole machine.
    segment_.setNativeKey(QString::fromStdString(lock_.path()) + QStringLiteral(".") +
                          QString::fromLatin1(kSingleInstanceKey));
}

SingleInstance::Result SingleInstance::acquire() {
    switch (lock_.acquire()) {
        case platform::InstanceLock::Result::Busy:
            return Result::OtherInstance;
        case platform::InstanceLock::Result::Failed:
            return Result::Failed;
        case platform::InstanceLock::Result::Held:
            break;
    }
    // The lock is what tells a live owner from a dead one: a segment that cannot be had
    // while we hold it is a dead owner's and blocks nothing.
    if (!createSegment()) {
        segmentProblem_ = segment_.errorString();
    }
    return Result::Acquired;
}

bool SingleInstance::createSegment() {
    for (int attempt = 0; attempt < kSegmentAttempts; ++attempt) {
        if (segment_.create(kSingleInstanceSize, QSharedMemory::ReadWrite)) {
            return true;
        }
        if (segment_.error() != QSharedMemory::AlreadyExists) {
            return false;
        }
        // Attaching and detaching removes a System V segment nobody is attached to.
        QSharedMemory leftover;
        leftover.setNativeKey(segment_.nativeKey());
        if (leftover.attach()) {
            leftover.detach();
        }
        QThread::msleep(kSegmentRetryMs);
    }
    return false;
}

}  // namespace korvex::app
