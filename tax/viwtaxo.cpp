// The sales invoice list and its bulk workbook for the tax office.
#include "tax/viwtaxo.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/workbookexport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Both constructors take their definition from here. Only the form name varies, so a window opened
// under another name keeps the same captions, kind and export prefix.
TaxListDef viwTaxODef(const QString &formName)
{
    TaxListDef def;
    def.formName = formName;
    def.caption = u"매출 세금계산서 조회"_s;
    def.kind = u"1"_s;
    def.customerCaption = u"건설사명(업체)"_s;
    def.masterCaption = u"건설사(업체)"_s;
    def.exportPrefix = u"매출세금계산서"_s;
    return def;
}

}   // namespace

TfrmViwTaxO::TfrmViwTaxO(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmViwTaxO(ctx, host, u"frmViwTaxO"_s, parent)
{ }

TfrmViwTaxO::TfrmViwTaxO(AppContext &ctx, FormHost &host, const QString &formName, QWidget *parent)
    : TaxListForm(ctx, host, viwTaxODef(formName), parent)
{
    adoptDataSets({{&cdsExcell, u"cdsExcell"_s}});
    agbHometax = makeNamed<QPushButton>(this, u"agbHometax"_s, u"국세청 일괄제출 Excel"_s);
    // The index is counted before the insertion, so the button lands in front of the bar's last
    // item: with five items it goes in at 4 and the old last item moves to 5.
    topBar()->insertWidget(topBar()->count() - 1, agbHometax);
    DBAdvGrid1 = makeNamed<DataGrid>(this, u"DBAdvGrid1"_s);
    DBAdvGrid1->hide();
    connect(agbHometax, &QPushButton::clicked, this, [this] { agbHometaxClick(); });
}

// One dataset, cdsExcell, serves both queries and then feeds the hidden grid that is exported.
// Each early return answers an empty path.
QString TfrmViwTaxO::agbHometaxClick()
{
    if (!period()->complete())
        return {};
    // The same name goes into the question, the closing message and the file name, so the three
    // agree.
    const QString name = hometaxName(period()->fromText(), period()->toText());
    if (fMsgBox(hometaxQuestion(name), u"Excel저장"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return {};
    const SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                           {u"p_from"_s, period()->from8()},
                           {u"p_to"_s, period()->to8()}};
    // Invoices without a line are no row of the file: the user is told which.
    if (!loadList(cdsExcell, u"dstpFind5"_s, hometaxLinelessSql(), values))
        return {};
    // The numbers must be collected now, because the next loadList reuses cdsExcell for the rows
    // of the workbook.
    QStringList lineless;
    for (cdsExcell.first(); !cdsExcell.eof(); cdsExcell.next())
        lineless << cdsExcell.fieldByName(u"hdate"_s).asString()
                        + cdsExcell.fieldByName(u"hno"_s).asString();
    if (!loadList(cdsExcell, u"dstpFind5"_s, hometaxSql(), values))
        return {};

    // The invoices counted and those whose lines do not all fit the four items.
    int invoices = 0;
    QStringList cut;
    for (cdsExcell.first(); !cdsExcell.eof(); cdsExcell.next()) {
        // Rows with another hkind stay in the dataset and go out unchanged, but they are not
        // counted, so they cannot tip the choice of layout.
        if (cdsExcell.fieldByName(u"hkind"_s).asInteger() != 1)
            continue;
        ++invoices;
        // The items in whole won add up to the invoice's supply amount and tax.
        auto field = [this](const QString &name) { return cdsExcell.fieldByName(name); };
        const HometaxItems items =
            hometaxItems(field(u"tmkumk"_s).asString(), field(u"tmvat"_s).asString(),
                         field(u"hsupplies"_s).asString(), field(u"htaxes"_s).asString(),
                         field(u"hkinds"_s).asString(), field(u"hnumbers"_s).asString());
        cdsExcell.edit();
        // The fields are numbered from 1: i = 0 fills tdkumk1 and tdvat1.
        for (int i = 0; i < kHometaxItems; ++i) {
            const QString n = QString::number(i + 1);
            field(u"tdkumk"_s + n).setValue(items.supplies[i]);
            field(u"tdvat"_s + n).setValue(items.taxes[i]);
        }
        field(u"t7"_s).setValue(items.t7);
        field(u"t8"_s).setValue(items.t8);
        // One row that cannot be posted stops the whole export: the edit is dropped, the reason
        // shown and no workbook written.
        if (const auto posted = cdsExcell.post(); !posted) {
            cdsExcell.cancel();
            fMsgBox(posted.error().message, u"Excel저장"_s, MB_OK | MB_ICONWARNING);
            cdsExcell.close();
            return {};
        }
        // An invoice with five lines is still exported with its first four items, and its date and
        // number are kept for the closing message; one with four lines is not listed.
        if (cdsExcell.fieldByName(u"hlines"_s).asInteger() > kHometaxItems)
            cut << cdsExcell.fieldByName(u"hdate"_s).asString()
                       + cdsExcell.fieldByName(u"hno"_s).asString();
    }
    cdsExcell.first();
    // The layout depends on the full count, so it is chosen after the loop. Columns and text
    // columns must use the same value, or the text formatting would hit the wrong columns.
    const int layout = hometaxLayout(invoices);
    QList<GridColumn> columns;
    for (const QString &c : hometaxColumns(layout))
        columns << GridColumn(c, c, 60);
    setupListGrid(DBAdvGrid1, columns, &cdsExcell);

    WorkbookOptions options;
    options.xls = true;
    options.header = false;
    options.textColumns = hometaxTextColumns(layout);
    // The message is put together before the export because it is handed over in the options.
    QString done = excelExportPath(name, true) + u"\r\r저장하였습니다."_s;
    if (!cut.isEmpty())
        done += u"\r\r품목이 4개를 넘는 세금계산서는 1~4번째 품목만 저장되었습니다: "_s
                + hometaxInvoiceList(cut);
    if (!lineless.isEmpty())
        done += u"\r\r품목이 없는 세금계산서 "_s + QString::number(lineless.size())
                + u"건은 저장되지 않았습니다: "_s + hometaxInvoiceList(lineless);
    options.doneMessage = done;
    // The grid reads its rows from cdsExcell, so the dataset is closed only after the export.
    const QString path = exportGridToExcel(DBAdvGrid1, name + u".xls"_s, options);
    cdsExcell.close();
    return path;
}

}   // namespace korvo
