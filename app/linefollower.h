#pragma once

#include <QString>

namespace korvo {

// The current line of an entry window, as the companion views (related slips, stock, customer
// prices) need it: the material and the document it belongs to.
struct FollowedLine
{
    QString stcode, stname, stsize, stunit;
    QString scode;      // the document's warehouse (empty for an estimate)
    QString date, no;   // the document's date "yyyymmdd" and number
};

// A companion view that follows the entry window's current line while it is open. An entry
// window keeps a guarded pointer to the view it opened and, on every move to another line,
// calls followLine unless the view was closed with "작업종료".
class LineFollower
{
public:
    virtual ~LineFollower() = default;
    virtual bool following() const = 0;
    virtual void followLine(const FollowedLine &line) = 0;
};

} // namespace korvo
