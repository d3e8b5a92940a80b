// The sales windows that menu entries and other windows open by form name.
#include "sales/forms.h"

#include "app/formregistry.h"
#include "platform/os/softassert.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/inpsup.h"
#include "sales/inpsupchk.h"
#include "sales/viwitem.h"
#include "sales/viwpreview.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerSalesForms(FormRegistry &forms)
{
    forms.add(u"frmInpSup"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpSup(ctx, host, parent);
        w->FormCreate();
        return w;
    });
    // The send dialogs read the statement window that opens them (their parent).
    forms.add(u"frmInpSupChk"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) -> QWidget * {
        auto *statement = qobject_cast<TfrmInpSup *>(parent);
        KORVO_ASSERT(statement, return nullptr);
        return TfrmInpSupChk::create<TfrmInpSupChk>(ctx, host, *statement, parent);
    });
    forms.add(u"frmInpSupChkRe"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) -> QWidget * {
        auto *statement = qobject_cast<TfrmInpSup *>(parent);
        KORVO_ASSERT(statement, return nullptr);
        return TfrmInpSupChk::create<TfrmInpSupChkRe>(ctx, host, *statement, parent);
    });
    forms.add(u"frmInpEst"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpEst(ctx, host, parent);
        w->FormCreate();
        return w;
    });
    forms.add(u"frmInpEstChk"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) -> QWidget * {
        auto *estimate = qobject_cast<TfrmInpEst *>(parent);
        KORVO_ASSERT(estimate, return nullptr);
        auto *d = new TfrmInpEstChk(ctx, host, *estimate, parent);
        (void)d->FormCreate();   // one that cannot be used closes as soon as it runs
        return d;
    });
    forms.add(u"frmviwpreview"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwpreview(ctx, host, parent);
    });
    forms.add(u"frmViwItem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwItem(ctx, host, parent);
    });
}

} // namespace korvo
