/*
 * Moves picked materials into the detail lines of a document. viwItemArgs packs the key values,
 * field names and line data set of an entry window, and pViwItem hands them to the picker.
 * MaterialTransfer recovers the table names and key values from those arguments. pSlipTrans makes
 * sure the target document exists and is open, or has it created, and pItemTrans then walks the
 * pick list, appending or replacing lines. A change still pending in the target after a row stops
 * the walk.
 */
#include "app/kit/transfer.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/os/softassert.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "korvo.transfer")

const QString kNoTransferSubContract = u"##########"_s;

// An empty field name means the target has no such field, so the value is dropped.
void setIfNamed(ClientDataSet &ds, const QString &field, const QVariant &value)
{
    if (!field.isEmpty())
        ds.fieldByName(field).setValue(value);
}

}   // namespace

int customerPriceColumn(ClientDataSet &customers, const QString &ccode, int defaultColumn)
{
    // A customer missing from the list and one with a blank uprchk both get the default; text that
    // is not a number gives column 0. When the customer is found, the list stays positioned on it
    // after the call.
    const QString uprchk = customers.locate(u"ccode"_s, {ccode})
                               ? customers.fieldByName(u"uprchk"_s).asString().trimmed()
                               : QString();
    return uprchk.isEmpty() ? defaultColumn : uprchk.toInt();
}

ViwItemArgs viwItemArgs(const SlipKind &k, const QStringList &keyValues, ClientDataSet &lines)
{
    ViwItemArgs args;
    // A key part the kind does not use is an empty string and is removed, so the joined names have
    // no gaps: a, "", c, d becomes "a;c;d". keyValues must leave out the same part, because the
    // constructor of MaterialTransfer pairs the two lists by position.
    QStringList key = k.lineKey;
    key.removeAll(QString());
    args.primaryIndex =
        QStringList(key).join(u';') + u";"_s + k.material + u";"_s + k.costItem + u";"_s + k.lineNo;
    args.keyFields = key.join(u';');
    args.rangeFields = args.keyFields + u";"_s + k.material + u";"_s + k.costItem;
    args.keyValues = keyValues;
    // The current line's display order is the base to which pItemAppend adds each picked row's own
    // sequence; with no lines the base is 0.
    args.initialOrder =
        lines.isActive() && !lines.isEmpty() ? lines.fieldByName(k.displayOrder).asInteger() : 0;
    args.seqField = k.displayOrder;
    args.itemField = k.material;
    args.qtyField = k.quantity;
    args.uprField = k.price;
    args.kumkField = k.amount;
    args.icodeField = k.costItem;
    args.snoField = k.lineNo;
    args.target = &lines;
    return args;
}

void pViwItem(AppContext &ctx, FormHost &host, const ViwItemArgs &args)
{
    Q_UNUSED(ctx)
    if (host.findForm(u"frmViwItem"_s))
        return;
    QWidget *window = host.createForm(u"frmViwItem"_s);
    // The cast gives null both when the host made no window and when the window is not an
    // ItemPicker. In the second case the window was never shown, so it is deleted here.
    auto *picker = dynamic_cast<ItemPicker *>(window);
    if (!picker) {
        delete window;
        showMessage(u"자재 선택 화면(frmViwItem)은 아직 이 프로그램에 없습니다."_s);
        return;
    }
    picker->setTransferArgs(args);
    // A dialog blocks in exec, but any other window is still open when this function returns, so
    // it has to delete itself on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

MaterialTransfer::MaterialTransfer(AppContext &ctx, FormHost &host, const ViwItemArgs &args)
    : m_ctx(ctx)
    , m_host(host)
    , m_args(args)
{
    // The header table is named by the member-key field ("supmast_site_member_mid"); the role
    // of each key field is its place in the kind's line key.
    const QStringList fields = args.keyFields.split(u';', Qt::SkipEmptyParts);
    // The first seven characters of the field name are the header table: "supmast_site_member_mid"
    // gives "supmast". If no kind matches, m_headerTable stays empty and pSlipTrans refuses to
    // run.
    const SlipKind *kind = fields.isEmpty() ? nullptr : slipKindByHeader(fields.first().left(7));
    if (!kind)
        return;
    m_headerTable = kind->headerTable;
    m_lineTable = kind->lineTable;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The role comes from the field's place in the kind's full line key, not from i. For a key
        // without a warehouse, the date is at i = 1 but has role 2, so it still lands in m_date
        // and m_scode stays empty.
        const qsizetype role = kind->lineKey.indexOf(fields[i].trimmed().toLower());
        const QString value = args.keyValues.value(i).trimmed();
        switch (role) {
        case 0:
            m_member = value;
            break;
        case 1:
            m_scode = value;
            break;
        case 2:
            m_date = value;
            break;
        case 3:
            m_number = value;
            break;
        default:
            break;
        }
    }
}

