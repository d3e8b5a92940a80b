/*
 * Copies materials picked in a list window into the member's own. materialsToCopy turns list rows
 * into plain values, copyWithQuestion asks the user and shows progress, and copyMaterials sends
 * the values to the server one by one inside a single work unit. makeCopyBar builds the buttons
 * and the row counter, but connects only the close button; the window that calls it connects the
 * two copy buttons.
 */
#include "master/meitemcopy.h"

#include "app/host/formhost.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/queryresult.h"
#include "platform/data/workunit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

Result<int> copyMaterials(Connection &conn, const QList<CopiedMaterial> &rows,
                          const std::function<void(int index)> &progress)
{
    // Each early return below leaves the unit without a commit, so rows already sent are not kept.
    WorkUnit unit(conn);
    if (!unit.ok())
        return unit.error();
    int added = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (progress)
            progress(i);
        const CopiedMaterial &m = rows.at(i);
        // A standard material without classification still says so (empty, not null).
        const QVariant gcode =
            m.fromStandardList ? QVariant(m.gcode.isNull() ? u""_s : m.gcode) : QVariant();
        auto code = conn.query(u"select korvo_meitem_copy($1, $2, $3, $4, $5)"_s,
                               {m.name, m.size, m.unit, m.macode, gcode});
        if (!code.ok())
            return code.error();
        // A null code means the server added nothing for this row: of 5 rows with 2 null answers,
        // 3 are counted.
        if (!code->isNull(0, 0))
            ++added;
    }
    auto committed = unit.commit();
    if (!committed.ok())
        return committed.error();
    return added;
}

bool copyWithQuestion(FormHost &host, const QList<CopiedMaterial> &rows, const QString &question,
                      const QString &caption)
{
    if (rows.isEmpty()) {
        fMsgBox(u"선택된 자재가 없습니다."_s, u"작업 오류"_s, MB_OK);
        return false;
    }
    if (fMsgBox(question, caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    ProgressBar *bar = host.prsbWork();
    bar->setMaximum(int(rows.size()));
    auto copied = copyMaterials(host.SQLConnection(), rows, [bar](int i) {
        bar->setPosition(i + 1);
        // Lets the bar repaint during the loop. User input is held back, so a second click cannot
        // start another copy while the work unit is open.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Reset before the result is looked at, so the bar is emptied after an error too.
    bar->setPosition(0);
    if (!copied.ok()) {
        showError(u"쿼리 실패\r이송된 자재는 없습니다.\r"_s + copied.error().message);
        return false;
    }
    fMsgBox(u"전송이 완료되었습니다."_s, u"전송 완료"_s, MB_OK);
    return true;
}

QList<CopiedMaterial> materialsToCopy(const ClientDataSet &list, const QAbstractItemView *grid,
                                      CopyScope scope, const CopiedFields &fields)
{
    QList<int> rows;
    if (scope == CopyScope::All) {
        // A closed list yields no rows, which copyWithQuestion then reports as nothing selected.
        for (int r = 0; list.isActive() && r < list.recordCount(); ++r)
            rows.append(r);
    } else if (grid && grid->selectionModel()) {
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows.append(index.row());
        // The selection model promises no order, so the rows are sorted. Grid row numbers serve
        // directly as row numbers of the list, so the grid must show that same list.
        std::sort(rows.begin(), rows.end());
    }
    auto text = [&list](int row, const QString &field) {
        return field.isEmpty() ? QString() : list.textAt(row, list.fieldIndex(field));
    };
    QList<CopiedMaterial> materials;
    // fromStandardList depends on whether a gcode field is named, not on what the row holds in it.
    for (int row : rows)
        materials.append({text(row, fields.name), text(row, fields.size), text(row, fields.unit),
                          text(row, fields.macode), text(row, fields.gcode),
                          !fields.gcode.isEmpty()});
    return materials;
}

CopyBar makeCopyBar(QDialog *dialog, ClientDataSet &list)
{
    CopyBar bar;
    bar.lblCount = makeNamed<QLabel>(dialog, u"lblCount"_s);
    bar.btnAll = makeNamed<QPushButton>(dialog, u"btnAll"_s, u"전체이송"_s);
    bar.btnSel = makeNamed<QPushButton>(dialog, u"btnSel"_s, u"선택이송"_s);
    bar.btnClose = makeNamed<QPushButton>(dialog, u"btnClose"_s, u"작업종료"_s);
    bar.layout = new QHBoxLayout;
    bar.layout->addWidget(bar.lblCount, 1);
    for (QPushButton *b : {bar.btnAll, bar.btnSel, bar.btnClose}) {
        // Otherwise Enter in a field of the dialog could press one of these buttons.
        b->setAutoDefault(false);
        bar.layout->addWidget(b);
    }
    QObject::connect(bar.btnClose, &QPushButton::clicked, dialog, &QDialog::accept);
    // The list is held by reference; the connections end when either the list or the label is
    // destroyed.
    auto count = [label = bar.lblCount, &list] {
        label->setText(u"자재갯수 : "_s + QString::number(list.recNo()) + u" / "_s
                       + QString::number(list.recordCount()));
    };
    QObject::connect(&list, &ClientDataSet::afterScroll, bar.lblCount, count);
    QObject::connect(&list, &ClientDataSet::afterOpen, bar.lblCount, count);
    return bar;
}

}   // namespace korvo
