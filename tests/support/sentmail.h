#pragma once

#include "platform/ui/msgbox.h"
#include "tests/support/mailsink.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace korvo::test {

// Runs `send` (a mail dialog's send) with every question answered yes and reads back what it
// sent to `to`: the box after the question says `done` and the From header names `writer` at
// `address`. Answers the mail's parts (none, after a test failure, when nothing arrived).
inline QList<MimePart> sentMailParts(const std::function<void()> &send, const QString &to,
                                     const QString &done, const QString &writer,
                                     const QString &address)
{
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    send();
    EXPECT_EQ(script.texts().value(1), done) << qPrintable(script.texts().join(u'|'));
    const auto got = MailSink::fromNetwork().mailTo(to);
    if (!got) {
        ADD_FAILURE() << "no mail to " << qPrintable(to);
        return {};
    }
    EXPECT_EQ(fromAsRead(got->message),
              QStringList({QStringLiteral("1"), writer, address}).join(u'\t'));
    return mimeParts(got->message);
}

}   // namespace korvo::test
