/*
 * Gives the slip tests two ways to make rows. One appends lines through the dataset of an open
 * window; the other inserts a header and its lines with SQL on the company's own session, so a
 * window shows them only once it reads the slip. Both take table and column names from the slip
 * kind, so the same helpers serve kinds with different tables.
 */
#pragma once
// The stock slip windows against the local network: the company fixture, a fake host with the
// stock windows registered, and lines added as the material picker adds them.
#include "app/core/slipkind.h"
#include "platform/data/decimal.h"
#include "stock/forms.h"
#include "stock/stockslipform.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace korvo::test {

using namespace Qt::StringLiterals;

class StockSlipFixture : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running. The forms are registered before
    // any test opens one by name.
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerStockForms(host.forms());
        host.show();
    }

    template <typename W> W *open(const QString &formName, const QString &caption)
    {
        // The cast also gives null when the form is of another class. The check below does not
        // stop the test, so callers assert the returned pointer themselves.
        auto *w = qobject_cast<W *>(host.openForm(formName, caption));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A line of the shown slip, as the picker's transfer appends and posts it.
    void addLine(StockSlipForm *w, int sno, const QString &stcode, int qty, int upr)
    {
        const SlipKind &k = w->kind();
        ClientDataSet &d = test::entry(*w).cdstDetail;
        ASSERT_TRUE(d.isActive());
        ASSERT_TRUE(d.append());
        // Same order as lineKey, since the loop pairs them by position. Three parts come from the
        // window, so the slip must already be on screen.
        const QStringList key{company.mid, test::entry(*w).edtScode->text().trimmed(), w->dayText(),
                              test::entry(*w).edtNo->text().trimmed()};
        for (int i = 0; i < 4; ++i)
            d.fieldByName(k.lineKey[i]).setValue(key[i]);
        d.fieldByName(k.lineNo).setValue(QVariant::fromValue(Decimal(sno)));
        d.fieldByName(k.displayOrder).setValue(QVariant::fromValue(Decimal(sno)));
        d.fieldByName(k.material).setValue(stcode);
        d.fieldByName(k.costItem).setValue(u"000"_s);
        d.fieldByName(k.quantity).setValue(QVariant::fromValue(Decimal(qty)));
        d.fieldByName(k.price).setValue(QVariant::fromValue(Decimal(upr)));
        auto posted = d.post();
        ASSERT_TRUE(posted.ok()) << qPrintable(posted.error().message);
    }

    // A slip of `kind` stored by another session: its header (with further columns) and one line.
    void storedSlip(int kind, const QString &scode, const QString &date, const QString &no,
                    const QStringList &columns, const QStringList &values, const QString &stcode,
                    int qty, int upr)
    {
        const SlipKind &k = *slipKind(kind);
        QList<std::optional<QString>> head{company.mid, scode, date, no};
        QStringList marks{u"$1"_s, u"$2"_s, u"$3"_s, u"$4"_s};
        // The four key parts hold $1 to $4, so two further values become $5 and $6. Columns and
        // values must match in number and order.
        for (const QString &v : values) {
            head << v;
            marks << u"$"_s + QString::number(marks.size() + 1);
        }
        ASSERT_TRUE(company.db.exec(u"insert into %1 (%2) values (%3)"_s.arg(
                                        k.headerTable, (k.headerKey + columns).join(u", "_s),
                                        marks.join(u", "_s)),
                                    head))
            << qPrintable(company.db.error());
        // Reached only when the header went in, as a failed assertion returns from the helper.
        storedLine(kind, scode, date, no, 1, stcode, qty, upr);
    }
    // Line `sno` of a stored slip, as another session stores it.
    void storedLine(int kind, const QString &scode, const QString &date, const QString &no, int sno,
                    const QString &stcode, int qty, int upr)
    {
        const SlipKind &k = *slipKind(kind);
        // Line number and display order share $8. The amount is computed by the server: quantity 2
        // at price 500 stores 1000.
        ASSERT_TRUE(company.db.exec(
            u"insert into %1 (%2, %3, %4, %5, %6, %7, %8, %9) values ($1, $2, $3, $4, $8::integer, "
            "$8::integer, $5, '000', $6::numeric, $7::numeric, $6::numeric * $7::numeric)"_s.arg(
                k.lineTable, k.lineKey.join(u", "_s), k.lineNo, k.displayOrder, k.material,
                k.costItem, k.quantity, k.price, k.amount),
            {company.mid, scode, date, no, stcode, QString::number(qty), QString::number(upr),
             QString::number(sno)}))
            << qPrintable(company.db.error());
    }

    // The member is bound as $1, the only parameter the statement can use.
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    // Declared before the host, which is built from its context and must be destroyed first.
    Company company;
    FakeHost host{company.ctx};
};

}   // namespace korvo::test
