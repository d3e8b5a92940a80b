#include "app/kit/entryheader.h"

#include "app/kit/entryform.h"
#include "app/kit/entrywidgets.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A code box of `length` characters and the read-only name box beside it.
void codeAndName(QWidget *parent, QLineEdit *&code, const QString &codeName, int length,
                 bool upperCase, QLineEdit *&name, const QString &nameName)
{
    code = makeNamed<QLineEdit>(parent, codeName);
    code->setMaxLength(length);
    if (upperCase)
        setUpperCaseInput(code);
    name = readOnlyBox(parent, nameName);
}

}   // namespace

EntryHeaderBuilder &EntryHeaderBuilder::warehouse(bool upperCase)
{
    codeAndName(m_parent, m_form.edtScode, u"edtScode"_s, 10, upperCase, m_form.edtSname,
                u"edtSname"_s);
    m_form.btnScodeHelp = helpButton(m_parent, u"btnScodeHelp"_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::customer(bool upperCase)
{
    codeAndName(m_parent, m_form.edtCustCode, u"edtCustCode"_s, 4, upperCase, m_form.edtCustName,
                u"edtCustName"_s);
    m_form.btnCustHelp = helpButton(m_parent, u"btnCustHelp"_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::number()
{
    m_form.edtNo = readOnlyBox(m_parent, u"edtNo"_s);
    m_form.edtNo->setPlaceholderText(u"전표추가를 누르면 자동생성됩니다."_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::manager()
{
    m_form.edtMan = makeNamed<QLineEdit>(m_parent, u"edtMan"_s);
    m_form.edtMan->setMaxLength(20);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::customerContact()
{
    m_form.edtCman = makeNamed<QLineEdit>(m_parent, u"edtCman"_s);
    m_form.edtCman->setMaxLength(20);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::remark()
{
    m_form.dmemRefer = makeNamed<DBMemo>(m_parent, u"dmemRefer"_s);
    m_form.dmemRefer->setFixedHeight(44);
    return *this;
}

}   // namespace korvo
