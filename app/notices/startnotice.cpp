#include "app/notices/startnotice.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/notices/startnotice_text.h"
#include "app/notices/startnotice_viwgong.h"
#include "app/notices/startnotice_windows.h"
#include "platform/data/connection.h"
#include "platform/ui/mdichild.h"

#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcStartNotice, "korvo.startnotice")

// Rows of a notice query; a failed query counts as no rows.
std::optional<QueryResult> rowsOf(Connection &conn, const QString &sql, const QVariantList &params)
{
    auto rows = conn.query(sql, params);
    if (!rows) {
        qCWarning(lcStartNotice) << "notice query failed:" << rows.error().text();
        return std::nullopt;
    }
    if (rows->rowCount() == 0)
        return std::nullopt;
    return std::move(rows.value());
}

QString textOf(const QueryResult &rows, int row, const char *column)
{
    return rows.text(row, rows.columnIndex(QString::fromLatin1(column)));
}

void showChild(QMdiArea *area, NoticeMemoWindow *window, const QStringList &lines)
{
    window->setLines(lines);
    if (area) {
        addMdiChild(area, window, window->objectName());
    }
    window->show();
}

}   // namespace

StartNotices::StartNotices(AppContext &ctx, FormHost &host, Connection &base,
                           std::function<void()> showNotices)
    : m_ctx(ctx)
    , m_host(host)
    , m_base(base)
    , m_login(noticeLoginOf(ctx.signIn))
    , m_showNotices(std::move(showNotices))
{ }

void StartNotices::showAll()
{
    pNotice();
    pNotice2();
    pGongNotice();
    pNoticeCust();
}

void StartNotices::pNotice()
{
    const auto rows = rowsOf(m_base,
                             u"select * from notice where ntedate >= $1 and program_prgcode = $2"
                             " order by ntdate, lpad(ntno, 5, '0') desc"_s,
                             {m_login.serverDate, m_login.prgCode});
    if (!rows)
        return;
    QList<MakerNotice> notices;
    for (int i = 0; i < rows->rowCount(); ++i)
        notices.append({textOf(*rows, i, "ntdate"), textOf(*rows, i, "ntdesc")});
    showChild(m_host.mdiArea(), new TfrmViwChk(m_ctx, m_host), makerNoticeLines(notices));
}

void StartNotices::pNotice2()
{
    const auto rows = rowsOf(m_base,
                             u"select * from zrmnotice where member_mid = $1 and innal = $2"
                             " and coalesce(incontents, '') <> ''"
                             " and coalesce(inchknal, '') = ''"_s,
                             {m_login.memberId, m_login.serverDate.left(6)});
    if (!rows)
        return;
    QList<FeeNotice> notices;
    for (int i = 0; i < rows->rowCount(); ++i)
        notices.append({textOf(*rows, i, "innal"), textOf(*rows, i, "incontents")});
    showChild(m_host.mdiArea(), new TfrmZRMNotice(m_ctx, m_host), feeNoticeLines(notices));
}

void StartNotices::pGongNotice()
{
    auto gong = m_base.query(u"select userdesc from viwgong where pgubn in ('00', '11')"
                             " and edate >= $1 order by seqno desc limit 1"_s,
                             {m_login.serverDate});
    if (!gong) {
        qCWarning(lcStartNotice) << "general notice:" << gong.error().text();
        return;
    }
    if (gong->rowCount() != 1)
        return;
    const auto seen = m_base.query(u"select vgsee from viwgongsee where member_mid = $1"
                                   " and vguid = $2 and vgdate = $3 and vggubn = '1'"_s,
                                   {m_login.memberId, m_login.userId, m_login.serverDate});
    if (!seen) {
        qCWarning(lcStartNotice) << "general notice choice:" << seen.error().text();
        return;
    }
    if (seen->rowCount() > 0 && seen->text(0, 0) == u"1"_s)
        return;
    const QByteArray picture = gong->value(0, 0).toByteArray();
    openMdiForm(m_host.mdiArea(), u"frmViwGong"_s, u"공지사항"_s, [this, picture] {
        auto *window = new TfrmViwGong(m_ctx, m_host);
        window->setPicture(picture);
        return window;
    });
}

void StartNotices::pNoticeCust()
{
    const auto rows = rowsOf(m_host.SQLConnection(), uR"(select a.*, e.ename from (
   select * from usernotice
    where tmid = $1 and mid <> tmid and fid = '1'
      and coalesce(pgubn, '') = ''
      and (coalesce(edate, '') = '' or edate >= $2)
      and viewchk = '0') a
 join enter e on a.mid = e.member_mid
 order by a.sdate desc)"_s,
                             {m_login.memberId, m_login.serverDate});
    if (!rows)
        return;
    QList<PartnerNotice> notices;
    for (int i = 0; i < rows->rowCount(); ++i) {
        notices.append(
            {textOf(*rows, i, "sdate"), textOf(*rows, i, "ename"), textOf(*rows, i, "userdesc")});
    }
    auto *window = new TfrmViwChkCust(m_ctx, m_host);
    window->setShowNotices(m_showNotices);
    showChild(m_host.mdiArea(), window, partnerNoticeLines(notices));
}

bool StartNotices::recordGongChoice(const NoticeLogin &login, bool hidden)
{
    // The sign-in's own base connection is gone by now: the choice opens one of its own.
    Connection base(login.serverLogin.user.isEmpty() ? ServerSettings::load() : login.serverLogin);
    if (auto opened = base.openHost(login.baseHost); !opened) {
        qCWarning(lcStartNotice) << "general notice choice not kept:" << opened.error().text();
        return false;
    }
    const QString vgsee = hidden ? u"1"_s : QString();
    const QVariantList key = {login.memberId, login.userId, login.serverDate};
    auto updated = base.exec(u"update viwgongsee set vgsee = $4 where member_mid = $1"
                             " and vguid = $2 and vgdate = $3 and vggubn = '1'"_s,
                             key + QVariantList{vgsee});
    if (updated && updated.value() > 0)
        return true;
    auto inserted = base.exec(u"insert into viwgongsee(member_mid, vguid, vgdate, vgsee, vggubn)"
                              " values ($1, $2, $3, $4, '1')"_s,
                              key + QVariantList{vgsee});
    if (!inserted) {
        qCWarning(lcStartNotice) << "general notice choice not kept:" << inserted.error().text();
        return false;
    }
    return true;
}

}   // namespace korvo
