/*
 * Downloads one address into a file by letting curl push the data through writeToFile into a
 * QSaveFile. The target is replaced only by the commit at the end, so the returns before it leave
 * an existing file as it was. Failures come back as text in the result.
 */
#include "platform/os/download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

// Returning fewer bytes than curl offered makes it abort the transfer, so a full disk ends in an
// error and not in a shortened file.
size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *file = static_cast<QSaveFile *>(user);
    const qint64 bytes = qint64(size) * qint64(count);
    return file->write(data, bytes) == bytes ? size_t(bytes) : 0;
}

void initCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}   // namespace

DownloadResult downloadToFile(const QString &url, const QString &filePath, int timeoutSeconds)
{
    initCurlOnce();
    DownloadResult result;
    const QString scheme = url.section(u':', 0, 0).toLower();
    if (scheme != u"http"_s && scheme != u"https"_s && scheme != u"file"_s) {
        result.error = u"unsupported address: "_s + url;
        return result;
    }
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        result.error = u"cannot create the folder of "_s + filePath;
        return result;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }

    // Declared after `file`, so the handle is destroyed first, while the file it points to still
    // exists.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = u"cannot start the download"_s;
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may not lead to a local file, though the caller may name one directly.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Without this, the body of a 404 page would be saved as if it were the wanted file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &file);

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        result.error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

}   // namespace korvo
