#include "master/masterkit.h"

#include "app/formhost.h"
#include "app/ziplookup.h"
#include "master/telhelp.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

bool codeCellEditable(ClientDataSet &ds, int row, const QString &field, const QString &codeField,
                      const QString &message)
{
    if (field.compare(codeField, Qt::CaseInsensitive) != 0)
        return true;
    if (ds.state() == ClientDataSet::State::Insert && ds.recNo() == row + 1)
        return true;
    if (ds.recNo() != row + 1 && !ds.setRecNo(row + 1))
        return false;
    // A row the server has not taken yet (a refused insert) may still get another code.
    if (ds.state() == ClientDataSet::State::Insert
        || ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted
        || ds.fieldByName(codeField).asString().isEmpty())
        return true;
    fMsgBox(message, u"수정오류"_s, MB_OK);
    if (ds.state() == ClientDataSet::State::Edit)
        ds.cancel();
    return false;
}

bool saveBeforeClose(ClientDataSet &ds, bool blankNewRow,
                     const std::function<QString(const DbError &)> &refusedMessage)
{
    if (!ds.isActive())
        return true;
    bool saved = true;
    if (ds.state() == ClientDataSet::State::Insert && blankNewRow) {
        ds.cancel();
    } else if (ds.state() != ClientDataSet::State::Browse) {
        const Result<void> posted = ds.post();
        if (!posted.ok() && !posted.error().aborted)
            showError(posted.error().message);
        saved = posted.ok();
    }
    if (saved && ds.changeCount() > 0) {
        const Result<int> applied = ds.applyUpdates(-1);
        if (!applied.ok()) {
            fMsgBox(refusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
            saved = false;
        }
    }
    if (!saved
        && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s, u"종료"_s,
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    ds.cancelUpdates();
    ds.close();
    return true;
}

void showMobile(QComboBox *prefix, QLineEdit *middle, QLineEdit *last, const QString &stored)
{
    const MobileParts parts = mobileParts(stored);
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
    const MobileWrite write = mobileOnExit(prefix->currentText(), middle->text(), last->text(),
                                           left);
    if (write.kind == MobileWrite::Refuse) {
        QLineEdit *box = write.box == MobileBox::Last ? last : middle;
        fMsgBox(u"숫자만 입력하세요!"_s, u"안내"_s, MB_OK);
        box->clear();
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    }
    if (write.kind != MobileWrite::Store || ds.fieldByName(field).asString() == write.value)
        return;
    if (ds.state() == ClientDataSet::State::Browse && !ds.edit())
        return;
    ds.fieldByName(field).setValue(write.value);
    const Result<void> posted = ds.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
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
    for (size_t i = 0; i < boxes.size(); ++i)
        targets.goZipEdits[i] = boxes[i];
    targets.focusAfter = focusAfter;
    if (const Result<void> started = lookup->start(targets); !started.ok())
        fMsgBox(started.error().message, u"안내"_s, MB_OK);
}

void pickAreaCode(FormHost &host, ClientDataSet &ds, const QString &field, QWidget *over)
{
    QString code = ds.fieldByName(field).asString();
    if (!pDddHelp(host.sckiTotal(), code, over))
        return;
    if (ds.state() == ClientDataSet::State::Browse && !ds.edit())
        return;
    ds.fieldByName(field).setValue(code);
}

} // namespace korvo
