/*
 * Reads, writes and deletes one password per member id in the desktop keyring. Each function
 * builds a job and hands it to run(), which turns the asynchronous job into a blocking call with a
 * local event loop. Other events are still handled during that wait, so callers can be re-entered.
 * A timeout counts as a failure.
 */
#include "app/core/signinkeyring.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::signinkeyring {

namespace {

const QString kService = u"korvo"_s;

struct Answer
{
    bool done = false;
    bool ok = false;
    QString text;
};

// Runs one keyring job and waits for it a few seconds at most. The job deletes itself when it
// ends, also when it ends after we stopped waiting.
std::shared_ptr<Answer> run(QKeychain::Job *job)
{
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // With the loop as context the connection ends when run() returns, so a late job cannot reach
    // the destroyed loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job *j) {
        answer->done = true;
        answer->ok = j->error() == QKeychain::NoError;
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j))
            answer->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); a quit() before exec() has no effect, and the wait would
    // then last the full 3 seconds.
    if (!answer->done)
        loop.exec();
    return answer;
}

}   // namespace

QString read(const QString &memberId)
{
    if (memberId.isEmpty())
        return {};
    auto *job = new QKeychain::ReadPasswordJob(kService, QCoreApplication::instance());
    job->setKey(memberId);
    auto answer = run(job);
    return answer->ok ? answer->text : QString();
}

bool write(const QString &memberId, const QString &password)
{
    if (memberId.isEmpty())
        return false;
    auto *job = new QKeychain::WritePasswordJob(kService, QCoreApplication::instance());
    job->setKey(memberId);
    job->setTextData(password);
    return run(job)->ok;
}

void remove(const QString &memberId)
{
    if (memberId.isEmpty())
        return;
    auto *job = new QKeychain::DeletePasswordJob(kService, QCoreApplication::instance());
    job->setKey(memberId);
    run(job);
}

}   // namespace korvo::signinkeyring
