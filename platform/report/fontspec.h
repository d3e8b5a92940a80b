#pragma once

// The font of a report text: the family the form names, a size in points and its style. The
// Windows families that forms name are drawn with the Nanum fonts: fixed-pitch families ("굴림체",
// "돋움체", "바탕체", "궁서체") with NanumGothicCoding, serif ones ("바탕", "궁서") with
// NanumMyeongjo, all others ("굴림", "돋움", "신그래픽", ...) with NanumGothic. Characters that
// NanumGothicCoding lacks fall back to NanumGothic.
#include <QFont>
#include <QString>

namespace korvo::report {

struct FontSpec
{
    QString family = QStringLiteral("굴림체");
    qreal size = 9.0;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;

    // The installed family that draws this one.
    QString drawingFamily() const;
    // A font of this size in points, hinting off so that widths do not depend on the device.
    QFont font() const;
    // A key that tells fonts apart, for caches.
    QString key() const;
};

}   // namespace korvo::report
