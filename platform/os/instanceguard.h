#pragma once

#include <QString>

namespace korvo {

// Lets one copy of the client run per user: the first copy holds an exclusive flock on a lock
// file (default name "korvo.exe ", in the user's runtime folder). The lock lives as long as this
// object or the process; the system frees it when a copy dies, so a crashed copy never blocks
// the next start. Move-only.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString &name = defaultName(), const QString &folder = {});
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    static QString defaultName();
    static QString defaultFolder();

    // True when this process now holds the lock (also when it already did); false when another
    // process holds it or the lock file cannot be opened (see error()).
    bool acquire();
    bool held() const { return m_fd >= 0; }
    void release();
    QString lockFilePath() const { return m_path; }
    QString error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

}   // namespace korvo