bool MaterialTransfer::pSlipTrans(ClientDataSet &pickList, bool customerPrices)
{
    TdmBase1 *dm = m_ctx.dmBase1();
    KORVO_ASSERT(dm && !m_headerTable.isEmpty(), return false);
    const Result<bool> exists =
        dm->fMastExists(m_headerTable, m_member, m_scode, kNoTransferSubContract, m_date, m_number);
    if (!exists) {
        showError(exists.error().message);
        return false;
    }
    if (exists.value()) {
        if (!dm->fSlipOpen(m_date)) {
            showMessage(u"전송받는 전표가 이미 마감 처리된 전표입니다. 전송할 수 없습니다"_s);
            return false;
        }
        return pItemTrans(pickList, m_lineTable, customerPrices);
    }
    if (fMsgBox(u"해당일자에 전표가 작성되어 있지 않습니다. 전표를 추가하시겠습니까? "_s,
                u"작업확인"_s, MB_YESNO)
        != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다!"_s);
        return false;
    }
    const std::optional<QString> number = fMastInsert(m_host, m_headerTable);
    if (!number)
        return false;
    // The created document's number replaces the one passed in, since both the line key and the
    // server's next line number are taken from m_number.
    m_number = *number;
    return pItemTrans(pickList, m_lineTable, customerPrices);
}

bool MaterialTransfer::pItemTrans(ClientDataSet &pickList, const QString &lineTable,
                                  bool customerPrices)
{
    ClientDataSet *target = m_args.target;
    KORVO_ASSERT(target && target->isActive(), return false);
    if (!pickList.isActive() || pickList.isEmpty())
        return false;
    if (fMsgBox(u"선택한 자재들을 전송하시겠습니까?"_s, u"저장확인"_s, MB_YESNO) != IDYES)
        return false;

    const bool estimate = lineTable.compare(u"estdetail"_s, Qt::CaseInsensitive) == 0;
    ProgressBar *bar = m_host.prsbWork();
    if (bar) {
        bar->setMaximum(pickList.recordCount());
        bar->setPosition(0);
    }
    // The target's sort order is cleared for the walk and restored after the loop. Leave the loop
    // with break, not return, or the entry window's lines would stay without their order.
    const QString index = target->indexFieldNames();
    target->setIndexFieldNames(QString());
    // written decides the result and done drives the bar: with five rows, one of them skipped by
    // Cancel, written ends at 4 and done at 5.
    int written = 0;
    int done = 0;
    pickList.first();
    while (!pickList.eof()) {
        bool ok = true;
        // This step can change the row's tmstcode, so it must come before the code is read and
        // searched for in the target.
        if (customerPrices && !pickList.fieldByName(u"tm_mid"_s).asString().isEmpty())
            ok = pMeitemEnsure(pickList);
        if (ok) {
            const QString code = pickList.fieldByName(u"tmstcode"_s).asString();
            // IDNO is the starting value, so a row that raises no question is appended. When the
            // question is asked, locate has also put the target on the line that pItemReplace will
            // overwrite.
            int answer = IDNO;
            if (estimate && !m_args.itemField.isEmpty()
                && target->locate(m_args.itemField, {code})) {
                answer = fMsgBox(
                    pickList.fieldByName(u"tmstname"_s).asString() + u"("_s + code + u")"_s + u"/"_s
                        + pickList.fieldByName(u"tmicode"_s).asString() + u"\r\r"_s
                        + u"기존자재값을 새로운 값으로 변경하시려면 Yes, 추가하시려면 No를 샌택해주십시오."_s,
                    u"전송하려는 전표에 같은자재가 이미 존재합니다."_s, MB_YESNOCANCEL);
            }
            // Cancel skips this material; Yes replaces the line, No appends another.
            if (answer == IDYES)
                ok = pItemReplace(pickList);
            else if (answer == IDNO)
                ok = pItemAppend(pickList);
            else
                ok = true;
            if (ok && answer != IDCANCEL)
                ++written;
        }
        // A line the server refused stays on screen, pending; the rest waits for the user.
        if (target->changeCount() > 0)
            break;
        ++done;
        if (bar)
            bar->setPosition(done);
        // Lets the progress bar repaint between rows. Other waiting events are handled too, so
        // other handlers can run in the middle of a transfer.
        QCoreApplication::processEvents();
        pickList.next();
    }
    if (bar)
        bar->setPosition(0);
    // A line the server refused was shown by the window, which keeps it with the header's
    // totals for its next store: storing the lines alone here would part them from the totals.
    target->setIndexFieldNames(index);
    return written > 0;
}

