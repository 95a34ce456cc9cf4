#pragma once
// The open and save file dialogs of this desktop, which has no common dialog of its own: our
// text-input box asks for the file's name, showing the folder it is taken from and the types the
// game's filter offers. A name is taken relative to that folder; a folder's name moves the box
// into it. The open dialog takes only a file that exists (the box asks again otherwise); the save
// dialog adds the filter's default extension to a name that has none.
#include <string>

#include "platform/file_dialogs.h"

// What a name typed into the box answers: `chosen` filled (true), or false with `folder` moved (a
// folder was named) or `problem` saying why the box asks again.
bool TypedFileDialog_Answer(const FileDialogRequest& request, const std::string& typed, std::string& folder,
                            std::string& chosen, std::string& problem);

// The box's prompt: the problem with the last name (if any), the folder and the types offered.
std::string TypedFileDialog_Prompt(const FileDialogRequest& request, const std::string& folder, const std::string& problem);

FileDialogService& TypedFileDialogs();
