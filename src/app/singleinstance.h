#pragma once

#include <QSharedMemory>
#include <QString>
#include <string>

#include "platform/system/instancelock.h"

namespace korvex::app {

inline constexpr const char *kSingleInstanceKey = "5c3e9a10-7d42-4b8e-9f21-0a6d3c8b4e57";
inline constexpr int kSingleInstanceSize = 512;

// Marks the running instance until it is destroyed: the machine's instance lock
// (platform::instanceLockPath(), the same for every process whatever its TMPDIR) tells a live
// owner from a dead one, and the shared-memory segment under the fixed key is held beside it
// for peers that look for it.
class SingleInstance {
public:
    enum class Result { Acquired, OtherInstance, Failed };

    SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    Result acquire();
    // Why acquire() failed, when it did.
    const std::string &error() const { return lock_.error(); }
    // Empty, or why the segment is missing although the lock is held (the run goes on:
    // the lock alone keeps a second instance out).
    const QString &segmentProblem() const { return segmentProblem_; }

private:
    bool createSegment();

    platform::InstanceLock lock_;
    QSharedMemory segment_;
    QString segmentProblem_;
};

}  // namespace korvex::app
