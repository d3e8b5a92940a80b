/*
 * Keeps a dataset's parameters in the order they were added and looks them up by linear scan;
 * names may repeat, in which case find() and value() use the first match.
 */
#include "platform/data/params.h"

namespace korvo {

Param &Params::add(const QString &name, FieldType type, ParamDirection direction)
{
    m_list.append(Param{name, type, direction, {}});
    // The reference points into the list, so a later add() may reallocate and leave it dangling.
    return m_list.last();
}

Param *Params::find(const QString &name)
{
    for (Param &p : m_list) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const Param *Params::find(const QString &name) const
{
    return const_cast<Params *>(this)->find(name);
}

QVariant Params::value(const QString &name) const
{
    const Param *p = find(name);
    return p ? p->value : QVariant();
}

bool Params::setValue(const QString &name, const QVariant &value)
{
    bool found = false;
    for (Param &p : m_list) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            found = true;
        }
    }
    return found;
}

}   // namespace korvo