bool MaterialTransfer::pItemAppend(ClientDataSet &pickRow)
{
    ClientDataSet &target = *m_args.target;
    TdmBase1 *dm = m_ctx.dmBase1();
    KORVO_ASSERT(dm, return false);
    // Drawn on the server, so lines added at once from another computer keep their own numbers.
    const Result<int> lineNo = dm->fDetailSeq(m_lineTable, m_member, m_scode, m_date, m_number);
    // No line has been added at this point, so a failed draw leaves nothing to undo.
    if (!lineNo) {
        showError(lineNo.error().message);
        return false;
    }
    target.last();
    if (!target.append()) {
        showError(target.lastError().message);
        return false;
    }
    const QStringList fields = m_args.keyFields.split(u';', Qt::SkipEmptyParts);
    // These stand in role order: member, warehouse, date, number. Each key field picks its value
    // by role, so a key without a warehouse still takes the date from place 2.
    QStringList values = {m_member, m_scode, m_date, m_number};
    const SlipKind *kind = slipKindByLine(m_lineTable);
    for (const QString &field : fields) {
        const qsizetype role = kind ? kind->lineKey.indexOf(field.trimmed().toLower()) : -1;
        if (role >= 0)
            target.fieldByName(field.trimmed()).setValue(values.value(role));
    }
    // A base of 5 and a pick sequence of 2 give display order 7.
    setIfNamed(target, m_args.seqField,
               pickRow.fieldByName(u"tmseq"_s).asInteger() + m_args.initialOrder);
    setIfNamed(target, m_args.itemField, pickRow.fieldByName(u"tmstcode"_s).asString());
    for (auto [field, from] :
         {std::pair{m_args.qtyField, u"tmqty"_s}, std::pair{m_args.uprField, u"tmupr"_s},
          std::pair{m_args.kumkField, u"tmkumk"_s}})
        setIfNamed(target, field, QVariant::fromValue(pickRow.fieldByName(from).asDecimal()));
    setIfNamed(target, m_args.icodeField, pickRow.fieldByName(u"tmicode"_s).asString());
    setIfNamed(target, m_args.snoField, lineNo.value());
    // The entry window applies the posted line and moves its totals.
    if (auto posted = target.post(); !posted) {
        // Without the cancel, the half-filled new line would stay open in the target.
        target.cancel();
        showError(posted.error().message);
        return false;
    }
    return true;
}

// Changes whichever line is current, so the material must have been located just before. Material,
// cost item, line number and display order keep their values.
bool MaterialTransfer::pItemReplace(ClientDataSet &pickRow)
{
    ClientDataSet &target = *m_args.target;
    if (!target.edit()) {
        showError(target.lastError().message);
        return false;
    }
    for (auto [field, from] :
         {std::pair{m_args.qtyField, u"tmqty"_s}, std::pair{m_args.uprField, u"tmupr"_s},
          std::pair{m_args.kumkField, u"tmkumk"_s}})
        setIfNamed(target, field, QVariant::fromValue(pickRow.fieldByName(from).asDecimal()));
    if (auto posted = target.post(); !posted) {
        target.cancel();
        showError(posted.error().message);
        return false;
    }
    return true;
}

bool MaterialTransfer::pMeitemEnsure(ClientDataSet &pickRow)
{
    ClientDataSet ensure;
    auto opened = openDataSet(
        ensure, m_ctx.sckiTotal, u"dstpMeitem"_s,
        u"select korvo_meitem_ensure(:mid, :name, :size, :unit, :gcode, :macode) as stcode"_s,
        {{u"mid"_s, m_ctx.signIn.gsMemberId},
         {u"name"_s, pickRow.fieldByName(u"tmstname"_s).asString()},
         {u"size"_s, pickRow.fieldByName(u"tmstsize"_s).asString()},
         {u"unit"_s, pickRow.fieldByName(u"tmstunit"_s).asString()},
         {u"gcode"_s, pickRow.fieldByName(u"tmgcode"_s).asString()},
         {u"macode"_s, pickRow.fieldByName(u"tmstcode"_s).asString()}});
    // An answer without a row counts as a failure too, because there would be no code to read; the
    // log line then carries no error text.
    if (!opened || ensure.isEmpty()) {
        qCWarning(lcTransfer) << "member material not made:"
                              << (opened ? QString() : opened.error().message);
        showMessage(u"쿼리 실패"_s);
        return false;
    }
    const QString code = ensure.fieldByName(u"stcode"_s).asString();
    // The code is written into the pick row itself because the duplicate search and pItemAppend
    // both read tmstcode from there. The chain stops at the first step that fails, and cancel then
    // drops the unfinished edit.
    if (!pickRow.edit() || !pickRow.fieldByName(u"tmstcode"_s).setValue(code) || !pickRow.post()) {
        // The line is not carried: the message says which and why.
        showError(pickRow.fieldByName(u"tmstname"_s).asString()
                  + u" : 자재를 가져오지 못했습니다.\r\r"_s + pickRow.lastError().message);
        pickRow.cancel();
        return false;
    }
    return true;
}

}   // namespace korvo
