#pragma once

#include <QString>

namespace korvo {

// Fetches one address (http, https; file for tests and local mirrors) into a file with libcurl.
// The file is written under a temporary name and renamed when complete, so a failed download
// never leaves a half file or destroys the previous one. Redirects are followed; an HTTP error
// status counts as failure.
struct DownloadResult
{
    bool ok = false;
    QString error;   // why it failed, for the log and the caller's message
};

DownloadResult downloadToFile(const QString &url, const QString &filePath, int timeoutSeconds = 30);

}   // namespace korvo
