#pragma once

namespace korvo {

// A window that lists the notices between members and can reload its list; the main window
// refreshes it through this when the notice poll finds unread notices.
class NoticeListWindow
{
public:
    virtual ~NoticeListWindow() = default;
    virtual void pReloadNotices() = 0;
};

}   // namespace korvo
