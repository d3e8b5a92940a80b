// The online addition of a member company of the network as a customer: the two member lists
// of the central database, the checks of "추가" and the copy of the company record.
#include "master/inpcust.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/hlponeb.h"
#include "master/inpcust_rules.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Member ids of the network operator's own accounts, which are nobody's trading partner.
const QStringList &operatorMemberIds()
{
    // btnMemberListClick joins these ids with commas for its query, so no id may contain a comma.
    static const QStringList ids{u"ADMIN"_s, u"ZERIM"_s, u"TEST"_s};
    return ids;
}

}   // namespace

void TfrmInpCust::btnOnlineClick()
{
    // An edit in progress is posted first, and the panel stays closed if that fails. The panels
    // disabled here are enabled again by bbtnInsertCloseClick.
    if (m_viewOnly || !postPending())
        return;
    setPanelsEnabled(false);
    pnlInsert->show();
    edtCcode->setFocus();
}

void TfrmInpCust::btnMemberListClick(const QString &memberKind)
{
    HlpOneArgs args;
    args.sql = u"select e.ename, e.eno, m.mchk from enter e, member m "
               u"where e.member_mid = m.mid and m.mchk = :mchk "
               u"and not (m.mid = any (string_to_array(:excluded, ','))) "_s;
    // The values follow the order of the markers :mchk and :excluded. The operator ids travel as
    // one text, "ADMIN,ZERIM,TEST", which string_to_array splits again, so the statement does not
    // depend on the length of the list.
    args.params = {memberKind, operatorMemberIds().join(u',')};
    args.fields = u"ename;eno"_s;
    args.headers = memberKind == u"1"_s ? u"건설사명;사업자번호"_s : u"판매업체;사업자번호"_s;
    args.widths = u"126;100"_s;
    args.searchText = edtCname->text();
    const LookupPick picked = fHlpOneB(m_ctx, m_host, args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (const auto &row = picked.value()) {
        edtCname->setText(row->value(u"ename"_s));
        edtCno->setText(row->value(u"eno"_s));
        // The label carries the kind on to bbtnInsertClick, which needs it to fetch the company
        // record and to derive cchk.
        lblMchk->setText(row->value(u"mchk"_s));
    }
}

// Looks only at the rows of the signed-in member, so a code used by another member is no match.
// The column name is joined into the text because only values can be bound as $1 and $2.
bool TfrmInpCust::customerExists(const QString &field, const QString &value)
{
    // The field name comes from this file only.
    auto found = m_host.SQLConnection().query(u"select 1 from customer where member_mid = $1 and "_s
                                                  + field + u" = $2 limit 1"_s,
                                              {m_ctx.signIn.gsMemberId, value});
    // A failed query counts as a match, so the caller adds nothing when the check could not be
    // made.
    if (!found.ok()) {
        showError(found.error().message);
        return true;
    }
    return found->rowCount() > 0;
}

void TfrmInpCust::bbtnInsertClick()
{
    const QString code = edtCcode->text().trimmed();
    const QString number = edtCno->text().trimmed();
    const QString name = edtCname->text().trimmed();
    const auto refuse = [this](const QString &text) {
        fMsgBox(text, QString(), MB_OK);
        edtCcode->setFocus();
    };
    if (code.isEmpty())
        return refuse(u"거래처 코드를 넣어주세요"_s);
    if (number.isEmpty())
        return refuse(u"사업자 번호를 넣어주세요"_s);
    if (name.isEmpty())
        return refuse(u"거래처 명을 넣어주세요"_s);
    // Only the code has to change here, so the number and name stay for another try.
    if (customerExists(u"ccode"_s, code)) {
        fMsgBox(u"이미 등록되어있는 거래처 코드입니다."_s, u"입력오류"_s, MB_OK);
        edtCcode->clear();
        edtCcode->setFocus();
        return;
    }
    // With the number taken the company itself is already a customer, so all three boxes are
    // emptied for a new choice.
    if (customerExists(u"cno"_s, number)) {
        fMsgBox(u"이미 등록되어있는 사업자 번호입니다."_s, u"입력오류"_s, MB_OK);
        for (QLineEdit *box : {edtCcode, edtCname, edtCno})
            box->clear();
        edtCcode->setFocus();
        return;
    }
    // The append starts from browse state only: an unfinished row is posted first, and the add
    // stops if that fails.
    if (cdstCust.state() != ClientDataSet::State::Browse && !postPending())
        return;
    if (!cdstCust.append())
        return;
    cdstCust.fieldByName(u"ccode"_s).setValue(code);
    cdstCust.fieldByName(u"cno"_s).setValue(number);
    cdstCust.fieldByName(u"cname"_s).setValue(name);
    const QString memberKind = lblMchk->text().trimmed();
    // A failed copy shows its message, and the row is still posted with the typed values. The
    // copied fields leave out ccode, cno, cname and cchk, so they do not overwrite what is set
    // here. Kind "0" gives cchk "1", and kind "1" gives "2".
    copyCompanyRecord(memberKind, number);
    cdstCust.fieldByName(u"cchk"_s).setValue(custKindOfMember(memberKind));
    const Result<void> posted = cdstCust.post();
    if (!posted.ok()) {
        // The row stays in insert state; "종료" gives the window back.
        if (!posted.error().aborted)
            showError(posted.error().message);
        return;
    }
    // The new row is located last, so that nothing rb12Click does to the list can move the cursor
    // off it again.
    bbtnInsertCloseClick();
    const QString added = code;
    rb12Click();
    cdstCust.locate(u"ccode"_s, {added});
}

// The company record of the chosen member company from the central database into the new
// row; nothing is copied when the company is not found (typed name and number, no kind).
void TfrmInpCust::copyCompanyRecord(const QString &memberKind, const QString &number)
{
    if (memberKind.isEmpty() || m_ctx.signIn.gsBaseDbAddress.trimmed().isEmpty())
        return;
    auto record =
        m_host.SQLConnection().query(u"select * from korvo_customer_company($1, $2, $3)"_s,
                                     {m_ctx.signIn.gsBaseDbAddress, memberKind, number});
    if (!record.ok()) {
        showError(record.error().message);
        return;
    }
    if (record->rowCount() == 0)
        return;
    // A column missing from the record gives a null string, and the loop below skips it. An empty
    // text that is not null is still written to the new row.
    const auto value = [&record](const QString &column) {
        const int c = record->columnIndex(column);
        return c < 0 ? QString() : record->text(0, c);
    };
    static const QList<std::pair<const char16_t *, const char16_t *>> copied = {
        {u"egubn", u"cgubn"},       {u"eowner", u"cowner"},   {u"eman", u"cman"},
        {u"ezipcode", u"czipcode"}, {u"eaddr1", u"caddr1"},   {u"eaddr2", u"caddr2"},
        {u"ddd_ddno", u"ddd_ddno"}, {u"etel", u"ctel"},       {u"ddd_ddno_efax", u"ddd_ddno_cfax"},
        {u"efax", u"cfax"},         {u"estatus", u"cstatus"}, {u"eitem", u"citem"},
        {u"eemail", u"cemail"},     {u"eurl", u"curl"},       {u"eremark", u"cremark"},
        {u"etemail", u"ctemail"},   {u"etman", u"ctman"},     {u"ethp", u"cthp"}};
    for (const auto &[from, to] : copied) {
        const QString v = value(QString::fromUtf16(from));
        if (!v.isNull())
            cdstCust.fieldByName(QString::fromUtf16(to)).setValue(v);
    }
    // The text-message number is a mobile number: the company's own, else its contact's.
    const QString mobile = mobileOfCompany(
        {value(u"esmshp"_s), value(u"ddd_ddno_ectel"_s) + value(u"ectel"_s), value(u"ethp"_s)});
    if (!mobile.isEmpty())
        cdstCust.fieldByName(u"csmshp"_s).setValue(mobile);
}

void TfrmInpCust::bbtnInsertCloseClick()
{
    for (QLineEdit *box : {edtCcode, edtCname, edtCno})
        box->clear();
    // Without this, a company typed by hand next time would inherit the kind of the one picked
    // before.
    lblMchk->clear();
    pnlInsert->hide();
    setPanelsEnabled(true);
}

}   // namespace korvo
