#pragma once

class QWidget;

namespace korvo {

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

private:
    EntryForm &m_form;
    QWidget *m_parent;
};

}   // namespace korvo
