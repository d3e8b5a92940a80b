#pragma once

#include "app/notices/noticepoll.h"

#include <functional>

namespace korvo {

class AppContext;
class Connection;
class FormHost;

// The notices shown at the end of a sign-in, each in its own child window of the frame and
// only when there is something to show: the maker's notices for this program (pNotice), the
// maker's notice of unpaid fees (pNotice2), the maker's general notice with its picture
// (pGongNotice) and the notices partners sent (pNoticeCust). The first three read the base
// server (`base`, the sign-in's own connection), the last the member's own server (the host's
// connection). Who is signed in comes from the context; the windows open in the host's MDI
// area (as windows of their own where it has none) and hold the context and host. A query
// that fails counts as no rows (logged). `showNotices` opens the notices window (the red label
// of the partners' notice window).
class StartNotices
{
public:
    StartNotices(AppContext &ctx, FormHost &host, Connection &base,
                 std::function<void()> showNotices = {});

    void pNotice();
    void pNotice2();
    void pGongNotice();
    void pNoticeCust();
    // All four in their order.
    void showAll();

    // Records whether the user hid the general notice for the day, on the base server.
    static bool recordGongChoice(const NoticeLogin &login, bool hidden);

private:
    AppContext &m_ctx;
    FormHost &m_host;
    Connection &m_base;
    NoticeLogin m_login;
    std::function<void()> m_showNotices;
};

}   // namespace korvo
