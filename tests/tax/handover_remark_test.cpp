// The remark of a document (참고사항) goes with it wherever it is handed on: the order into its
// goods receipt, the estimate into its statement, the statement into its tax invoice, and the
// order's mail to its supplier.
#include "app/kit/slipcarry.h"
#include "app/print/handover.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "purchase/inpord.h"
#include "purchase/ordsendrequest.h"
#include "sales/forms.h"
#include "sales/tnsslip.h"
#include "tax/forms.h"
#include "tax/tnstax.h"
#include "tests/sales/send_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/qstringprint.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Forty Korean characters, as a user fills the box.
const QString kRemark =
    u"현장반입시사전연락바랍니다하차는지게차로하며야간작업은불가합니다오전중납품요청함"_s;

// Seeds documents by SQL, opens each in its entry window and checks that the remark typed on it
// reaches the next document unchanged. A hand-over is tested in two halves: a recorder stands in
// for the target form and catches what the button hands on, then the real form is registered
// again, given that request and run to its end. The result is read back from the tables, or from
// the send request for the mail. The cases share one company and run in order, because the mail
// case opens the order that the receipt case inserted.
class HandOverRemark : public test::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        // A fatal failure in a called function only returns from that function, so without this
        // check the forms would be registered on a half-built fixture.
        if (HasFatalFailure())
            return;
        registerForms();
        host.show();
    }
    void TearDown() override
    {
        // Detail and link tables stand before the headers they belong to, so no line is left
        // pointing at a removed header. The list also names the receipt, statement and invoice
        // tables, whose rows are made by the transfers rather than by the seeds.
        removeRows({{u"taxdetail"_s, u"taxmast_member_mid"_s},
                    {u"taxmast"_s, u"member_mid"_s},
                    {u"taxrslip"_s, u"trmid"_s},
                    {u"relslip"_s, u"rmid"_s},
                    {u"supdetail"_s, u"supmast_site_member_mid"_s},
                    {u"supmast"_s, u"site_member_mid"_s},
                    {u"estdetail"_s, u"estmast_member_mid"_s},
                    {u"estmast"_s, u"member_mid"_s},
                    {u"wardetail"_s, u"warmast_site_member_mid"_s},
                    {u"warmast"_s, u"site_member_mid"_s},
                    {u"orddetail"_s, u"ordmast_site_member_mid"_s},
                    {u"ordmast"_s, u"site_member_mid"_s}});
    }
    void registerForms()
    {
        registerTaxForms(host.forms());
        registerSalesForms(host.forms());
        registerPurchaseForms(host.forms());
    }
    void exec(const QString &sql)
    {
        // Both values are bound for every statement, and PostgreSQL wants as many values as the
        // statement has parameters. That is why the detail inserts, which have no remark column to
        // fill, end in "where $2 <> ''": it uses $2 and is true for kRemark. A failure here ends
        // only this helper.
        ASSERT_TRUE(company.db.exec(sql, {company.mid, kRemark})) << qPrintable(company.db.error());
    }
    // The window of `formName` open at the document of 2026-12-10 with `number`.
    EntryForm *openAt(const QString &formName, const QString &scode, const QString &number)
    {
        auto *w = qobject_cast<EntryForm *>(host.openForm(formName, QString()));
        if (!w)
            return nullptr;
        w->openAt(scode, u"C001"_s, u"20261210"_s, number);
        // A window that opened but stands on another document counts as not opened, so the
        // caller's ASSERT_TRUE stops before a transfer is run on the wrong one.
        return test::entry(*w).edtNo->text() == number ? w : nullptr;
    }
    // The slip transfer run on what the window's "입고전송"/"거래명세서전송" handed it, the remark
    // included, every line carried.
    void carry(EntryForm &w)
    {
        // Declared outside the inner block because the recorder must be gone before the real form
        // is registered under the same name, while the recorded source is needed after that.
        std::optional<CarrySource> source;
        {
            test::DialogRecorder<CarrySource> recorder(host.forms(), u"frmTnsSlip"_s);
            w.findChild<QPushButton *>(u"btnTnsSlip"_s)->click();
            ASSERT_EQ(recorder.count(), 1);
            source = recorder.taken().constFirst();
        }
        // Puts the real slip transfer back under the name the recorder had taken; otherwise the
        // cast below would find no TfrmTnsSlip.
        registerForms();
        auto *d = qobject_cast<TfrmTnsSlip *>(host.createForm(u"frmTnsSlip"_s));
        ASSERT_TRUE(d);
        d->setSource(*source);
        d->rgRefer1->setChecked(true);
        MsgBoxScript script;
        // The transfer may ask more than one question; each gets Yes, so the helper does not
        // depend on how many there are.
        script.setResponder([](const ShownBox &) { return IDYES; });
        d->btnAllTransClick();
        // The dialog was made without an owner in this helper, so it is removed by hand before the
        // tables are read and the next case starts.
        delete d;
    }
    // The tax invoice made from what the statement window's "세금계산서전송" handed over.
    void invoice(EntryForm &w)
    {
        test::HandOverRecorder<TransferRequest> recorder(host.forms(), u"frmTnsTax"_s);
        w.findChild<QPushButton *>(u"btnTnsSlip"_s)->click();
        ASSERT_EQ(recorder.taken().size(), 1);
        registerForms();
        // The transfer window is a local with the statement window as its parent. It is destroyed
        // at the end of this helper, before that parent. The request is handed over before
        // FormCreate() runs.
        TfrmTnsTax d(company.ctx, host, &w);
        d.takeHandOver(recorder.last());
        ASSERT_TRUE(d.FormCreate());
        d.edtSummary->setText(u"자재대금"_s);
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return IDYES; });
        d.AdvGlowButton2Click();
    }
};

