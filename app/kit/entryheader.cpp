/*
 * Creates the edit boxes and buttons of an entry header under one parent and stores their pointers
 * in the window's members. Every step returns the builder, so a window chains just the steps it
 * wants, in any order; the members of skipped steps are not touched. Layout stays with the caller,
 * except for buttons that are handed a row. Calling a step twice makes a second widget and
 * overwrites the pointer to the first.
 */
#include "app/kit/entryheader.h"

#include "app/kit/entryform.h"
#include "app/kit/entrywidgets.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A code box of `length` characters and the read-only name box beside it.
void codeAndName(QWidget *parent, QLineEdit *&code, const QString &codeName, int length,
                 bool upperCase, QLineEdit *&name, const QString &nameName)
{
    code = makeNamed<QLineEdit>(parent, codeName);
    // The limit binds setText as well as typing: with a length of 4, "12345" becomes "1234".
    code->setMaxLength(length);
    if (upperCase)
        setUpperCaseInput(code);
    name = readOnlyBox(parent, nameName);
}

QPushButton *standardButton(QWidget *parent, QBoxLayout *row, const QString &name,
                            const QString &caption)
{
    auto *b = makeNamed<QPushButton>(parent, name, caption);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter pressed in an
    // edit box could then add or delete a document.
    b->setAutoDefault(false);
    if (row)
        row->addWidget(b);
    return b;
}

}   // namespace

EntryHeaderBuilder &EntryHeaderBuilder::insertButton(QBoxLayout *row)
{
    m_form.btnMastInsert = standardButton(m_parent, row, u"btnMastInsert"_s, u"전표추가"_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::materialButton(QBoxLayout *row)
{
    m_form.btnTnsItem = standardButton(m_parent, row, u"btnTnsItem"_s, u"자재추가"_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::deleteButton(QBoxLayout *row)
{
    m_form.btnDelete = standardButton(m_parent, row, u"btnDelete"_s, u"전표삭제"_s);
    return *this;
}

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
    // The hint shows only while the box is empty, so it gives way to the number once one is set.
    m_form.edtNo->setPlaceholderText(u"전표추가를 누르면 자동생성됩니다."_s);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::manager()
{
    m_form.edtMan = makeNamed<QLineEdit>(m_parent, u"edtMan"_s);
    limitTypedLength(m_form.edtMan, 20);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::customerContact()
{
    m_form.edtCman = makeNamed<QLineEdit>(m_parent, u"edtCman"_s);
    // A contact pasted longer than the column says what it kept.
    limitTypedLength(m_form.edtCman, 20);
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::terms(ClientDataSet &setcon, ClientDataSet &delicon)
{
    EntryForm &f = m_form;
    f.edtSetcon = makeNamed<DBEdit>(m_parent, u"edtSetcon"_s);
    f.edtSetcon->setReadOnly(true);
    f.edtSetName = readOnlyBox(m_parent, u"edtSetName"_s);
    f.edtDelicon = makeNamed<DBEdit>(m_parent, u"edtDelicon"_s);
    f.edtDelicon->setReadOnly(true);
    f.edtDeliname = readOnlyBox(m_parent, u"edtDeliname"_s);
    f.btnSetconHelp = helpButton(m_parent, u"btnSetconHelp"_s);
    f.btnDeliconHelp = helpButton(m_parent, u"btnDeliconHelp"_s);
    // Connected once both boxes exist; a code already shown before this point would not be looked
    // up until its text changes.
    followName(f.edtSetcon, f.edtSetName, setcon, u"stsecode"_s, u"stsename"_s);
    followName(f.edtDelicon, f.edtDeliname, delicon, u"stdecode"_s, u"stdename"_s);
    // The window keeps the addresses and the connections above hold references, so both lists must
    // outlive the window's boxes.
    f.m_setconList = &setcon;
    f.m_deliconList = &delicon;
    return *this;
}

EntryHeaderBuilder &EntryHeaderBuilder::remark()
{
    m_form.dmemRefer = makeNamed<DBMemo>(m_parent, u"dmemRefer"_s);
    m_form.dmemRefer->setFixedHeight(44);
    return *this;
}

}   // namespace korvo
