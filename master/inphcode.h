#pragma once

#include "master/codeform.h"

namespace korvo {

class ClientDataSet;

// The member's storage locations ("위치코드"), named by the opening stock of its materials.
class TfrmInpHcode final : public CodeForm
{
    Q_OBJECT
public:
    TfrmInpHcode(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet &cdstHcode;
};

}   // namespace korvo
