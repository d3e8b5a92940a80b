#pragma once
// Sending a purchase order to its supplier: the company fixture orders from customer C001, behind
// which stands member `buyer` on the other member server (see tests/sales/send_fixture.h); the
// order window is open at the order.
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "tests/sales/send_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace korvo::test {

using namespace Qt::StringLiterals;

// The order 2026-12-10 0001 of the head office to C001 (the member `buyer` on the other server,
// here the supplier), written ("3"), with two lines.
class OrdSend : public SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(company.db.exec(
            u"insert into ordmast (site_member_mid, site_scode, omdate, omno, omsucode, omccode, "
            "omchk, omman, omkumk, omvat, omtkumk, omsdate) values ($1, '$$$$', '20261210', "
            "'0001', '##########', 'C001', '3', '김담당', 3000, 300, 3300, '20261220')"_s,
            {company.mid}))
            << qPrintable(company.db.error());
        for (int sno : {1, 2})
            ASSERT_TRUE(company.db.exec(
                u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, "
                "ordmast_omdate, ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, odupr, "
                "odkumk) values ($1, '$$$$', '20261210', '0001', $2::int, $2::int, "
                "'00000000000' || $2, '000', 1, 1500, 1500)"_s,
                {company.mid, QString::number(sno)}))
                << qPrintable(company.db.error());
        registerPurchaseForms(host.forms());
        host.show();
        w = qobject_cast<TfrmInpOrd *>(host.openForm(u"frmInpOrd"_s, u"발주서"_s));
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    }
    void TearDown() override
    {
        removeRows(
            {{u"orddetail"_s, u"ordmast_site_member_mid"_s}, {u"ordmast"_s, u"site_member_mid"_s}});
    }

    // Runs the send from the order window's button, with the dialog's boxes as `prepare`
    // leaves them; answers every question with Yes and returns the texts of the boxes shown. A
    // dialog that stays open (a check refused the send) is closed.
    QStringList send(const std::function<void(TfrmInpOrdChk &)> &prepare = {})
    {
        QStringList texts;
        whenModal<TfrmInpOrdChk>(w, [&](TfrmInpOrdChk &dialog) {
            if (prepare)
                prepare(dialog);
            MsgBoxScript script;
            script.setResponder([](const ShownBox &) { return int(IDYES); });
            dialog.AdvGlowButton1Click();
            texts = script.texts();
            if (dialog.isVisible())
                dialog.reject();
        });
        w->btnTnsOrdClick();
        return texts;
    }
    QString order(const QString &columns)
    {
        return sender(u"select %1 from ordmast where site_member_mid = $1"_s.arg(columns));
    }

    TfrmInpOrd *w = nullptr;
};

}   // namespace korvo::test
