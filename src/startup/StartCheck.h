#pragma once

class frmMain;

// What start-up does for the cookbook's safety once the window is there.
namespace startCheck {

// A word when the cookbook file or its folder cannot be written: the cookbook opens, but no
// change can be saved.
void SayWhenReadOnly(frmMain &window);

// After the window is idle, in the background: what a killed restore left beside the cookbook
// removed, then the day's first copy when it is due (a copy that passes quick_check shows the
// cookbook sound, page for page), or else quick_check of the cookbook itself. A damaged cookbook gets a message and the offer of the newest sound copy; a
// copy that failed is said once and changes nothing else.
void Start(frmMain &window);

} // namespace startCheck
