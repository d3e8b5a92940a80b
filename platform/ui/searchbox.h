#pragma once

#include <functional>

class QLineEdit;

namespace korvo {

class ClientDataSet;

// The keys of a search box above a list: Up and Down move the list's current record, Enter
// (either key) runs `onEnter` (the list's choice). The box keeps every other key. The filter is
// owned by the box; the list must outlive it. Without `onEnter`, Enter is left to the box.
void attachSearchKeys(QLineEdit *box, ClientDataSet &list, std::function<void()> onEnter = {});

}   // namespace korvo
