#pragma once
// The statement window of a company fixture with a statement made from an order request, to be
// sent to the buyer on the other member server.
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/inpsup.h"
#include "tests/sales/send_fixture.h"
#include "tests/support/entryaccess.h"

#include <functional>

namespace korvo {

using namespace Qt::StringLiterals;

// The statement 2026-12-10 0001 to C001, made from order request 2026-12-07 0003, with two lines.
class SupSend : public test::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(company.db.exec(
            u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
            "smchk, smkumk, smvat, smtkumk, basecode) values ($1, '$$$$', '20261210', '0001', "
            "'##########', 'C001', '3', 3000, 300, 3300, $2)"_s,
            {company.mid, basecode}))
            << qPrintable(company.db.error());
        for (int sno : {1, 2})
            ASSERT_TRUE(company.db.exec(
                u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
                "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values "
                "($1, '$$$$', '20261210', '0001', $2::int, $2::int, '00000000000' || $2, '000', 1, "
                "1500, 1500)"_s,
                {company.mid, QString::number(sno)}))
                << qPrintable(company.db.error());
        registerSalesForms(host.forms());
        host.show();
        w = qobject_cast<TfrmInpSup *>(host.openForm(u"frmInpSup"_s, u"거래명세서"_s));
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    }
    void TearDown() override
    {
        removeRows(
            {{u"supdetail"_s, u"supmast_site_member_mid"_s}, {u"supmast"_s, u"site_member_mid"_s}});
    }

    // Runs the dialog's send with the boxes as `prepare` leaves them; answers every question
    // with Yes and returns the texts of the boxes shown.
    template <typename Dialog> QStringList send(const std::function<void(Dialog &)> &prepare = {})
    {
        Dialog dialog(company.ctx, host, w);
        dialog.takeHandOver(w->sendRequest());
        EXPECT_TRUE(dialog.FormCreate());
        if (prepare)
            prepare(dialog);
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        dialog.btnTransClick();
        return script.texts();
    }

    QString basecode = u"202612070003"_s;
    TfrmInpSup *w = nullptr;
};

}   // namespace korvo
