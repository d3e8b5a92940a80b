#pragma once

#include "platform/data/result.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace korvo {

class ClientDataSet;
class Connection;
class FormHost;

// One material to copy into the member's handled materials. gcode is the standard list's
// classification (its levels are cut from it); a partner's material carries none.
struct CopiedMaterial
{
    QString name;
    QString size;
    QString unit;
    QString macode;
    QString gcode;
    bool fromStandardList = false;
};

// Copies into the handled materials of the member signed in on conn the materials it does not
// have yet (same name, size and unit; empty and blank compare as empty), each with the next code
// of the member's numbering, in one work unit: all or, on an error (returned), none.
// progress(i) is called before material i (from 0). Answers the number of materials added.
Result<int> copyMaterials(Connection &conn, const QList<CopiedMaterial> &rows,
                          const std::function<void(int index)> &progress = {});

// The copy as the copy windows run it: "선택된 자재가 없습니다." (caption "작업 오류") when
// there is nothing to copy; otherwise the question (Yes/No, with the caption given), the copy
// with the frame's progress bar, and "전송이 완료되었습니다." (caption "전송 완료"), or the
// error, after which nothing was copied. Answers whether the copy ran.
bool copyWithQuestion(FormHost &host, const QList<CopiedMaterial> &rows, const QString &question,
                      const QString &caption);

// What the copy windows share: their found list's fields that name a material, the rows a copy
// takes, and the row of buttons under the list.

// The fields of a found list: name, size, unit, standard code and, for the standard list, the
// classification (empty when the list has none).
struct CopiedFields
{
    QString name, size, unit, macode, gcode;
};

// "전체이송" takes every found row, "선택이송" the rows marked in the grid (in the list's order).
enum class CopyScope { All, Marked };

// The materials of the rows of `list` in scope.
QList<CopiedMaterial> materialsToCopy(const ClientDataSet &list, const QAbstractItemView *grid,
                                      CopyScope scope, const CopiedFields &fields);

// The row under a copy window's list: "자재갯수 : " row " / " rows (following `list`),
// "전체이송", "선택이송" and "작업종료" (which closes the dialog).
struct CopyBar
{
    QHBoxLayout *layout = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *btnAll = nullptr;
    QPushButton *btnSel = nullptr;
    QPushButton *btnClose = nullptr;
};
CopyBar makeCopyBar(QDialog *dialog, ClientDataSet &list);

}   // namespace korvo
