#pragma once

#include <QString>

namespace korvo {

// Pure rules of the tracker of sent requests for quotation.

// The recipient's state as a word: "0" "확인", "1" "미확인", "3" "작성", "2" "삭제"; other
// values give an empty text.
QString favSlipRecipientWord(const QString &aechk);
// The state of the recipient's answering estimate as a word: none (empty) "미작성", "1" "발송",
// "0" "확인", "3" "작성"; other values give an empty text.
QString favSlipEstimateWord(const QString &emchk);

// The member's requests (:mid) of a period (:fdate to :tdate, "yyyymmdd") with their
// warehouse names, by date, warehouse name and number.
extern const QString kViwFavSlipListSql;
// The recipients of one request of the member (:scode, :date, :no) with both states in words.
extern const QString kViwFavSlipRecipientSql;

}   // namespace korvo
