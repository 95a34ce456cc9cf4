#pragma once
// Which of OpenAL Soft's back ends a device opening tries, as its ALSOFT_DRIVERS variable lists
// them: names in the order to try, a name after "-" left out, and a list that ends with a comma
// going on with every back end not named. The JACK back end matters to the end of a run: its client
// library keeps locks in shared-memory files, and a process that ends while it holds them (the run
// ends before the device has opened) leaves them held, so that every later JACK client on the
// machine waits for ever.
// Whether an opening under this list (null: the variable is not set, and the library's own
// configuration decides) can never reach the JACK back end.
bool OpenAlDrivers_LeaveOutJack(const char* list);

// A headless run whose environment names no back ends tries every one but JACK: such runs are
// short and automated, and may end at any point of the opening.
void OpenAlDrivers_ChooseForHeadless();
