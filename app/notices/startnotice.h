#pragma once

#include "app/notices/noticepoll.h"

#include <functional>

class QMdiArea;

namespace korvo {

class Connection;

// The notices shown at the end of a sign-in, each in its own child window of the frame and
// only when there is something to show: the maker's notices for this program (pNotice), the
// maker's notice of unpaid fees (pNotice2), the maker's general notice with its picture
// (pGongNotice) and the notices partners sent (pNoticeCust). The first three read the base
// server, the last the member's own server. A query that fails counts as no rows (logged).
class StartNotices
{
public:
    StartNotices(Connection &base, Connection &member, NoticeLogin login, QMdiArea *area,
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
    Connection &m_base;
    Connection &m_member;
    NoticeLogin m_login;
    QMdiArea *m_area = nullptr;
    std::function<void()> m_showNotices;
};

} // namespace korvo
