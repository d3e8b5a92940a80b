/*
 * Builds a minimal working entry window over a company's database, with the company, host and row
 * helpers needed to drive it. A fixture creates the company and data module, registers a window
 * factory per kind with the host, and then opens windows by form name. Each window takes its
 * tables, column names and key layout from its slip kind, so one class serves both estimates and
 * statements. The base form's header and detail datasets are the shared state: the SQL overrides
 * define their rows, the grid shows the detail, and the insert action adds to the header.
 */
#pragma once

// Small entry windows on the kit, over the statement and estimate tables, for the kit's tests:
// just the boxes the kit reads, the line grid and an insert action that asks as a window does.
#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/entryform.h"
#include "app/kit/entryheader.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace korvo::test {

using namespace Qt::StringLiterals;

class TestEntryForm final : public EntryForm
{
public:
    // The kind is looked up and dereferenced without a check, so it must be a code that slipKind()
    // knows.
    TestEntryForm(AppContext &ctx, FormHost &host, int kind, QWidget *parent = nullptr)
        : EntryForm(ctx, host, *slipKind(kind), FormSpec::window(slipKind(kind)->formName), parent)
    {
        auto *layout = new QVBoxLayout(this);
        // This has to come before the layout calls, which add header boxes and date fields that
        // the constructor does not create itself.
        EntryHeaderBuilder(*this, this).warehouse().customer().number().manager();
        edtKumk = makeNamed<QLineEdit>(this, u"edtKumk"_s);
        edtVat = makeNamed<QLineEdit>(this, u"edtVat"_s);
        edtTkumk = makeNamed<QLineEdit>(this, u"edtTkumk"_s);
        for (QLineEdit *box :
             {edtScode, edtSname, edtCustCode, edtNo, edtMan, edtKumk, edtVat, edtTkumk})
            layout->addWidget(box);
        layout->addWidget(spedYY);
        layout->addWidget(spedMM);
        layout->addWidget(spedDD);
        dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
        layout->addWidget(dgrdExcute);
        const QString d = this->kind().letter + u"d"_s;
        // Column names are built from the kind's letter: with the letter s the first sum reads
        // sdkumk. Lines of 10000 and 100 give an amount of 10100, tax of 1010 and a total of
        // 11110. No rounding is applied in these expressions.
        cdstDetail.addAggregate(u"acalkumk"_s, u"sum(%1kumk)"_s.arg(d));
        cdstDetail.addAggregate(u"acalvat"_s, u"sum(%1kumk * 0.1)"_s.arg(d));
        cdstDetail.addAggregate(u"acaltkumk"_s, u"sum(%1kumk + (%1kumk * 0.1))"_s.arg(d));
        cdstDetail.setAggregatesActive(true);
        dgrdExcute->setDataSet(&cdstDetail);
    }

    // Looks the box up by object name and gives null when there is no such child; the callers here
    // use the result unchecked.
    QLineEdit *box(const QString &name) const { return findChild<QLineEdit *>(name); }
    using EntryForm::deleteDocument;
    using EntryForm::documentPrintable;
    using EntryForm::documentSendable;

    // The checks run from closed day to missing warehouse to the user's answer, and each refusal
    // returns before a header is appended.
    InsertResult btnMastInsertClick() override
    {
        const QString scode = box(u"edtScode"_s)->text().trimmed();
        const QString date = dayText();
        if (!context().dmBase1()->fSlipOpen(date)) {
            showMessage(u"마감일 이전에는 전표의 추가가 불가합니다."_s);
            return {};
        }
        // Kinds without a warehouse in their key pass with an empty code.
        if (kind().hasWarehouseKey() && scode.isEmpty()) {
            showMessage(u"새로운 전표추가에는 창고코드가 필요합니다."_s);
            return {};
        }
        // The number in the question is only a forecast; the one stored is handed to the fill
        // callback below. Any answer but Yes cancels.
        if (fMsgBox(expectedNumber(scode) + u"번 전표를 추가합니다"_s,
                    u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO)
            != IDYES)
            return {};
        const SlipKind &k = kind();
        const QString customer = box(u"edtCustCode"_s)->text().trimmed();
        // The callback fills the new header record with the number drawn for it. An empty result
        // means no document was added, and the number box is then left alone.
        const std::optional<QString> number =
            appendHeader(scode, date, [&](ClientDataSet &mast, const QString &drawn) {
                mast.fieldByName(k.headerKey[0]).setValue(context().signIn.gsMemberId);
                // Key slot 1 is the warehouse, so it is written only for kinds that have one; date
                // and number go through their own accessors.
                if (k.hasWarehouseKey())
                    mast.fieldByName(k.headerKey[1]).setValue(scode);
                mast.fieldByName(k.dateColumn()).setValue(date);
                mast.fieldByName(k.numberColumn()).setValue(drawn);
                mast.fieldByName(k.letter + u"mccode"_s).setValue(customer);
                mast.fieldByName(k.state).setValue(u"3"_s);
                // Kind 8 is left out even if it names such a column. The filler is the same one
                // statement() writes.
                if (!k.subContract.isEmpty() && k.code != 8)
                    mast.fieldByName(k.subContract).setValue(u"##########"_s);
            });
        if (!number)
            return {};
        box(u"edtNo"_s)->setText(*number);
        return {true, *number};
    }

