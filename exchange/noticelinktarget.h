#pragma once

#include "exchange/vusernotice_rules.h"

#include <QString>

namespace korvo {

// A window that can show the document a notice links to (the received order requests and
// requests for quotation): it positions its list on the document.
class NoticeLinkTarget
{
public:
    virtual ~NoticeLinkTarget() = default;
    // date "yyyymmdd", number, the sending member and its site code.
    virtual void pShowNoticeDocument(const NoticeLink &link, const QString &senderId) = 0;
};

}   // namespace korvo
