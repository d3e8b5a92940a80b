// The icon of each ribbon button, one per kind of action.
#include "app/frame/frmmain_menu.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Views of totals and movements rather than lists of documents.
bool isStatusView(const QString &formClass)
{
    // Whole names are compared, case included, so a new totals view must be added here or it gets
    // the search icon.
    static const QStringList classes = {u"TfrmViwSlipT"_s,   u"TfrmViwSlipT1"_s,
                                        u"TfrmViwSlip1"_s,   u"TfrmViwSlip2"_s,
                                        u"TfrmViwItemIO"_s,  u"TfrmViwItemIO2"_s,
                                        u"TfrmViwItemYIO"_s, u"TfrmViwTot"_s,
                                        u"TfrmViwYIO"_s};
    return classes.contains(formClass);
}

// The first match wins, so the order of the tests matters: TfrmInpCash keeps the calculator even
// on page 0, because its class is tested before the page.
QString openFormIcon(const MenuItemDef &item)
{
    const QString &c = item.formClass;
    if (c == u"TfrmRptOpt"_s)
        return u"document-print"_s;
    if (c == u"Tfrmhalvnotice"_s)
        return u"mail-send-receive"_s;
    if (c == u"TfrmViwNote"_s || c == u"TfrmViwSche"_s)
        return u"x-office-calendar"_s;
    if (c == u"TfrmInpCash"_s || c == u"TfrmInpCashItem"_s)
        return u"accessories-calculator"_s;
    // Must stay ahead of the prefix test: each listed class also starts with TfrmViw and would
    // otherwise end up as a search.
    if (isStatusView(c))
        return u"x-office-spreadsheet"_s;
    if (c.startsWith(u"TfrmViw"_s))
        return u"system-search"_s;
    // Master data and the business cards are kept, documents are written.
    if (item.page == 0 || c == u"TfrmInpGroup"_s || c == u"TfrmInpBusiCard"_s)
        return u"x-office-address-book"_s;
    // What remains is any other class off page 0, including items left at the default page -1.
    return u"document-new"_s;
}

}   // namespace

// Only the two opening actions look at the form class; the others have one fixed icon each.
QString ribbonIconName(const MenuItemDef &item)
{
    switch (item.action) {
    case MenuAction::OpenForm:
        return openFormIcon(item);
    case MenuAction::OpenDirect:
        if (item.formClass == u"TfrmInpPuser"_s)
            return u"system-users"_s;
        if (item.formClass == u"TfrmInpMoption"_s)
            return u"preferences-system"_s;
        return u"x-office-address-book"_s;
    case MenuAction::Close:
        return u"system-log-out"_s;
    case MenuAction::NoticeStop:
        return u"process-stop"_s;
    case MenuAction::NoticeSee:
        return u"view-refresh"_s;
    case MenuAction::NoticeView:
        return u"internet-news-reader"_s;
    case MenuAction::HomePage:
        return u"internet-web-browser"_s;
    case MenuAction::Manual:
        return u"help-browser"_s;
    case MenuAction::None:
        return u"text-html"_s;
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above. Without a
    // default label, compilers can warn when a new action has no case.
    return u"document-new"_s;
}

}   // namespace korvo
