#pragma once

// The common page head and foot as report elements: the planner's items (app/print/reportrun_layout.h)
// measured with the report engine's fonts and added to a print form's bands. The report runner
// and the slip-print head (app/print/reportrun_slip.h) both draw through these.
#include "app/print/reportrun_layout.h"

namespace korvo {

namespace report {
struct Band;
}

// Text sizes in the report font ("굴림체") and byte lengths in the Korean code page.
HeadMetrics reportEngineMetrics();

// Plans the head for `wanted` (its band sizes are filled from the band and the page width), grows
// the band when the approval boxes need room (the form's own items move down) and adds the
// items. Approval boxes print on the first page only when `approvalsFirstPageOnly`.
void addPlannedHead(report::Band &band, HeadSpec wanted, qreal bodyWidth,
                    bool approvalsFirstPageOnly);
void addPlannedFoot(report::Band &band, FootSpec wanted, qreal bodyWidth);

}   // namespace korvo
