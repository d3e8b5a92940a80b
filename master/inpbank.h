#pragma once

#include "master/codeform.h"

namespace korvo {

class ClientDataSet;

// The member's banks ("은행관리"), chosen for its customers' accounts.
class TfrmInpBank final : public CodeForm
{
    Q_OBJECT
public:
    TfrmInpBank(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet &cdsBank;
};

}   // namespace korvo
