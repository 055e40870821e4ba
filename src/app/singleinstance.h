#pragma once

#include <QSharedMemory>
#include <QString>

namespace korvex::app {

inline constexpr const char *kSingleInstanceKey = "5c3e9a10-7d42-4b8e-9f21-0a6d3c8b4e57";
inline constexpr int kSingleInstanceSize = 512;

// Holds the shared-memory segment that marks the running instance until it is
// destroyed.
class SingleInstance {
public:
    explicit SingleInstance(const QString &key = QString::fromLatin1(kSingleInstanceKey));
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another live instance holds the segment.
    bool acquire();

private:
    QString key_;
    QSharedMemory segment_;
};

}  // namespace korvex::app
