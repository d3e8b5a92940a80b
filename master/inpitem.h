#pragma once

#include "master/codeform.h"

namespace korvo {

class ClientDataSet;

// The member's material categories ("자재구분"), carried by its materials and slip lines. The
// category "000" is kept.
class TfrmInpItem final : public CodeForm
{
    Q_OBJECT
public:
    TfrmInpItem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet &cdstItem;
};

}   // namespace korvo
