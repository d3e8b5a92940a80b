/*
 * Builds a CodeForm on hcodeTable() and exposes its rows as cdstHcode.
 */
#include "master/inphcode.h"

namespace korvo {

TfrmInpHcode::TfrmInpHcode(AppContext &ctx, FormHost &host, QWidget *parent)
    : CodeForm(hcodeTable(), ctx, host, parent)
    , cdstHcode(rows())
{ }

}   // namespace korvo
