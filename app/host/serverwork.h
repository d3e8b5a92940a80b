#pragma once

namespace korvo {

class FormHost;
class ProgressBar;

// Long server work as the windows show it: the main window's progress bar shows the work begun
// and advances with each of its `calls` done (painted at once), and goes back to 0 at the end;
// the wait cursor is shown meanwhile.
class ServerWork
{
public:
    ServerWork(FormHost &host, int calls);
    ~ServerWork();
    ServerWork(const ServerWork &) = delete;
    ServerWork &operator=(const ServerWork &) = delete;

    // One more call is done.
    void step();

private:
    ProgressBar *m_bar = nullptr;
    int m_done = 0;
};

}   // namespace korvo