TEST_F(HandOverRemark, TheRemarkGoesWithEveryHandOver)
{
    // size() counts UTF-16 units; each Korean syllable here is one unit, so 40 units are 40
    // characters. A shortened constant would no longer test a full box.
    ASSERT_EQ(kRemark.size(), 40);
    enum class Step { Receipt, Statement, Invoice, Mail };
    struct Case
    {
        const char *name;
        Step step;
        QStringList seed;   // $1 the member, $2 the remark
    };
    // The order of the entries matters: the last one seeds nothing and relies on order 0001 of the
    // first. The statement of the third case is numbered 0007 to tell it from the one made out of
    // the estimate.
    const std::vector<Case> cases = {
        {"order into its receipt",
         Step::Receipt,
         {u"insert into ordmast (site_member_mid, site_scode, omdate, omno, omsucode, omccode, "
          "omchk, omman, omkumk, omvat, omtkumk, omrefer1) values ($1, '$$$$', '20261210', "
          "'0001', '##########', 'C001', '3', '김담당', 3000, 300, 3300, $2)"_s,
          u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, "
          "ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, odupr, odkumk) select $1, "
          "'$$$$', '20261210', '0001', 1, 1, '000000000001', '000', 2, 1500, 3000 "
          "where $2 <> ''"_s}},
        {"estimate into its statement",
         Step::Statement,
         {u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, emvat, "
          "emtkumk, emrefer1) values ($1, '20261210', '0001', 'C001', '3', '견적', 3000, 300, "
          "3300, $2)"_s,
          u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
          "edseq, stitem_stcode, edicode, edqty, edupr, edkumk) select $1, '20261210', '0001', 1, "
          "1, '000000000001', '000', 2, 1500, 3000 where $2 <> ''"_s}},
        {"statement into its tax invoice",
         Step::Invoice,
         {u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
          "smchk, smkumk, smvat, smtkumk, smrefer1) values ($1, '$$$$', '20261210', '0007', "
          "'##########', 'C001', '3', 3000, 300, 3300, $2)"_s,
          u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
          "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) select $1, "
          "'$$$$', '20261210', '0007', 1, 1, '000000000001', '000', 2, 1500, 3000 "
          "where $2 <> ''"_s}},
        {"order mailed to its supplier", Step::Mail, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &sql : c.seed)
            exec(sql);
        QString handedOn;
        switch (c.step) {
        case Step::Receipt:
        case Step::Statement: {
            const bool order = c.step == Step::Receipt;
            // An estimate has no site column in its key, unlike an order, so it is opened with an
            // empty site code.
            EntryForm *w = order ? openAt(u"frmInpOrd"_s, u"$$$$"_s, u"0001"_s)
                                 : openAt(u"frmInpEst"_s, QString(), u"0001"_s);
            ASSERT_TRUE(w);
            carry(*w);
            // string_agg joins the remarks of all receipts or statements found, so a transfer that
            // made two documents gives "remark,remark" and fails. It skips nulls, hence the
            // coalesce: a lost remark shows as "-". Leaving out 0007 keeps the statement query
            // right even if the cases are reordered.
            handedOn = order ? sender(u"select string_agg(coalesce(wmrefer1, '-'), ',') from "
                                      "warmast where site_member_mid = $1"_s)
                             : sender(u"select string_agg(coalesce(smrefer1, '-'), ',') from "
                                      "supmast where site_member_mid = $1 and smno <> '0007'"_s);
            break;
        }
        case Step::Invoice: {
            EntryForm *w = openAt(u"frmInpSup"_s, u"$$$$"_s, u"0007"_s);
            ASSERT_TRUE(w);
            invoice(*w);
            // The invoice keeps it as its remark (the lists' "비 고").
            handedOn = sender(u"select string_agg(coalesce(tmremark, '-'), ',') from taxmast "
                              "where member_mid = $1"_s);
            break;
        }
        case Step::Mail: {
            // qobject_cast of a null pointer is null, so a window that did not open at the order
            // is caught by the same assertion as one of the wrong type.
            auto *w = qobject_cast<TfrmInpOrd *>(openAt(u"frmInpOrd"_s, u"$$$$"_s, u"0001"_s));
            ASSERT_TRUE(w);
            // The mail page's "비 고" and the order's mail take the remark from here.
            handedOn = w->sendRequest().mail.values.remarks;
            break;
        }
        }
        // Not fatal, so one hand-over that loses the remark does not hide the result of the
        // others. When a helper gave up early, nothing was stored and the empty value fails here.
        EXPECT_EQ(handedOn, kRemark);
    }
}

}   // namespace
}   // namespace korvo
