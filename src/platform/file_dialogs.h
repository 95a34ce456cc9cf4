#pragma once
// The open and save file dialogs behind get_open_filename and get_save_filename.
//
// Both answer the chosen path (UTF-8, valid until the next call) or null when nothing was chosen.
// Whatever the dialog does, the working directory is the same afterwards, so browsing cannot
// move the program's relative paths. This desktop has no native counterpart of the system's
// common dialogs: with no dialog installed (the null one shows nothing), and always without a
// display, the answer is null.
#include <string>
#include <vector>

#include "platform/service_slot.h"

struct FileFilterChoice {
    std::string description;
    std::string pattern;
};

struct FileDialogRequest {
    bool save = false;
    std::string fileName;   // the default name, cut to fit the 260-byte name buffer
    std::vector<FileFilterChoice> choices;
    std::string defaultExtension;   // save dialog only; empty when the filter gives none
    std::string initialDirectory;   // empty when not given
    std::string title;              // empty when not given
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Shows a dialog for the request; true with `chosen` filled when the user picked a file.
    virtual bool Show(const FileDialogRequest& request, std::string& chosen) = 0;
};
// The installed dialog, or the null one (nothing is ever picked).
// Installing null puts back the null dialog.
extern constinit ServiceSlot<FileDialogService> FileDialogs;

const char* Platform_GetOpenFileName(const char* filter, const char* defaultName,
                                     const char* initialDirectory, const char* title);
const char* Platform_GetSaveFileName(const char* filter, const char* defaultName,
                                     const char* initialDirectory, const char* title);

// "Text|*.txt|All|*.*" as its description and pattern pairs; a trailing description without a
// pattern gets an empty one.
std::vector<FileFilterChoice> FileDialog_ParseFilter(const char* filter);
// The save dialog's default extension: from the first '.' after the first '|' up to the next
// '|' or the end; empty when there is no such dot.
std::string FileDialog_DefaultExtension(const char* filter);
