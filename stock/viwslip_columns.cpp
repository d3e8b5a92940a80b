/*
 * Describes the master pane of warehouses and their documents, and turns a row of a slip list into
 * the document that a drill-down opens. Both parts rest on the same field aliases (mdate, mno,
 * mccode, cname), which a list's query has to supply.
 */
#include "stock/viwslip_columns.h"

#include "platform/data/clientdataset.h"

using namespace Qt::StringLiterals;

namespace korvo {

MasterPaneSpec warehouseSlipPane()
{
    MasterPaneSpec pane;
    pane.masterColumns = {GridColumn(u"sname"_s, u"창고명"_s, 140)};
    pane.nameField = u"sname"_s;
    pane.order = {{u"rb3"_s, u"일자순(거래처명)"_s, u"mdate;mno;cname;mccode"_s,
                   u"mdate, mno, c.cname, mccode"_s},
                  {u"rb1"_s, u"거래처명칭순"_s, u"cname;mccode;mdate;mno"_s,
                   u"c.cname, mccode, mdate, mno"_s},
                  {u"rb2"_s, u"거래처코드순"_s, u"mccode;cname;mdate;mno"_s,
                   u"mccode, c.cname, mdate, mno"_s}};
    // A zero-based index into the order list above, so 1 checks rb1, the order by customer name.
    pane.checked = 1;
    pane.slipColumns = QList<GridColumn>{GridColumn(u"cname"_s, u"거래처명"_s, 140),
                                         GridColumn(u"mccode"_s, u"코드"_s, 40),
                                         slipListDateColumn(), GridColumn(u"mno"_s, u"번호"_s, 40)}
                       + slipListAmountColumns();
    return pane;
}

DrillDoc slipRowDoc(ClientDataSet &row, const QString &warehouseField, bool customerSite)
{
    auto text = [&row](const QString &field) { return row.fieldByName(field).asString(); };
    DrillDoc doc;
    doc.warehouse = text(warehouseField);
    doc.customer = text(u"mccode"_s);
    doc.date8 = text(u"mdate"_s).trimmed();
    doc.number = text(u"mno"_s).trimmed();
    // Only for lists that select cname and msccode; callers whose rows lack them leave the flag
    // off and fill in these values themselves.
    if (customerSite) {
        doc.customerName = text(u"cname"_s);
        doc.site = text(u"msccode"_s);
    }
    return doc;
}

}   // namespace korvo
