#pragma once

class QBoxLayout;
class QWidget;

namespace korvo {

class ClientDataSet;
class EntryForm;

// Makes the boxes of the standard entry header into the window's members (EntryForm::edtScode,
// ...) with the object names the kit and the tests know. The family lays them out in its own
// rows and adds only what is its own.
class EntryHeaderBuilder
{
public:
    EntryHeaderBuilder(EntryForm &form, QWidget *parent)
        : m_form(form)
        , m_parent(parent)
    { }

    // edtScode (10 characters; in capitals when `upperCase`), the read-only edtSname and the
    // lookup button btnScodeHelp.
    EntryHeaderBuilder &warehouse(bool upperCase = false);
    // edtCustCode (4 characters; in capitals when `upperCase`), the read-only edtCustName and
    // the lookup button btnCustHelp.
    EntryHeaderBuilder &customer(bool upperCase = false);
    // The read-only edtNo with the hint that the insert action numbers the document.
    EntryHeaderBuilder &number();
    // edtMan, our contact (20 characters).
    EntryHeaderBuilder &manager();
    // edtCman, the customer's contact (20 characters).
    EntryHeaderBuilder &customerContact();
    // The header remark dmemRefer, two lines high.
    EntryHeaderBuilder &remark();
    // The payment and delivery terms: the code boxes edtSetcon and edtDelicon (data-aware and
    // read-only: the window binds them to its header's stsetcon_stsecode and
    // stdelicon_stdecode), the name boxes edtSetName and edtDeliname that follow the codes in
    // the lists of terms `setcon` (stsecode, stsename) and `delicon` (stdecode, stdename), and
    // the lookup buttons btnSetconHelp and btnDeliconHelp.
    EntryHeaderBuilder &terms(ClientDataSet &setcon, ClientDataSet &delicon);
    // The standard buttons, never the default button: "전표추가" btnMastInsert, "자재추가"
    // btnTnsItem and "전표삭제" btnDelete; appended to `row` when one is given (a toolbar).
    EntryHeaderBuilder &insertButton(QBoxLayout *row = nullptr);
    EntryHeaderBuilder &materialButton(QBoxLayout *row = nullptr);
    EntryHeaderBuilder &deleteButton(QBoxLayout *row = nullptr);

private:
    EntryForm &m_form;
    QWidget *m_parent;
};

}   // namespace korvo
