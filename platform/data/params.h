#pragma once

#include "platform/data/values.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace korvo {

enum class ParamDirection { Input, Output, InputOutput };

// One parameter of a dataset's command. Inputs bind to the command's ":name" placeholders by
// name when every placeholder has an input of its name; otherwise, when the counts agree, by
// position (the first input to the first placeholder, names free), else by name.
// An invalid value is NULL. Output parameters take the columns of the first row that the
// command returns when the dataset executes (by name, else by position).
struct Param
{
    QString name;
    FieldType type = FieldType::Text;
    ParamDirection direction = ParamDirection::Input;
    QVariant value;

    bool isInput() const { return direction != ParamDirection::Output; }
    bool isOutput() const { return direction != ParamDirection::Input; }
};

// The ordered parameters of a dataset; names are found case-insensitively.
class Params
{
public:
    Param &add(const QString &name, FieldType type = FieldType::Text,
               ParamDirection direction = ParamDirection::Input);
    Param *find(const QString &name);
    const Param *find(const QString &name) const;
    // The value of a parameter, or NULL when there is none of that name.
    QVariant value(const QString &name) const;
    // Sets every parameter of that name; false when there is none.
    bool setValue(const QString &name, const QVariant &value);

    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    void clear() { m_list.clear(); }
    Param &operator[](qsizetype i) { return m_list[i]; }
    const Param &operator[](qsizetype i) const { return m_list[i]; }
    auto begin() { return m_list.begin(); }
    auto end() { return m_list.end(); }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }

private:
    QList<Param> m_list;
};

}   // namespace korvo
