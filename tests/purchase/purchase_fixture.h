#pragma once
// The purchase windows against the local network: the company fixture, a fake host with the
// purchase windows registered, rows of orders and receipts, and the supplier question answered
// from inside its modal loop.
#include "app/kit/titledlg.h"
#include "app/print/printchoice.h"
#include "purchase/forms.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korvo::test {

using namespace Qt::StringLiterals;

// Runs `act` once the top-level window of that name shows (from inside its modal loop).
inline void whenOpen(const QString &name, std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, qApp, [name, act] {
        QWidget *w = findOpenDialog(name);
        if (!w) {
            whenOpen(name, act);
            return;
        }
        act(w);
    });
}

// The supplier question of "전표추가" answered with a code, or cancelled (empty code).
inline void answerSupplier(const QString &code)
{
    whenOpen(u"frmHlpTitle"_s, [code](QWidget *w) {
        auto *d = dynamic_cast<TfrmHlpTitle *>(w);
        ASSERT_NE(d, nullptr);
        if (code.isEmpty()) {
            d->AdvGlowButton2->click();
            return;
        }
        d->edtTitle->setText(code);
        d->AdvGlowButton1->click();
    });
}

class PurchaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerPurchaseForms(host.forms());
        host.show();
    }

    template <typename W> W *open(const QString &formName, const QString &caption)
    {
        auto *w = qobject_cast<W *>(host.openForm(formName, caption));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A header of `table` ("ordmast", "warmast") with its state and supplier.
    void header(const QString &table, const QString &date, const QString &no, const QString &state,
                const QString &ccode = u"C001"_s, const QString &scode = u"$$$$"_s)
    {
        const QString m = table.left(1) + u"m"_s;
        ASSERT_TRUE(company.db.exec(
            u"insert into %1 (site_member_mid, site_scode, %2date, %2no, %2sucode, %2ccode, %2chk, "
            "%2kumk, %2vat, %2tkumk) values ($1, $2, $3, $4, '##########', $5, $6, 0, 0, 0)"_s.arg(
                table, m),
            {company.mid, scode, date, no, ccode, state}))
            << qPrintable(company.db.error());
    }
    // A line of `lineTable` ("orddetail", "wardetail").
    void line(const QString &lineTable, const QString &date, const QString &no, int sno,
              const QString &stcode, const QString &qty, const QString &upr,
              const QString &chk = QString(), const QString &scode = u"$$$$"_s)
    {
        const QString d = lineTable.left(1) + u"d"_s;
        const QString h = lineTable.left(3) + u"mast_"_s;
        const QString m = lineTable.left(1) + u"m"_s;
        ASSERT_TRUE(company.db.exec(
            u"insert into %1 (%2site_member_mid, %2site_scode, %2%3date, %2%3no, %4sno, %4seq, "
            "stitem_stcode, %4icode, %4qty, %4upr, %4kumk, %4chk) values ($1, $2, $3, $4, "
            "$5::numeric, $5::numeric, $6, '000', $7::numeric, $8::numeric, "
            "$7::numeric * $8::numeric, $9)"_s.arg(lineTable, h, m, d),
            {company.mid, scode, date, no, QString::number(sno), stcode, qty, upr,
             chk.isEmpty() ? std::optional<QString>() : std::optional<QString>(chk)}))
            << qPrintable(company.db.error());
    }
    // A link from a source line into a target line (kinds "07", "11", "13").
    void link(const QString &fromKind, const QString &fromDate, const QString &fromNo, int fromSno,
              const QString &toKind, const QString &toDate, const QString &toNo, int toSno,
              const QString &stcode = u"000000000001"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into relslip (rmid, slipkind_slcode, rpscode, rpdate, rpno, rpstcode, rpsno, "
            "slipkind_slcode_rnkind, rnscode, rndate, rnno, rnstcode, rnsno) values ($1, $2, '$$$$', "
            "$3, $4, $5, $6::numeric, $7, '$$$$', $8, $9, $5, $10::numeric)"_s,
            {company.mid, fromKind, fromDate, fromNo, stcode, QString::number(fromSno), toKind,
             toDate, toNo, QString::number(toSno)}))
            << qPrintable(company.db.error());
    }
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    Company company;
    FakeHost host{company.ctx};
};

}   // namespace korvo::test
