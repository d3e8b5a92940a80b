// The standard header's handlers: the warehouse and customer code boxes, their lookups and the
// standard buttons, as defaults a window overrides where its header really differs.
#include "app/kit/entryform.h"

#include "app/core/appcontext.h"
#include "app/lookups/lookups.h"
#include "platform/os/softassert.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The name of `code` in `list` (positioned there), or nothing for an unknown code.
std::optional<QString> nameInList(ClientDataSet *list, const QString &codeField,
                                  const QString &nameField, const QString &code)
{
    // Surrounding blanks don't count: " A01 " is looked up as "A01", and a code of blanks alone
    // ends as an unknown code without a search.
    const QString key = code.trimmed();
    // The tests run left to right, so a missing or closed list is never searched. A successful
    // locate moves the list's current row, and the name is read from that row.
    if (!list || key.isEmpty() || !list->isActive() || !list->locate(codeField, {key}))
        return std::nullopt;
    return list->fieldByName(nameField).asString();
}

// There are three outcomes. A failed lookup is shown here and returned, so callers need not show
// it again; a lookup that ends without a row leaves both boxes as they were; a chosen row fills
// both.
LookupPick pickIntoBoxes(AppContext &ctx, FormHost &host, const HlpOneArgs &args, QLineEdit *code,
                         const QString &codeField, QLineEdit *name, const QString &nameField)
{
    LookupPick picked = fHlpOne(ctx, host, args);
    if (!picked) {
        showError(picked.error().message);
        return picked;
    }
    if (const auto &row = picked.value()) {
        // The name first: the code's change handler may follow it with the window's list.
        name->setText(row->value(nameField));
        // QLineEdit emits textChanged for setText too, but only when the text differs. Picking the
        // code already in the box therefore refreshes the name without running the change handler.
        code->setText(row->value(codeField));
    }
    return picked;
}

}   // namespace

// Call this once the boxes and buttons exist, and only once: a control that is still null gets no
// handler, and a second call would run each handler twice.
void EntryForm::connectStandardHeader()
{
    if (edtScode) {
        connect(edtScode, &QLineEdit::textChanged, this,
                [this](const QString &text) { edtScodeChange(text); });
        connect(edtScode, &QLineEdit::editingFinished, this, [this] { edtScodeExit(); });
    }
    if (edtCustCode) {
        connect(edtCustCode, &QLineEdit::textChanged, this,
                [this](const QString &text) { edtCustCodeChange(text); });
        connect(edtCustCode, &QLineEdit::editingFinished, this, [this] { edtCustCodeExit(); });
    }
    if (btnScodeHelp)
        connect(btnScodeHelp, &QPushButton::clicked, this, [this] { scodeLookup(); });
    if (btnCustHelp)
        connect(btnCustHelp, &QPushButton::clicked, this, [this] { custLookup(); });
    if (btnSetconHelp)
        connect(btnSetconHelp, &QPushButton::clicked, this,
                [this] { termsHelpClick(Terms::Payment); });
    if (btnDeliconHelp)
        connect(btnDeliconHelp, &QPushButton::clicked, this,
                [this] { termsHelpClick(Terms::Delivery); });
    if (btnMastInsert)
        connect(btnMastInsert, &QPushButton::clicked, this, [this] { btnMastInsertClick(); });
    if (btnTnsItem)
        connect(btnTnsItem, &QPushButton::clicked, this, [this] { btnTnsItemClick(); });
    if (btnDelete)
        connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
}

// An unknown code empties the name box, and edtScodeExit relies on that empty name to tell that
// the code still needs a lookup.
bool EntryForm::showWarehouseName(const QString &code)
{
    const auto name = nameInList(warehouseList(), u"scode"_s, u"sname"_s, code);
    edtSname->setText(name.value_or(QString()));
    return name.has_value();
}

bool EntryForm::showCustomerName(const QString &code)
{
    const auto name = nameInList(customerList(), u"ccode"_s, u"cname"_s, code);
    edtCustName->setText(name.value_or(QString()));
    return name.has_value();
}

// The lookup opens only for a code without a name: "A01" with an empty name box opens it, while an
// empty code box or a name already shown does not.
void EntryForm::edtScodeExit()
{
    if (!edtScode->text().trimmed().isEmpty() && edtSname->text().isEmpty())
        scodeLookup();
}

void EntryForm::edtCustCodeExit()
{
    if (!edtCustCode->text().trimmed().isEmpty() && edtCustName->text().isEmpty())
        custLookup();
}

void EntryForm::scodeLookup()
{
    (void)pickWarehouse(lookupArgs(Lookup::Warehouse, m_ctx.signIn));
}

void EntryForm::custLookup()
{
    (void)pickCustomer(lookupArgs(Lookup::Customer, m_ctx.signIn));
}

void EntryForm::termsHelpClick(Terms terms)
{
    if (!customerChosen())
        return;
    // The lookup runs first, and focus moves on to the delivery terms button only after a
    // successful pick of payment terms.
    if (pickTerms(terms) && terms == Terms::Payment && btnDeliconHelp)
        btnDeliconHelp->setFocus();
}

LookupPick EntryForm::pickWarehouse(const HlpOneArgs &args)
{
    return pickIntoBoxes(m_ctx, m_host, args, edtScode, u"scode"_s, edtSname, u"sname"_s);
}

LookupPick EntryForm::pickCustomer(const HlpOneArgs &args)
{
    return pickIntoBoxes(m_ctx, m_host, args, edtCustCode, u"ccode"_s, edtCustName, u"cname"_s);
}

// A window that shows these buttons overrides their actions; reaching the base is a slip of
// the window's code, logged, and nothing happens.
void EntryForm::btnTnsItemClick()
{
    softAssertFailed("btnTnsItemClick is the window's own", __FILE__, __LINE__);
}

void EntryForm::btnDeleteClick()
{
    softAssertFailed("btnDeleteClick is the window's own", __FILE__, __LINE__);
}

// An open header list is not enough: after closeShownDocument the lines are closed, so this shows
// the message and returns false. Nothing is deleted here; the caller acts on the answer.
bool EntryForm::deleteChosen()
{
    if (cdstMast.isActive() && cdstDetail.isActive() && dayHasSlips())
        return true;
    showMessage(u"삭제할 전표가 선택되지 않았습니다"_s);
    return false;
}

}   // namespace korvo
