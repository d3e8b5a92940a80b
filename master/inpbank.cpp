/*
 * Runs the shared code form on the table bankTable() describes.
 */
#include "master/inpbank.h"

namespace korvo {

TfrmInpBank::TfrmInpBank(AppContext &ctx, FormHost &host, QWidget *parent)
    : CodeForm(bankTable(), ctx, host, parent)
    , cdsBank(rows())
{ }

}   // namespace korvo
