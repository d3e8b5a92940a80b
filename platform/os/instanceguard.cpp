/*
 * Holds an exclusive flock on a file for as long as the descriptor in m_fd stays open. acquire
 * sets m_fd only after the lock is won, so held() can rely on it; release and the destructor give
 * the lock back.
 */
#include "platform/os/instanceguard.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korvo {

InstanceGuard::InstanceGuard(const QString &name, const QString &folder)
{
    m_path = (folder.isEmpty() ? defaultFolder() : folder) + u'/' + name;
}

InstanceGuard::~InstanceGuard()
{
    release();
}

QString InstanceGuard::defaultName()
{
    return u"korvo.exe "_s;
}

QString InstanceGuard::defaultFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath() + u"/korvo-"_s + QString::number(getuid());
    return dir;
}

bool InstanceGuard::acquire()
{
    // flock belongs to the open file, so opening it a second time would collide with this object's
    // own lock.
    if (held())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray path = QFile::encodeName(m_path);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock beyond this process.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        m_error = errno == EWOULDBLOCK ? u"another copy holds the lock"_s
                                       : QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_error.clear();
    return true;
}

// The lock file itself stays on disk; a repeated call does nothing.
void InstanceGuard::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

}   // namespace korvo
