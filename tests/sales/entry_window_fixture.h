#pragma once
// The sales entry windows' tests: the company fixture with its data module and the base server's
// address, a fake host with the sales windows registered, server reads and the material picker.
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookuptargets.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/viwitem.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace korvo::test {

template <typename W> class SalesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
    }

    W *openWindow(const QString &formName, const QString &caption)
    {
        registerSalesForms(host.forms());
        host.show();
        auto *w = qobject_cast<W *>(host.openForm(formName, caption));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // One value read back on the company's server ($1 is the member).
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    // A link from an estimate line (date, number, material, line number) to the line of a
    // statement of warehouse "$$$$" made from it.
    void linkEstimateToStatement(const QString &estDate, const QString &estNo,
                                 const QString &stcode, int estLine, const QString &supDate,
                                 const QString &supNo, int supLine)
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(company.db.exec(
            u"insert into relslip (rmid, slipkind_slcode, rpdate, rpno, rpstcode, rpsno, "
            "slipkind_slcode_rnkind, rnscode, rndate, rnno, rnstcode, rnsno) values ($1, '08', "
            "$2, $3, $4, $5::numeric, '12', '$$$$', $6, $7, $4, $8::numeric)"_s,
            {company.mid, estDate, estNo, stcode, QString::number(estLine), supDate, supNo,
             QString::number(supLine)}))
            << qPrintable(company.db.error());
    }

    // Picks materials (code, quantity) in the window's picker, at the standard price, from the
    // member's own materials when asked, and sends them; every question is answered Yes.
    void pickLines(W *w, const QList<std::pair<QString, QString>> &materials, bool memberItems)
    {
        using namespace Qt::StringLiterals;
        TfrmViwItem picker(company.ctx, host);
        picker.setTransferArgs(w->pickerArgs());
        if (memberItems)
            picker.rbtnMeitem->setChecked(true);
        picker.cb2->setCurrentIndex(0);   // 표준단가
        for (const auto &[code, qty] : materials) {
            ASSERT_TRUE(picker.cdstMeItem.locate(u"stitem_stcode"_s, {code})) << qPrintable(code);
            ASSERT_TRUE(picker.setQuantity(qty));
        }
        MsgBoxScript script;
        script.answer(IDYES);   // "선택한 자재들을 전송하시겠습니까?"
        picker.btnTranClick();
        for (const ShownBox &box : script.shown())
            ASSERT_TRUE(box.scripted) << qPrintable(box.text);
    }

    Company company;
    FakeHost host{company.ctx};
};

// Runs `act`; the first lookup that opens meanwhile chooses the row found by `search`, every
// later one is cancelled. Answers how many lookups opened.
inline int choosingInLookups(const QString &search, const std::function<void()> &act)
{
    using namespace Qt::StringLiterals;
    int opened = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&opened, &search] {
        auto *d = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
        if (!d || !d->isVisible())
            return;
        if (++opened == 1) {
            d->edtSearch->setText(search);
            d->sbtnSelect->click();
        } else {
            d->sbtnExit->click();
        }
    });
    timer.start();
    act();
    return opened;
}

}   // namespace korvo::test
