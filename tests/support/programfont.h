// The program's Korean font for a window test, at a given size, for as long as the object
// lives: the offscreen platform's default font is smaller, so a control that fits there may be
// cut on a user's screen.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace korvo::test {

class ProgramFont
{
public:
    explicit ProgramFont(int pointSize)
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        if (QFontDatabase::hasFamily(QStringLiteral("NanumGothic")))
            font.setFamilies({QStringLiteral("NanumGothic")});
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(m_saved); }
    ProgramFont(const ProgramFont &) = delete;
    ProgramFont &operator=(const ProgramFont &) = delete;

private:
    QFont m_saved;
};

}   // namespace korvo::test
