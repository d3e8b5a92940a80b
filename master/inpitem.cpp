/*
 * Builds a CodeForm on itemTable() and exposes its rows as cdstItem.
 */
#include "master/inpitem.h"

namespace korvo {

TfrmInpItem::TfrmInpItem(AppContext &ctx, FormHost &host, QWidget *parent)
    : CodeForm(itemTable(), ctx, host, parent)
    , cdstItem(rows())
{ }

}   // namespace korvo
