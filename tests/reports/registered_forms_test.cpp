// Every print form the program reaches by name is registered once each folder has registered
// its windows, as the program starts: the form of every report-catalogue row on the member
// server ("Tfrm" + its source code), every code a window hands the report runner, and the
// print windows the entry windows and the note list open by name.
#include "aids/forms.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun_form.h"
#include "exchange/forms.h"
#include "master/forms.h"
#include "purchase/forms.h"
#include "reports/forms.h"
#include "sales/forms.h"
#include "stock/forms.h"
#include "tax/forms.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class RegisteredForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerMasterForms(forms);
        registerSalesForms(forms);
        registerPurchaseForms(forms);
        registerStockForms(forms);
        registerExchangeForms(forms);
        registerTaxForms(forms);
        registerReportForms(forms);
        registerAidsForms(forms);
    }
    static bool printForm(const QString &code)
    {
        return PrintFormRegistry::instance().contains(u"Tfrm"_s + code);
    }
    FormRegistry forms;
};

TEST_F(RegisteredForms, EveryCatalogueRowHasItsPrintForm)
{
    test::PgSession db(test::net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QList<QStringList> rows =
        db.query(u"select ricode, risource from rptinfos order by ricode"_s);
    ASSERT_FALSE(rows.isEmpty());
    for (const QStringList &row : rows)
        EXPECT_TRUE(printForm(row.value(1))) << qPrintable(row.join(u' '));
}

TEST_F(RegisteredForms, EveryCodeACallerRunsOrOpensIsRegistered)
{
    // The codes the windows hand the report runner, with the window that runs each.
    const struct
    {
        const char *caller;
        QString code;
    } runs[] = {
        {"statement window, 거래A4 / 거래½", u"Q201000"_s},
        {"statement window, 거래½", u"Q201010"_s},
        {"sales invoice window, 거래A4", u"Q201002"_s},
        {"sales invoice window, 거래½", u"Q201012"_s},
        {"former sales invoice window, 거래A4", u"Q201002Old"_s},
        {"former sales invoice window, 거래½", u"Q201012Old"_s},
        {"estimate window", u"Q202000"_s},
        {"quotation requests, comparison", u"Q203000"_s},
        {"order window", u"Q301000"_s},
        {"quotation requests, print", u"Q302000"_s},
        {"received requests, one line", u"Q302001"_s},
        {"received requests, two lines", u"Q302002"_s},
        {"received orders, order", u"Q307002"_s},
        {"slip windows, 전표", u"Q307003"_s},
        {"received orders, slip", u"Q307005"_s},
        {"report centre, one invoice", u"Q501000"_s},
        {"invoice windows, 세금계산서", u"Q501001"_s},
        {"report centre, invoice range", u"Q501002"_s},
        {"cash book", u"Qcash"_s},
        {"schedule", u"QSche"_s},
        {"sales/purchase calendar", u"QTotIO"_s},
    };
    for (const auto &r : runs)
        EXPECT_TRUE(printForm(r.code)) << r.caller << ": " << qPrintable(r.code);

    // The print windows opened by name.
    for (const QString &window : {u"frmQ307003"_s, u"frmQnote"_s})
        EXPECT_TRUE(forms.contains(window)) << qPrintable(window);
}

}   // namespace
}   // namespace korvo
