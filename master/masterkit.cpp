/*
 * Works on the dataset and widgets a window passes in and keeps no state between calls. A field
 * write puts a browsing row into edit state, sets the value, and then either posts, as the mobile
 * boxes do, or leaves that to the caller, as the area-code picker does. A bool answer of false
 * tells the caller to stop. Focus handling rests on an event filter owned by the watched box, so
 * it needs no cleanup by the window.
 */
#include "master/masterkit.h"

#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/ziplookup.h"
#include "master/telhelp.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Watches the focus of one box for onBoxExit and caretToEndOnFocus; a child of the box.
class FocusWatch final : public QObject
{
public:
    FocusWatch(QWidget *box, QEvent::Type type, std::function<void()> action)
        : QObject(box)
        , m_type(type)
        , m_action(std::move(action))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && watched == parent()) {
            // The cast holds because both users of this class watch FocusIn or FocusOut; another
            // event type would make it invalid.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Opening a popup or switching windows also sends FocusOut, though the user has not
            // left the box. For FocusIn each reason counts.
            if (m_type == QEvent::FocusIn
                || (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason))
                m_action();
        }
        // The base filter returns false, so the box still handles its own focus event.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

}   // namespace

bool codeCellEditable(ClientDataSet &ds, int row, const QString &field, const QString &codeField,
                      const QString &message)
{
    if (field.compare(codeField, Qt::CaseInsensitive) != 0)
        return true;
    if (ds.state() == ClientDataSet::State::Insert && ds.recNo() == row + 1)
        return true;
    // The checks below read the current record, so the cursor moves first; row 0 is record 1.
    if (ds.recNo() != row + 1 && !ds.setRecNo(row + 1))
        return false;
    // A row the server has not taken yet (a refused insert) may still get another code.
    if (ds.state() == ClientDataSet::State::Insert
        || ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted
        || ds.fieldByName(codeField).asString().isEmpty())
        return true;
    fMsgBox(message, u"수정오류"_s, MB_OK);
    // Cancelling also drops changes to other fields of the row that were not posted.
    if (ds.state() == ClientDataSet::State::Edit)
        ds.cancel();
    return false;
}

bool saveBeforeClose(ClientDataSet &ds, bool blankNewRow,
                     const std::function<QString(const DbError &)> &refusedMessage,
                     const std::function<void(ClientDataSet &)> &beforeClosing)
{
    if (!ds.isActive())
        return true;
    bool saved = true;
    // The caller judges what blank means for its table; the flag matters only in Insert state.
    if (ds.state() == ClientDataSet::State::Insert && blankNewRow) {
        ds.cancel();
    } else if (ds.state() != ClientDataSet::State::Browse) {
        const Result<void> posted = ds.post();
        // An aborted post shows no message here but still counts as unsaved.
        if (!posted.ok() && !posted.error().aborted)
            showError(posted.error().message);
        saved = posted.ok();
    }
    // Skipped after a failed post, so earlier pending changes are not applied while the current
    // row is unresolved.
    if (saved && ds.changeCount() > 0) {
        const Result<int> applied = ds.applyUpdates(-1);
        if (!applied.ok()) {
            fMsgBox(refusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
            saved = false;
        }
    }
    if (!saved
        && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s, u"종료"_s,
                   MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return false;
    // Reached when all is saved or the user accepts the loss. Leftover changes go before
    // beforeClosing runs, and close() comes last so that it can still read the rows.
    ds.cancelUpdates();
    if (beforeClosing)
        beforeClosing(ds);
    ds.close();
    return true;
}

void showMobile(QComboBox *prefix, QLineEdit *middle, QLineEdit *last, const QString &stored)
{
    const MobileParts parts = mobileParts(stored);
    // findText() gives -1 for a prefix not in the list. The added entry stays, so the next call
    // finds it.
    int index = prefix->findText(parts.prefix);
    if (index < 0) {
        // A prefix outside the list is shown as stored, so the number reads whole.
        prefix->addItem(parts.prefix);
        index = prefix->count() - 1;
    }
    prefix->setCurrentIndex(index);
    middle->setText(parts.middle);
    last->setText(parts.last);
}

void mobileBoxLeft(ClientDataSet &ds, const QString &field, QComboBox *prefix, QLineEdit *middle,
                   QLineEdit *last, MobileBox left)
{
    const MobileWrite write =
        mobileOnExit(prefix->currentText(), middle->text(), last->text(), left);
    if (write.kind == MobileWrite::Refuse) {
        QLineEdit *box = write.box == MobileBox::Last ? last : middle;
        fMsgBox(u"숫자만 입력하세요!"_s, u"안내"_s, MB_OK);
        box->clear();
        // Focus is still moving to another control here, so setFocus() waits for the event loop.
        // With the box as context, the call is dropped if the box is deleted first.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    }
    // An unchanged number is not written, so tabbing through the boxes does not post the row.
    if (write.kind != MobileWrite::Store || ds.fieldByName(field).asString() == write.value)
        return;
    // A row already in Insert or Edit state keeps it; only a browsing row needs edit().
    if (ds.state() == ClientDataSet::State::Browse && !ds.edit())
        return;
    ds.fieldByName(field).setValue(write.value);
    // This posts the whole row, including other fields edited before the box was left.
    const Result<void> posted = ds.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

bool requireFilled(ClientDataSet &ds, const QList<std::pair<QString, QString>> &fieldMessages)
{
    for (const auto &[field, message] : fieldMessages) {
        if (fIsBlank(ds.fieldByName(field).asString())) {
            fMsgBox(message, u"안내"_s, MB_OK);
            return false;
        }
    }
    return true;
}

void startZipLookup(FormHost &host, ClientDataSet *ds, const std::array<QLineEdit *, 6> &boxes,
                    QWidget *focusAfter)
{
    ZipLookup *lookup = host.zipLookup();
    if (!lookup) {
        fMsgBox(u"주소검색을 사용할 수 없습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    ZipTargets targets;
    targets.goZipDataSet = ds;
    // Boxes are matched by position, so callers must pass the six in the order of goZipEdits.
    for (size_t i = 0; i < boxes.size(); ++i)
        targets.goZipEdits[i] = boxes[i];
    targets.focusAfter = focusAfter;
    if (const Result<void> started = lookup->start(targets); !started.ok())
        fMsgBox(started.error().message, u"안내"_s, MB_OK);
}

// Each call adds a watcher: calling twice for one box runs both actions.
void onBoxExit(QWidget *box, std::function<void()> left)
{
    new FocusWatch(box, QEvent::FocusOut, std::move(left));
}

void caretToEndOnFocus(QLineEdit *box)
{
    // After the focus has arrived: a click would otherwise place the caret again.
    new FocusWatch(box, QEvent::FocusIn,
                   [box] { QTimer::singleShot(0, box, [box] { box->end(false); }); });
}

void pickAreaCode(FormHost &host, ClientDataSet &ds, const QString &field, QWidget *over)
{
    QString code = ds.fieldByName(field).asString();
    // The picker receives the current code and changes the local copy; when it answers false the
    // field stays untouched.
    if (!pDddHelp(host, code, over))
        return;
    if (ds.state() == ClientDataSet::State::Browse && !ds.edit())
        return;
    // The row is left in edit state; posting it is up to the caller.
    ds.fieldByName(field).setValue(code);
}

}   // namespace korvo
