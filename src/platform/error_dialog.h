#pragma once
// The modal "Code Error" dialog of runtime errors.

// Shows the text with the button "Abort" and, when `canIgnore`, "Ignore". Answers true exactly
// when the dialog ended with Abort. Without a display it shows nothing and answers false.
bool Platform_ShowErrorDialog(const char* text, bool canIgnore);
