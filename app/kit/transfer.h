#pragma once

#include "platform/data/clientdataset.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace korvo {

class AppContext;
class ClientDataSet;
class FormHost;
struct SlipKind;

// What an entry window hands to the material picker (pViwItem) and the picker hands on to the
// transfer: the target slip and the target's line fields. Field names that are empty are left
// alone by the transfer.
struct ViwItemArgs
{
    QString primaryIndex;    // the full line key, ";"-separated (kept for the picker)
    QString keyFields;       // the line table's header-key fields, in key order
    QString rangeFields;     // the header key plus material and cost item
    QStringList keyValues;   // the header-key values, in the order of keyFields
    QString warehouse;       // the slip's warehouse code
    QString customer;        // the slip's customer code; empty for none
    int initialOrder = 0;    // display order of the line the user started on
    QString seqField, itemField, qtyField, uprField, kumkField, icodeField, snoField;
    QString searchText;
    // A material name from the entry window's line: the picker opens listing only the materials
    // whose name holds it (and offers "재조회"); empty lists them all.
    QString nameSearch;
    int priceColumn = -1;             // price column the picker shows first (0..7); -1 the first
    QPointer<ClientDataSet> target;   // the entry window's cdstDetail
};

// The arguments for a slip of that kind: its line key and line fields, the target lines (the
// entry window's cdstDetail, whose current line gives the first display order) and the values
// of the key fields in key order (kinds without a warehouse leave it out).
ViwItemArgs viwItemArgs(const SlipKind &kind, const QStringList &keyValues, ClientDataSet &lines);

// The price column the picker shows first for customer `ccode`: the customer's own (its uprchk
// in `customers`, the entry window's customer list), else `defaultColumn`.
int customerPriceColumn(ClientDataSet &customers, const QString &ccode, int defaultColumn);

// The material picker window ("frmViwItem") takes its arguments through this interface.
class ItemPicker
{
public:
    virtual ~ItemPicker() = default;
    virtual void setTransferArgs(const ViwItemArgs &args) = 0;
    // Whether the picker shows customer prices (new member materials are made for its rows).
    virtual bool showsCustomerPrices() const = 0;
};

// Opens the material picker for the entry window's lines. Nothing happens while one is open;
// a program without the picker says so.
void pViwItem(AppContext &ctx, FormHost &host, const ViwItemArgs &args);

// The transfer of a pick list (rows in the layout of tm_sel_stitem) into a target slip. It
// knows nothing of the entry window: the slip kind comes from the key fields, the lines go
// into args.target and the entry window applies each posted line itself.
class MaterialTransfer
{
public:
    MaterialTransfer(AppContext &ctx, FormHost &host, const ViwItemArgs &args);

    // Tests that the target slip exists and is open; a missing slip is asked for and created
    // through the open entry window's insert action; then the lines move (pItemTrans).
    // Answers whether lines were written.
    bool pSlipTrans(ClientDataSet &pickList, bool customerPrices);
    // Moves the pick list into the target. For estimates a material already on the slip asks
    // Yes (replace), No (append) or Cancel (skip that row).
    bool pItemTrans(ClientDataSet &pickList, const QString &lineTable, bool customerPrices);
    // One new target line from the current pick row; its line number is drawn from the server.
    bool pItemAppend(ClientDataSet &pickRow);
    // The target's current line takes the pick row's quantity, price and amount.
    bool pItemReplace(ClientDataSet &pickRow);
    // Gives the pick row a member material of the same name, size and unit (made when missing,
    // with a code drawn on the server). False after "쿼리 실패": the row is then skipped.
    bool pMeitemEnsure(ClientDataSet &pickRow);

    // The resolved key of the target slip (member, warehouse, date, number).
    QString headerTable() const { return m_headerTable; }
    QString number() const { return m_number; }

private:
    AppContext &m_ctx;
    FormHost &m_host;
    ViwItemArgs m_args;
    QString m_headerTable, m_lineTable;
    QString m_member, m_scode, m_date, m_number;
};

}   // namespace korvo
