#pragma once

#include "platform/data/result.h"

#include <QList>
#include <QString>

namespace korvo {

class Connection;

// One grid column of a code window.
struct CodeColumn
{
    QString field;
    QString caption;
    int width = 100;
};

// A member's code table as its window shows it: a grid of code, name (and remark) over the
// member's rows, saved row by row. The three code windows (locations, categories, banks) are
// this one design, each described by one of these.
struct CodeTableDesc
{
    QString formName;      // window object name and registry name ("frmInpHcode")
    QString caption;       // window caption
    QString menuEntry;     // the menu entry whose Tag the window reads
    QString dataSetName;   // object name of the client dataset
    QString gridName;      // object name of the grid
    QString provider;
    QString table;               // the member's code table
    QString codeField;           // the code column: locked once stored
    QString sql;                 // the member's rows, ":mid" the member id
    QList<CodeColumn> columns;   // the code column first
    QString codeMessage;         // shown when a stored code is overtyped ("수정오류")
    QString deleteQuestion;      // asked before a delete ("삭제", Yes/No)
    QString fixedCode;           // a code that is never deleted ("000" of the categories); or empty
    QString fixedMessage;        // why it is not deleted ("삭제오류")
    QString exportFile;          // spreadsheet file under "c:\korvo\excel\"
    QString
        codeWord;   // "위치코드", "자재구분코드", "은행코드": named in the refusal of a used code
};

const CodeTableDesc &hcodeTable();
const CodeTableDesc &itemTable();
const CodeTableDesc &bankTable();

// Overtyping the code of a row: refused (the code message, the row's edits cancelled) when the
// row is not being inserted and already holds a stored code.
bool codeEditRefused(bool inserting, const QString &storedCode);

// What a delete in a code window does before anything reaches the server.
enum class DeleteStep {
    Cancel,        // view-only right: nothing happens and nothing is said
    RefuseFixed,   // the fixed code: its message, no question
    Ask,           // the window's question; on Yes the use of the code is checked, then deleted
};
DeleteStep deleteStep(const CodeTableDesc &desc, bool viewOnly, const QString &code);

// Refusal of a code that is still used; `place` is where (a table's name for users).
QString codeInUseMessage(const CodeTableDesc &desc, const QString &code, const QString &place);

// Where the member's code of that table is still used (a place name for users, "거래처",
// "취급자재", "거래명세서" ...); empty when nowhere. Asked of the server (korvo_code_usage), under
// the member's own rights.
Result<QString> codeUsage(Connection &member, const CodeTableDesc &desc, const QString &memberId,
                          const QString &code);

}   // namespace korvo
