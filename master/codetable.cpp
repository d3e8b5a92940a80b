/*
 * Describes the three code windows as data and decides what an edit or a delete may do, without
 * touching a dataset or the server itself. Each table function builds its descriptor on the first
 * call and returns that same object afterwards. The rules take a descriptor with the state of a
 * row and answer with a value or a text; showing it and acting on it is left to the caller.
 */
#include "master/codetable.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The fixed particle 는 fits a word ending in a vowel, as the three code words here do.
QString lockedMessage(const QString &word)
{
    return word + u"는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s;
}

}   // namespace

const CodeTableDesc &hcodeTable()
{
    // CodeForm holds its descriptor by reference, so the object has to outlive the window; a
    // function-local static does.
    static const CodeTableDesc desc = [] {
        CodeTableDesc d;
        d.formName = u"frmInpHcode"_s;
        d.caption = u"위치코드"_s;
        d.menuEntry = u"mitmHcode"_s;
        d.dataSetName = u"cdstHcode"_s;
        d.gridName = u"dgrdHcode"_s;
        d.provider = u"dstphcode"_s;
        d.table = u"hcode"_s;
        d.codeField = u"hno"_s;
        d.sql = u"select *  from hcode where member_mid = :mid order by hno "_s;
        d.columns = {{u"hno"_s, u"위치코드"_s, 90},
                     {u"wcode"_s, u"위치명칭"_s, 200},
                     {u"bigo"_s, u"비  고"_s, 260}};
        d.codeWord = u"위치코드"_s;
        // Reads codeWord, so it must stay after that assignment.
        d.codeMessage = lockedMessage(d.codeWord);
        d.deleteQuestion = u"삭제하시겠습니까?"_s;
        d.exportFile = u"위치정보.xls"_s;
        return d;
    }();
    return desc;
}

const CodeTableDesc &itemTable()
{
    static const CodeTableDesc desc = [] {
        CodeTableDesc d;
        d.formName = u"frmInpItem"_s;
        d.caption = u"자재구분"_s;
        d.menuEntry = u"mitmItem"_s;
        d.dataSetName = u"cdstItem"_s;
        d.gridName = u"dgrdItem"_s;
        d.provider = u"dstpItem"_s;
        d.table = u"item"_s;
        d.codeField = u"icode"_s;
        d.sql = u" select *  from item  where member_mid = :mid  order by icode"_s;
        d.columns = {{u"icode"_s, u"자재구분코드"_s, 110}, {u"iname"_s, u"자재구분명칭"_s, 240}};
        d.codeWord = u"자재구분코드"_s;
        d.codeMessage = lockedMessage(d.codeWord);
        d.deleteQuestion = u"삭제하시겠습니까?"_s;
        // Only this table sets a fixed code; the others leave it empty and deleteStep skips that
        // test.
        d.fixedCode = u"000"_s;
        d.fixedMessage = u"기본 자재구분코드는 삭제할 수 없습니다.\r명칭을 바꾸세요."_s;
        d.exportFile = u"자재구분정보.xls"_s;
        return d;
    }();
    return desc;
}

const CodeTableDesc &bankTable()
{
    static const CodeTableDesc desc = [] {
        CodeTableDesc d;
        d.formName = u"frmInpBank"_s;
        d.caption = u"은행관리"_s;
        d.menuEntry = u"mitmBcode"_s;
        d.dataSetName = u"cdsBank"_s;
        d.gridName = u"dgrdBank"_s;
        d.provider = u"dstpBank"_s;
        d.table = u"bank"_s;
        d.codeField = u"bcode"_s;
        d.sql = u"select * from bank where member_mid = :mid order by bcode "_s;
        d.columns = {{u"bcode"_s, u"은행코드"_s, 90}, {u"bname"_s, u"은행명칭"_s, 240}};
        d.codeWord = u"은행코드"_s;
        d.codeMessage = lockedMessage(d.codeWord);
        d.deleteQuestion = u"해당 은행을 삭제하시겠습니까?"_s;
        d.exportFile = u"은행정보.xls"_s;
        return d;
    }();
    return desc;
}

// A stored "01" is refused, while a row being inserted, or a stored row whose code is still empty,
// may take one.
bool codeEditRefused(bool inserting, const QString &storedCode)
{
    return !inserting && !storedCode.isEmpty();
}

DeleteStep deleteStep(const CodeTableDesc &desc, bool viewOnly, const QString &code)
{
    if (viewOnly)
        return DeleteStep::Cancel;
    // Without the emptiness test a blank code would match a table that has no fixed code. Trimming
    // makes "000 " count as "000".
    if (!desc.fixedCode.isEmpty() && code.trimmed() == desc.fixedCode)
        return DeleteStep::RefuseFixed;
    return DeleteStep::Ask;
}

QString codeInUseMessage(const CodeTableDesc &desc, const QString &code, const QString &place)
{
    return desc.codeWord + u" ["_s + code.trimmed() + u"]은(는) "_s + place
           + u"에서 사용중이므로 삭제할 수 없습니다."_s;
}

}   // namespace korvo
