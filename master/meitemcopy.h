#pragma once

#include "platform/data/result.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvo {

class AppContext;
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

} // namespace korvo