    using EntryForm::dgrdExcute;
    // Counts calls of showHeader(), so a test can tell whether the header was displayed again.
    int headerShown = 0;
    // Set by a test to choose what hasHistory() answers.
    bool history = false;

protected:
    QString mastSql() const override
    {
        if (kind().code == 8)
            return u"select * from estmast where member_mid = :p_mid and emdate = :p_yyyymmdd"
                   " order by emno"_s;
        // Reads one day's statements for the member, ordered by warehouse and then number. The
        // inner join supplies the warehouse name, and also drops a statement whose warehouse has
        // no site row.
        return u"select s.*, t.sname from supmast s join site t on t.member_mid ="
               " s.site_member_mid and t.scode = s.site_scode where s.site_member_mid = :p_mid"
               " and s.smdate = :p_yyyymmdd order by s.site_scode, s.smno"_s;
    }
    // The date parameter is p_syyyymmdd here but p_yyyymmdd in mastSql(), and p_scode occurs only
    // in the statement query. Lines without a matching meitem row are not returned, because the
    // join is an inner one.
    QString detailSql() const override
    {
        if (kind().code == 8)
            return u"select d.*, m.stname from estdetail d join meitem m on m.member_mid ="
                   " d.estmast_member_mid and m.stitem_stcode = d.stitem_stcode"
                   " where d.estmast_member_mid = :p_mid and d.estmast_emdate = :p_syyyymmdd"
                   " and d.estmast_emno = :p_no order by d.edsno"_s;
        return u"select d.*, m.stname from supdetail d join meitem m on m.member_mid ="
               " d.supmast_site_member_mid and m.stitem_stcode = d.stitem_stcode"
               " where d.supmast_site_member_mid = :p_mid and d.supmast_site_scode = :p_scode"
               " and d.supmast_smdate = :p_syyyymmdd and d.supmast_smno = :p_no"
               " order by d.sdsno"_s;
    }
    void showHeader() override
    {
        ++headerShown;
        // With no current document the number box is cleared, but the warehouse box keeps its
        // text, which btnMastInsertClick() reads for the next document.
        const bool any = cdstMast.isActive() && !cdstMast.isEmpty();
        const SlipKind &k = kind();
        box(u"edtNo"_s)
            ->setText(any ? cdstMast.fieldByName(k.numberColumn()).asString() : QString());
        if (any && k.hasWarehouseKey())
            box(u"edtScode"_s)->setText(cdstMast.fieldByName(k.headerKey[1]).asString());
    }
    bool hasHistory() override { return history; }
    // Only the grid follows the lock; the header boxes stay as they are.
    void applyLock(const SlipLock &lock) override { dgrdExcute->setReadOnly(!lock.gridEditable); }
};

// Registers the two test windows under the kinds' form names.
inline void registerTestEntryForms(FormRegistry &forms)
{
    // Kind 8 takes the estimate branch of the SQL overrides and 12 the statement branch. The
    // factory captures the kind by value because it runs after this loop has ended.
    for (int kind : {8, 12}) {
        forms.add(slipKind(kind)->formName, [kind](AppContext &ctx, FormHost &host, QWidget *p) {
            return new TestEntryForm(ctx, host, kind, p);
        });
    }
}

// A company with its data module and a fake host showing the two test windows.
struct EntryFixture
{
    // Must stay declared before the host, which is built from its context and is destroyed first.
    Company company;
    FakeHost host{company.ctx};

    EntryFixture()
    {
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerTestEntryForms(host.forms());
        host.show();
    }

    TestEntryForm *open(int kind)
    {
        // Gives null if the host returns no window or one of another class, so callers should
        // check it. Only kinds 8 and 12 are registered by this fixture.
        return dynamic_cast<TestEntryForm *>(host.openForm(slipKind(kind)->formName, u"시험"_s));
    }

    // A statement row with lines (material code, quantity, price) on the company's server.
    void statement(const QString &scode, const QString &date, const QString &no,
                   const QList<std::tuple<QString, int, int>> &lines, const QString &state = u"3"_s)
    {
        auto &db = company.db;
        // A failed assertion returns from this helper only; the calling test continues unless it
        // checks for fatal failures.
        ASSERT_TRUE(
            db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode,"
                    " smchk, smsucode) values ($1, $2, $3, $4, 'C001', $5, '##########')"_s,
                    {company.mid, scode, date, no, state}))
            << db.error().toStdString();
        int sno = 0;
        for (const auto &[code, qty, upr] : lines) {
            ++sno;
            // Lines are numbered from 1 in list order, and the same number fills both sdsno and
            // sdseq. The amount is computed in SQL, so quantity 3 at price 200 stores 600. The
            // header's totals are not written.
            ASSERT_TRUE(db.exec(
                u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
                " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
                " values ($1, $2, $3, $4, $5::numeric, $5::numeric, $6, '000', $7::numeric,"
                " $8::numeric, $7::numeric * $8::numeric)"_s,
                {company.mid, scode, date, no, QString::number(sno), code, QString::number(qty),
                 QString::number(upr)}))
                << db.error().toStdString();
        }
    }

    QString value(const QString &sql, const QList<std::optional<QString>> &params = {})
    {
        // The company's member id is always $1, so the caller's own parameters start at $2 in the
        // SQL.
        QList<std::optional<QString>> all = {company.mid};
        all.append(params);
        return company.db.value(sql, all);
    }
};

}   // namespace korvo::test
